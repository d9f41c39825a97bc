/*
 * Exercises the code that reads the solver's streams and the code that finds the solver to start.
 * Output arrives in arbitrary reads and must come out as whole lines, standard error is held as a
 * bounded tail whose last line ends up in the failure text, and a progress event becomes the
 * payload the generation reports. The remaining tests put real files in temporary folders and
 * check which command is chosen. Tables of cases run under SCOPED_TRACE, so a failure names its
 * row.
 */
#include "exact/solver_output.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "exact/solver_location.hpp"
#include "platform/random_source.hpp"
#include "scripted_solver.hpp"

namespace vorne::exact {
namespace {

// Each piece stands for one read. finish() is what brings out a last line that has no line feed,
// and each line is copied because the callback only receives a view.
std::vector<std::string> lines_of(const std::vector<std::string>& pieces) {
  std::vector<std::string> lines;
  LineSplitter splitter([&](std::string_view line) { lines.emplace_back(line); });
  for (const auto& piece : pieces) splitter.feed(piece);
  splitter.finish();
  return lines;
}

// The split case puts the carriage return at the end of one read and its line feed at the start of
// the next, so whether to drop the return can only be decided once the next read arrives.
TEST(LineSplitter, CutsAtLineFeedsWhereverTheReadsEnd) {
  const struct {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
  } kCases[] = {
      {"one carriage return before the line feed goes", {"a\r\nb\r\r\n"}, {"a", "b\r"}},
      {"a carriage return alone stays", {"a\rb\n"}, {"a\rb"}},
      {"last line without a line feed", {"a\nb"}, {"a", "b"}},
      {"no line after a final line feed", {"a\n"}, {"a"}},
      {"empty lines are lines", {"\n\r\n"}, {"", ""}},
      {"a line split over reads", {"{\"ty", "pe\":1}\r", "\nnext"}, {"{\"type\":1}", "next"}},
      {"nothing", {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lines_of(c.pieces), c.lines);
  }
}

TEST(LineSplitter, SkipsALineLongerThanTheLimitAndKeepsTheNext) {
  const std::string longest(kLongestLine, 'x');
  EXPECT_EQ(lines_of({longest + "\nafter"}), (std::vector<std::string>{longest, "after"}));
  // Two of these pieces already pass the limit, so the third arrives while the line is being
  // skipped. The skip must last until the line feed, or the rest would come out as a line of its
  // own.
  const std::string piece(kLongestLine / 2 + 1, 'x');
  EXPECT_EQ(lines_of({piece, piece, piece, "\nafter\n"}), std::vector<std::string>{"after"});
  EXPECT_EQ(lines_of({longest + "y"}), std::vector<std::string>{}) << "cut at the end too";
}

TEST(StreamTail, KeepsTheLastBytesAsValidText) {
  StreamTail tail;
  // The literal is cut in two because a hex escape takes every hex digit that follows: the b of
  // "but" would otherwise join \xA9.
  tail.feed(
      "d\xC3\xA9"
      "but\n");
  EXPECT_EQ(tail.text(),
            "d\xC3\xA9"
            "but\n");
  // The last five bytes fed are \xFF and " fin", so the kept bytes are those five after
  // kErrorTailBytes - 5 times e. Turning \xFF into the three-byte replacement character adds two.
  tail.feed(std::string(3 * kErrorTailBytes, 'e'));
  tail.feed("\xFF fin");
  const std::string text = tail.text();
  EXPECT_EQ(text.size(), kErrorTailBytes + 2) << "one invalid byte became three";
  EXPECT_EQ(text.substr(text.size() - 7), "\xEF\xBF\xBD fin");

  // Twice kErrorTailBytes are fed, so the cut falls between the two bytes of é. The orphaned
  // second byte is removed rather than replaced, which leaves one byte less than the limit.
  StreamTail cut;
  cut.feed(std::string(kErrorTailBytes - 1, 'e'));
  cut.feed("\xC3\xA9" + std::string(kErrorTailBytes - 1, 'f'));
  EXPECT_EQ(cut.text(), std::string(kErrorTailBytes - 1, 'f'))
      << "the first byte of é was dropped, so its second byte goes too";
}

// Only the last line is quoted, without its line ending. When that line is empty, as in "a\n\n",
// nothing is quoted instead of falling back to "a".
TEST(SolverFailure, NamesTheEndAndTheLastLineOfStandardError) {
  using Kind = platform::ChildExit::Kind;
  const struct {
    const char* name;
    platform::ChildExit exit;
    const char* error_text;
    const char* text;
  } kCases[] = {
      {"two lines ended by CR LF",
       {Kind::Exited, 1},
       "premi\xC3\xA8re\r\nseconde\r\n",
       "La résolution exacte a échoué (exit code: 1). seconde"},
      {"empty standard error",
       {Kind::Exited, 1},
       "",
       "La résolution exacte a échoué (exit code: 1). "},
      {"last line without a line feed",
       {Kind::Exited, 255},
       "a\nb",
       "La résolution exacte a échoué (exit code: 255). b"},
      {"an empty last line",
       {Kind::Exited, 2},
       "a\n\n",
       "La résolution exacte a échoué (exit code: 2). "},
      {"ended by a signal", {Kind::Signalled, 9}, "", "La résolution exacte a échoué (signal 9). "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(solver_failure_text(c.exit, c.error_text), c.text);
  }
}

// Elapsed seconds lose their fraction and are held between 0 and the limit: 12.7 gives 12, and 500
// against 120 gives 120. Not-a-number counts as 0. The 1e12 case matters because converting a
// double too large for 32 bits is undefined, so the bound has to apply before the conversion.
// Phases 0 and 1 show as step 2, phases 2 and 4 as step 3.
TEST(SolverProgress, TurnsAProgressLineIntoTheEventPayload) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    SolverEvent event;
    std::uint32_t limit;
    scheduler::GenerationProgress payload;
  } kCases[] = {
      {"second phase", {"progress", 2, 10, 40, 12.7}, 120, {12, 120, true, 3, 10, 40}},
      {"first phase", {"progress", 1, 10, 40, 12.7}, 120, {12, 120, true, 2, 10, 40}},
      {"phase 0 without placed",
       {"progress", 0, std::nullopt, 0, 0},
       20,
       {0, 20, true, 2, std::nullopt, 0}},
      {"negative elapsed", {"progress", 4, 1, 2, -3}, 120, {0, 120, true, 3, 1, 2}},
      {"not a number", {"progress", 0, 1, 2, nan}, 120, {0, 120, true, 2, 1, 2}},
      {"past the limit", {"progress", 0, 1, 2, 500}, 120, {120, 120, true, 2, 1, 2}},
      {"past 32 bits", {"progress", 0, 1, 2, 1e12}, 1800, {1800, 1800, true, 2, 1, 2}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(progress_of(c.event, c.limit), c.payload);
  }
  EXPECT_EQ(scheduler::write_generation_progress(progress_of({"progress", 2, 10, 40, 12.7}, 120)),
            R"({"current":12,"total":120,"deep":true,"step":3,"placed":10,"placed_total":40})");
}

// A folder that stands for the program's own, with what the test puts in it.
class ProgramFolder {
 public:
  // The random suffix keeps folders apart when a test holds two of them or when test processes run
  // at the same time.
  ProgramFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("vorne-program-" + platform::random_hex(8))) {
    std::filesystem::create_directories(path_);
  }
  ~ProgramFolder() { std::filesystem::remove_all(path_); }
  // Const because only the disk changes, not path_, so tests can hold their folders as const
  // objects.
  std::filesystem::path file(const std::string& name) const {
    testing::write_bytes(path_ / name, "#");
    return path_ / name;
  }
  std::filesystem::path folder(const std::string& name) const {
    std::filesystem::create_directories(path_ / name);
    return path_ / name;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The table relies on the folder beside still being empty, so its rows show what the variable
// alone decides. Only afterwards is something named vorne-solver put there.
TEST(LocateSolver, PrefersTheProgramBesideThenTheVariable) {
  const ProgramFolder beside;
  const ProgramFolder elsewhere;
  const std::string script = elsewhere.file("solveur.py").string();
  const std::string script_in_capitals = elsewhere.file("solveur.PY").string();
  const std::string program = elsewhere.file("mon-solveur").string();
  const std::string missing = (elsewhere.path() / "absent").string();
  using Command = std::vector<std::string>;
  const struct {
    const char* name;
    SolverSearch search;
    std::optional<Command> command;  // none: the "introuvable" text
  } kCases[] = {
      {"variable naming a script", {std::nullopt, script}, Command{"python3", script}},
      {"a script in capitals is started itself",
       {std::nullopt, script_in_capitals},
       Command{script_in_capitals}},
      {"variable naming a program", {beside.path(), program}, Command{program}},
      {"variable naming a missing file", {beside.path(), missing}, std::nullopt},
      {"variable naming a folder", {std::nullopt, elsewhere.path().string()}, std::nullopt},
      {"empty variable", {std::nullopt, ""}, std::nullopt},
      {"nothing at all", {beside.path(), std::nullopt}, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto located = locate_solver(c.search);
    if (c.command) {
      ASSERT_TRUE(located.ok()) << located.error().text;
      EXPECT_EQ(located.value(), *c.command);
    } else {
      ASSERT_FALSE(located.ok());
      EXPECT_EQ(
          located.error().text,
          "Le module de résolution exacte (vorne-solver) est introuvable. Réinstallez VORNE.");
    }
  }

  // The folder has to go before the file is made, since both use the same name. While it is there,
  // the search passes over it and takes the variable's program.
  beside.folder("vorne-solver");
  EXPECT_EQ(locate_solver({beside.path(), program}).value(), Command{program})
      << "a folder named vorne-solver does not count";
  std::filesystem::remove(beside.path() / "vorne-solver");
  const std::string beside_script = beside.file("vorne-solver").string();
  EXPECT_EQ(locate_solver({beside.path(), script}).value(), Command{beside_script})
      << "the program beside wins over the variable, whatever it holds";
}

TEST(LocateSolver, MakesARelativeVariableAbsolute) {
  const ProgramFolder elsewhere;
  elsewhere.file("solveur");
  const auto before = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back before any assertion can
  // leave the test early. It also must not still be the temporary folder when that is deleted.
  std::filesystem::current_path(elsewhere.path());
  const auto located = locate_solver({std::nullopt, "solveur"});
  std::filesystem::current_path(before);
  ASSERT_TRUE(located.ok());
  EXPECT_EQ(located.value(), std::vector<std::string>{(elsewhere.path() / "solveur").string()});
}

}  // namespace
}  // namespace vorne::exact
