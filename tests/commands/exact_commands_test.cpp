/*
 * Runs generate_exact from end to end through the command harness, with a scripted program
 * standing in for the solver. Each test loads a school, tells the script what to print or answer,
 * points the harness at the script's folder and then calls the command. The outcome text, the
 * stored project, the history and the events sent are compared afterwards. The last test also
 * sends a cancel from outside while the command is running.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command_harness.hpp"
#include "school_builder.hpp"
#include "scripted_solver.hpp"

namespace vorne::commands {
namespace {

using exact::testing::ScriptedSolver;
using scheduler::testing::easy_school;
using testing::CommandHarness;

// The expectation does not stop the test, so a failed outcome first logs its message, and reading
// that message as JSON then ends the test through value().
model::GenerationResult result_of(const Outcome& outcome) {
  EXPECT_TRUE(outcome.ok) << outcome.text;
  return model::read_json<model::GenerationResult>(outcome.text).value();
}

std::string exact_arguments(std::uint32_t seconds, bool minimal_change) {
  return R"({"seconds":)" + std::to_string(seconds) + R"(,"minimalChange":)" +
         (minimal_change ? "true" : "false") + "}";
}

TEST(GenerateExact, StoresTheCompletedTimetableAndRelaysProgress) {
  CommandHarness harness;
  harness.project.replace(easy_school());
  ScriptedSolver solver;
  // Two progress lines lead to two events. The fields of the second, phase 3 and elapsed 2.5,
  // reappear below as step 3 and current 2.
  solver.output(
      "{\"type\":\"progress\",\"phase\":0,\"placed\":1,\"total\":3,\"elapsed\":1}\n"
      "{\"type\":\"progress\",\"phase\":3,\"placed\":3,\"total\":3,\"elapsed\":2.5}\n");
  harness.set_program_folder(solver.folder());

  const model::GenerationResult result =
      result_of(harness.call("generate_exact", exact_arguments(120, false)));
  EXPECT_EQ(result.placements.size(), 3u);
  EXPECT_FALSE(result.cancelled);
  const model::Institution project = harness.project.copy();
  // The answer, the current timetable and the history entry must be the same result, so a client
  // can use the answer without asking for the project again.
  EXPECT_EQ(project.last_generation, result);
  ASSERT_EQ(project.generation_history.size(), 1u);
  EXPECT_EQ(project.generation_history[0].result, result);
  EXPECT_EQ(project.generation_history[0].generated_at, 1'700'000'000u);

  std::vector<std::string> payloads;
  for (const auto& event : harness.events()) {
    EXPECT_EQ(event.name, "generation-progress");
    payloads.push_back(event.payload);
  }
  // The total is the limit asked for, 120 seconds, and not the solver's own total of 3, which goes
  // to placed_total. Phase 0 is sent as step 2 and phase 3 as step 3.
  EXPECT_EQ(payloads,
            (std::vector<std::string>{
                R"({"current":1,"total":120,"deep":true,"step":2,"placed":1,"placed_total":3})",
                R"({"current":2,"total":120,"deep":true,"step":3,"placed":3,"placed_total":3})"}));
}

TEST(GenerateExact, KeepsTheLimitBetweenTwentyAndEighteenHundredSeconds) {
  const struct {
    std::uint32_t seconds;
    const char* limit;
  } kCases[] = {{0, "20"}, {19, "20"}, {20, "20"}, {600, "600"}, {1800, "1800"}, {5000, "1800"}};
  // A limit out of range is moved to the nearest bound and the run still succeeds: 19 becomes 20
  // and 5000 becomes 1800, while 20 and 1800 themselves pass unchanged.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.seconds);
    CommandHarness harness;
    harness.project.replace(easy_school());
    ScriptedSolver solver;
    harness.set_program_folder(solver.folder());
    // The 600-second case doubles as the one with minimal change on, so both values of that switch
    // are covered without a second table.
    ASSERT_TRUE(harness.call("generate_exact", exact_arguments(c.seconds, c.seconds == 600)).ok);
    EXPECT_EQ(solver.arguments().at(2), c.limit);
    // The check reads the end of the problem text, so it also depends on the order in which the
    // fields are written and on min_gaps_teacher being empty.
    const bool minimal =
        solver.problem().ends_with(R"("minimal_change":true,"min_gaps_teacher":[]})");
    EXPECT_EQ(minimal, c.seconds == 600);
  }
}

TEST(GenerateExact, AFailureLeavesTheProjectAsItWas) {
  model::Institution project = easy_school();
  // The project starts with a timetable of its own, so a failure that cleared or replaced it would
  // show in the comparison.
  project.last_generation = model::GenerationResult{.placements = {{"a", 0, {0, 0}, std::nullopt}}};
  const struct {
    const char* name;
    const char* arguments;
    const char* script;
    std::string text;
  } kCases[] = {
      {"missing limit", R"({"minimalChange":false})", "{}",
       "invalid args `seconds` for command `generate_exact`: command generate_exact missing "
       "required key seconds"},
      {"limit past 32 bits", R"({"seconds":4294967296,"minimalChange":false})", "{}",
       "invalid args `seconds` for command `generate_exact`: invalid value: integer "
       "`4294967296`, expected u32"},
      {"minimal change as text", R"({"seconds":60,"minimalChange":"oui"})", "{}",
       "invalid args `minimalChange` for command `generate_exact`: invalid type: string \"oui\", "
       "expected a boolean"},
      {"the solver crashes", R"({"seconds":60,"minimalChange":false})",
       R"({"answer":"none","exit_code":3})", "La résolution exacte a échoué (exit code: 3). "},
      {"its result is not JSON", R"({"seconds":60,"minimalChange":false})", R"({"answer":"file"})",
       "La résolution exacte a échoué : la réponse du solveur est illisible (ligne 1, colonne 1). "
       "Détail technique : expected value."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandHarness harness;
    harness.project.replace(project);
    ScriptedSolver solver(c.script);
    solver.result("?");
    harness.set_program_folder(solver.folder());
    // The project is compared as the text of get_institution, taken before and after, so a change
    // in any field it writes is caught, including the history.
    const std::string before = harness.call("get_institution").text;
    const Outcome outcome = harness.call("generate_exact", c.arguments);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text, c.text);
    EXPECT_EQ(harness.call("get_institution").text, before);
  }
}

// cancel_generation is answered through the dispatcher while generate_exact holds the project.
TEST(GenerateExact, ACancelIsAnsweredWhileTheRunHoldsTheProject) {
  // An undisturbed run supplies the timetable that the stopped runs are measured against. The
  // lambda keeps its harness and solver apart from those of the cases below.
  const model::GenerationResult three_placed = [] {
    CommandHarness harness;
    harness.project.replace(easy_school());
    ScriptedSolver solver;
    harness.set_program_folder(solver.folder());
    return result_of(harness.call("generate_exact", exact_arguments(20, false)));
  }();
  const struct {
    const char* name;
    const char* script;
    bool replaces;  // the cancelled result becomes the current timetable, else only its history
  } kCases[] = {
      {"its best timetable places as much", R"({"wait":true,"answer_on_terminate":true})", true},
      {"no answer places less", R"({"wait":true,"answer":"none"})", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandHarness harness;
    model::Institution project = easy_school();
    project.last_generation = three_placed;
    project.generation_history = {{"earlier", 1, three_placed}};
    harness.project.replace(project);
    ScriptedSolver solver(c.script);
    // One progress line is needed to raise the first event, which is the moment the harness waits
    // for before it cancels.
    solver.output("{\"type\":\"progress\"}\n");
    harness.set_program_folder(solver.folder());

    const std::optional<Outcome> outcome =
        harness.call_and_cancel_at_first_event("generate_exact", exact_arguments(20, false));
    ASSERT_TRUE(outcome) << "the run did not stop at the cancel";
    const model::GenerationResult result = result_of(*outcome);
    const model::Institution after = harness.project.copy();
    // The size is asserted before entry 1 is read. The earlier entry must stay at index 0, with
    // the stopped run added behind it.
    ASSERT_EQ(after.generation_history.size(), 2u)
        << "a stopped run is recorded, whether it replaces the timetable or not";
    EXPECT_EQ(after.generation_history[1].result, result);
    EXPECT_TRUE(result.cancelled);
    // A tie is enough to replace: three sessions against three makes the stopped run current. With
    // fewer than three the old timetable stays, and the stopped run is found in the history alone.
    if (c.replaces) {
      EXPECT_EQ(result.placements.size(), 3u);
      EXPECT_EQ(result.diagnostics.front(),
                "Résolution exacte interrompue : meilleur résultat trouvé jusque-là.");
      EXPECT_EQ(after.last_generation, result);
    } else {
      EXPECT_LT(result.placements.size(), 3u);
      EXPECT_EQ(after.last_generation, three_placed) << "the worse stopped run leaves it current";
    }
  }
}

}  // namespace
}  // namespace vorne::commands
