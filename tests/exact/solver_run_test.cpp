#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exact/exact.hpp"
#include "platform/random_source.hpp"
#include "own_tmpdir.hpp"
#include "process_watch.hpp"
#include "school_builder.hpp"
#include "scripted_solver.hpp"

namespace vorne::exact {
namespace {

using platform::testing::process_ends;
using scheduler::GenerationProgress;
using scheduler::testing::easy_school;
using testing::ScriptedSolver;

// A cancelled run puts this first among its diagnostics, before the solver's own notes.
const std::string kInterrupted =
    "Résolution exacte interrompue : meilleur résultat trouvé jusque-là.";

// Every run gets a temporary folder of its own as TMPDIR (OwnTmpdir).
class SolverRun : public testing::OwnTmpdir {
 protected:
  struct Run {
    Result<model::GenerationResult> result = Error{"not run"};
    std::vector<GenerationProgress> events;
  };

  // Runs the exact mode on the easy school with `solver`; with `cancel_at_first_event`, the
  // cancel flag is set as the first progress event arrives.
  Run run(const ScriptedSolver& solver, bool cancel_at_first_event = false,
          std::uint32_t limit = 20, SolverTimings timings = {}) {
    Run made;
    std::atomic<bool> cancel{false};
    ExactRequest request;
    request.limit_seconds = limit;
    request.solver = solver.search();
    request.cancel = &cancel;
    request.timings = timings;
    // The event is stored before the flag is set, so the one that triggers the cancel is itself
    // counted.
    request.progress = [&](const GenerationProgress& progress) {
      made.events.push_back(progress);
      if (cancel_at_first_event) cancel = true;
    };
    scheduler::GenerationRandom random(3);
    scheduler::GenerationEnvironment environment{random, scheduler::steady_generation_clock(),
                                                 scheduler::product_generation_scoring()};
    made.result = run_exact_solver(easy_school(), request, environment);
    const std::filesystem::path work = solver.work_folder();
    // exists() is false for an empty path, so without this check a solver that never ran would
    // pass for a cleaned-up folder.
    EXPECT_FALSE(work.empty()) << "the solver did not run";
    EXPECT_FALSE(std::filesystem::exists(work));
    return made;
  }

};

GenerationProgress progress(std::uint32_t current, std::uint32_t total, std::uint8_t step,
                            std::optional<std::uint32_t> placed, std::uint32_t placed_total) {
  return {current, total, true, step, placed, placed_total};
}

TEST_F(SolverRun, AGoodAnswerAmidNoiseBecomesTheTimetable) {
  ScriptedSolver solver(R"({"notes":["Solution optimale."]})");
  // Only three lines are events: the first object, the array, whose values stand for type, phase,
  // placed, total and elapsed, and the last line, though no line feed ends it. Plain text, an
  // empty line, another type, two objects on one line and a byte that is not UTF-8 are skipped
  // without failing the run.
  solver.output(
      "D\xC3\xA9marrage du solveur\r\n"
      "{\"type\":\"progress\",\"phase\":0,\"placed\":1,\"total\":3,\"elapsed\":0.4}\r\n"
      "\n"
      "[\"progress\",1,2,3,5.9]\n"
      "{\"type\":\"log\",\"phase\":2}\n"
      "{\"type\":\"progress\"} {\"type\":\"progress\"}\n"
      "{\"type\":\"progress\",\"phase\":\xFF}\n"
      "{\"type\":\"progress\",\"phase\":2,\"placed\":3,\"total\":3,\"elapsed\":500}");
  const Run made = run(solver);
  ASSERT_TRUE(made.result.ok()) << made.result.error().text;
  // Phases 0 and 1 both give step 2, phase 2 gives step 3. Elapsed seconds lose their fraction and
  // stop at the limit: 0.4 gives 0, 5.9 gives 5, 500 gives 20.
  EXPECT_EQ(made.events,
            (std::vector<GenerationProgress>{progress(0, 20, 2, 1, 3), progress(5, 20, 2, 2, 3),
                                             progress(20, 20, 3, 3, 3)}));
  const model::GenerationResult& result = made.result.value();
  EXPECT_EQ(result.placements.size(), 3u);
  EXPECT_TRUE(result.unplaced_activity_ids.empty());
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.diagnostics, std::vector<std::string>{"Solution optimale."});

  const std::vector<std::string> arguments = solver.arguments();
  ASSERT_EQ(arguments.size(), 3u);
  EXPECT_EQ(std::filesystem::path(arguments[0]).filename(), "probleme.json");
  EXPECT_EQ(std::filesystem::path(arguments[1]).filename(), "resultat.json");
  EXPECT_EQ(arguments[2], "20");
  EXPECT_TRUE(std::filesystem::path(arguments[0])
                  .parent_path()
                  .filename()
                  .string()
                  .starts_with("vorne-exact-"));
  EXPECT_TRUE(model::read_json<exchange::Problem>(solver.problem()).ok());
  // Only the generation's polish says it polishes.
  EXPECT_EQ(solver.polishing_variable(), "0");
}

TEST_F(SolverRun, TheExactModeSaysItDoesNotPolishWhateverThisEnvironmentHolds) {
  ASSERT_EQ(::setenv(exchange::kSolverPolishingVariable, "1", 1), 0);
  ScriptedSolver solver;
  // Kept in a variable so that the environment is restored before the assertion: a failing ASSERT
  // returns at once and would leave the 1 set for later tests.
  const bool ran = run(solver).result.ok();
  ::unsetenv(exchange::kSolverPolishingVariable);
  ASSERT_TRUE(ran);
  EXPECT_EQ(solver.polishing_variable(), "0");
}

TEST_F(SolverRun, TheCommandLineNeverGivesLessThanTenSeconds) {
  ScriptedSolver solver;
  // The limit of 5 is raised to 10 on the command line; the 20 of the first test passes unchanged.
  ASSERT_TRUE(run(solver, false, 5).result.ok());
  EXPECT_EQ(solver.arguments().at(2), "10");
}

TEST_F(SolverRun, ACancelledSolverHandsItsBestTimetableOnTerminate) {
  // The answer is written only after SIGTERM, so the three placements show that a cancel sends
  // that signal, leaves time to write and then reads the file.
  ScriptedSolver solver(R"({"wait":true,"answer_on_terminate":true,"notes":["Arrêté."]})");
  solver.output("{\"type\":\"progress\",\"placed\":2,\"total\":3}\n");
  const Run made = run(solver, true);
  ASSERT_TRUE(made.result.ok()) << made.result.error().text;
  const model::GenerationResult& result = made.result.value();
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.placements.size(), 3u);
  EXPECT_EQ(result.diagnostics, (std::vector<std::string>{kInterrupted, "Arrêté."}));
  EXPECT_FALSE(result.quality_breakdown.has_value());
  EXPECT_EQ(made.events.size(), 1u);
}

TEST_F(SolverRun, ASolverThatIgnoresTerminateIsKilledWithItsChild) {
  // The solver and its child both ignore SIGTERM and wait for ever, so only a kill that reaches
  // the two ends them. The answer survives because, without answer_on_terminate, it is written
  // before the wait.
  ScriptedSolver solver(R"({"wait":true,"ignore_terminate":true,"spawn_child":true})");
  solver.output("{\"type\":\"progress\"}\n");
  const Run made = run(solver, true);
  ASSERT_TRUE(made.result.ok()) << made.result.error().text;
  EXPECT_TRUE(made.result.value().cancelled);
  EXPECT_EQ(made.result.value().placements.size(), 3u) << "the answer it wrote at its start";
  EXPECT_EQ(made.result.value().diagnostics.front(), kInterrupted);
  const auto [solver_pid, child_pid] = solver.pids();
  // The recorded id is 0 when no child was asked for and -1 when fork fails.
  ASSERT_GT(child_pid, 0);
  EXPECT_TRUE(process_ends(solver_pid));
  EXPECT_TRUE(process_ends(child_pid));
}

TEST_F(SolverRun, ACancelCountsAMissingOrBrokenResultAsNoAnswer) {
  // Each row leaves another unusable result: none written, the first half of the answer's bytes,
  // text that is not JSON, bytes that are not UTF-8. After a cancel none of them is an error.
  const struct {
    const char* name;
    const char* script;
    const char* result_file;
  } kCases[] = {
      {"no result", R"({"wait":true,"answer":"none"})", ""},
      {"half a result", R"({"wait":true,"answer_on_terminate":true,"half_answer":true})", ""},
      {"garbage", R"({"wait":true,"answer_on_terminate":true,"answer":"file"})", "n'importe quoi"},
      {"not UTF-8", R"({"wait":true,"answer_on_terminate":true,"answer":"file"})", "\xFF\xFE"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedSolver solver(c.script);
    // A progress line without any other field still counts as an event, which triggers the cancel.
    solver.output("{\"type\":\"progress\"}\n").result(c.result_file);
    const Run made = run(solver, true);
    ASSERT_TRUE(made.result.ok()) << made.result.error().text;
    EXPECT_TRUE(made.result.value().placements.empty());
    EXPECT_EQ(made.result.value().diagnostics.front(), kInterrupted);
  }
}

TEST_F(SolverRun, WithoutACancelABadResultFailsTheRun) {
  // A result that is absent or not UTF-8 gives the exit code and the last line of standard error,
  // stripped of its line end. Text that does not parse gives the position and the parser's detail
  // instead: column 22 is the bracket closing [0,0,0], where a fourth element was expected.
  const struct {
    const char* name;
    const char* script;
    const char* error_output;
    const char* result_file;
    // The text ends in a space when standard error was empty. In the last row an invalid byte
    // becomes U+FFFD (EF BF BD), and the literal is split after \xA9 because the f and a that
    // follow are hexadecimal digits and would join the escape.
    const char* text;
  } kCases[] = {
      {"a crash after two CR LF lines", R"({"answer":"none","exit_code":3})",
       "premi\xC3\xA8re ligne\r\nErreur fatale : m\xC3\xA9moire\r\n", "",
       "La résolution exacte a échoué (exit code: 3). Erreur fatale : mémoire"},
      {"no result and a silent end", R"({"answer":"none"})", "", "",
       "La résolution exacte a échoué (exit code: 0). "},
      {"a result that is not UTF-8", R"({"answer":"file","exit_code":1})", "fin\n", "\xFF",
       "La résolution exacte a échoué (exit code: 1). fin"},
      {"a result that is not JSON", R"({"answer":"file"})", "", "n'importe quoi",
       "La résolution exacte a échoué : la réponse du solveur est illisible (ligne 1, colonne 2). "
       "Détail technique : expected ident."},
      {"a placement of three elements", R"({"answer":"file"})", "", R"({"placements":[[0,0,0]]})",
       "La résolution exacte a échoué : la réponse du solveur est illisible (ligne 1, colonne 22). "
       "Détail technique : invalid length 3, expected a tuple of size 4."},
      {"an invalid byte on standard error", R"({"answer":"none","exit_code":2})",
       "d\xC3\xA9"
       "faut \xFF\r\n",
       "", "La résolution exacte a échoué (exit code: 2). défaut \xEF\xBF\xBD"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedSolver solver(c.script);
    solver.error(c.error_output).result(c.result_file);
    const Run made = run(solver);
    ASSERT_FALSE(made.result.ok());
    EXPECT_EQ(made.result.error().text, c.text);
  }
}

TEST_F(SolverRun, AFailedStatusWithAGoodResultKeepsTheResult) {
  ScriptedSolver solver(R"({"exit_code":1})");
  const Run made = run(solver);
  ASSERT_TRUE(made.result.ok()) << made.result.error().text;
  EXPECT_EQ(made.result.value().placements.size(), 3u);
}

TEST_F(SolverRun, TheFlagIsStillWatchedOnceTheOutputIsClosed) {
  // End of file on both streams is not the end of the process, which still waits for a signal.
  ScriptedSolver solver(R"({"answer":"none","close_output":true,"wait":true})");
  solver.output("{\"type\":\"progress\"}\n");
  const Run made = run(solver, true);
  ASSERT_TRUE(made.result.ok()) << made.result.error().text;
  EXPECT_TRUE(made.result.value().cancelled);
  EXPECT_TRUE(process_ends(solver.pids().first));
}

TEST_F(SolverRun, ASolverThatOverrunsItsLimitIsStopped) {
  ScriptedSolver solver(
      R"({"answer":"none","close_output":true,"wait":true,"ignore_terminate":true})");
  const Run made = run(solver, false, 0, {.overrun_grace = std::chrono::milliseconds(0)});
  ASSERT_FALSE(made.result.ok());
  EXPECT_EQ(made.result.error().text, "La résolution exacte a échoué (signal 9). ");
  EXPECT_TRUE(process_ends(solver.pids().first));
}

// On Linux ru_maxrss is in KiB. It is a high-water mark that never falls, so a difference shows
// only growth above the highest peak so far.
long peak_memory_kib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(SolverRun, FloodedStreamsAreDrainedInBoundedMemory) {
  // 256 MiB on each stream against an allowance of 32 MiB: keeping either flood whole would break
  // the bound, and leaving either stream unread would block the solver on a full pipe.
  constexpr std::uint64_t kFlood = 256ull << 20;
  ScriptedSolver solver(R"({"answer":"none","exit_code":2,"flood_line_bytes":)" +
                        std::to_string(kFlood) + R"(,"flood_error_bytes":)" +
                        std::to_string(kFlood) + "}");
  // The flood on standard error has no line end of its own, so the text starts with one; otherwise
  // the flood would be part of the last line.
  solver.output("{\"type\":\"progress\",\"placed\":1}\n").error("\nderni\xC3\xA8re ligne\n");
  const long before = peak_memory_kib();
  const Run made = run(solver);
  EXPECT_LT(peak_memory_kib() - before, 32 * 1024) << "KiB more at the peak";
  ASSERT_FALSE(made.result.ok());
  EXPECT_EQ(made.result.error().text,
            "La résolution exacte a échoué (exit code: 2). dernière ligne");
  // Left out of the line, the phase gives step 2, and the elapsed time and the total give 0.
  EXPECT_EQ(made.events, (std::vector<GenerationProgress>{progress(0, 20, 2, 1, 0)}))
      << "the line after the overlong one still counts";
}

TEST_F(SolverRun, ASolverThatCannotStartLeavesNothing) {
  ScriptedSolver solver;
  std::filesystem::remove(solver.folder() / "vorne-solver");
  testing::write_bytes(solver.folder() / "vorne-solver", "pas un programme");
  // Without execute permission for anyone, starting the file fails with EACCES, the error 13 in
  // the text.
  std::filesystem::permissions(
      solver.folder() / "vorne-solver",
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::atomic<bool> cancel{false};
  ExactRequest request;
  request.solver = solver.search();
  request.cancel = &cancel;
  scheduler::GenerationRandom random(3);
  scheduler::GenerationEnvironment environment{random, scheduler::steady_generation_clock(),
                                               scheduler::product_generation_scoring()};
  const auto cannot_start = run_exact_solver(easy_school(), request, environment);
  ASSERT_FALSE(cannot_start.ok());
  EXPECT_EQ(cannot_start.error().text,
            "Impossible de lancer la résolution exacte : Accès refusé (os error 13)");

  // No file at this path: the user is told to reinstall instead of being shown a system error.
  request.solver = {std::nullopt, (solver.folder() / "absent").string()};
  const auto missing = run_exact_solver(easy_school(), request, environment);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().text,
            "Le module de résolution exacte (vorne-solver) est introuvable. Réinstallez VORNE.");
}

}  // namespace
}  // namespace vorne::exact
