// The solver beside a stalled generation: started from the week the generation hands it, stopped
// at the first complete week it reports, and silent when it has none.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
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
using scheduler::testing::easy_school;
using testing::ScriptedSolver;

// Every help gets a temporary folder of its own as TMPDIR (OwnTmpdir).
class SolverHelpTest : public testing::OwnTmpdir {};

// The easy school's whole week, handed over as the stalled one.
const std::vector<model::PlacedActivity> kStalledWeek = {
    {"a", 0, {0, 0}, std::nullopt}, {"a", 1, {1, 0}, std::nullopt}, {"b", 0, {0, 1}, std::nullopt}};

// A help of the easy school. The solver is never stopped for running past its limit here, so a
// help that did not stop it itself would wait for ever.
SolverHelp help_for(const model::Institution& school, const ScriptedSolver& solver) {
  SolverTimings timings;
  timings.overrun_grace = std::chrono::hours(24);
  return SolverHelp(school, solver.search(), 3, scheduler::product_generation_scoring(),
                    std::chrono::steady_clock::now() + std::chrono::seconds(60), timings);
}

// Asks as the generation does and waits for the help's word.
void ask_and_wait(scheduler::HelpFromOutside& hooks) {
  hooks.stalled(kStalledWeek);
  while (!hooks.found->load() && !hooks.gave_up->load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

SolverHelpFigures ask_and_wait(const ScriptedSolver& solver,
                               std::vector<model::PlacedActivity>* found_week) {
  const model::Institution school = easy_school();
  SolverHelp help = help_for(school, solver);
  ask_and_wait(*help.hooks());
  if (help.hooks()->found->load()) *found_week = help.hooks()->week();
  help.finish();
  return help.figures();
}

TEST_F(SolverHelpTest, TheSolverIsStoppedAtTheFirstCompleteWeekItReports) {
  ScriptedSolver solver(R"({"wait":true,"answer_on_terminate":true})");
  solver.output("{\"type\":\"progress\",\"placed\":2,\"total\":3}\n"
                "{\"type\":\"progress\",\"placed\":3,\"total\":3}\n");
  std::vector<model::PlacedActivity> week;
  const SolverHelpFigures figures = ask_and_wait(solver, &week);
  EXPECT_EQ(figures.asks, 1u);
  EXPECT_TRUE(figures.found);
  EXPECT_EQ(figures.placed_when_asked, 3u);
  EXPECT_EQ(week.size(), 3u);
  EXPECT_EQ(figures.gave_up_because, "");
  EXPECT_TRUE(process_ends(solver.pids().first));
}

TEST_F(SolverHelpTest, ASolverWithoutACompleteWeekLetsTheGenerationGoOn) {
  const struct {
    const char* name;
    const char* script;
    const char* because;  // the start of the reason given
  } kCases[] = {{"no answer", R"({"answer":"none"})", "the solver failed: "},
                {"a failed run", R"({"answer":"none","exit_code":3})", "the solver failed: "}};
  for (const auto& [name, script, because] : kCases) {
    SCOPED_TRACE(name);
    ScriptedSolver solver(script);
    solver.output("{\"type\":\"progress\",\"placed\":1,\"total\":3}\n");
    std::vector<model::PlacedActivity> week;
    const SolverHelpFigures figures = ask_and_wait(solver, &week);
    EXPECT_EQ(figures.asks, 1u);
    EXPECT_FALSE(figures.found);
    EXPECT_TRUE(week.empty());
    EXPECT_EQ(figures.gave_up_because.rfind(because, 0), 0u) << figures.gave_up_because;
  }
}

// A solver whose run fails after reporting one session of three placed.
void script_a_failed_run(ScriptedSolver& solver) {
  solver.script(R"({"answer":"none","exit_code":3})")
      .output("{\"type\":\"progress\",\"placed\":1,\"total\":3}\n");
}

// A help that gave up starts the solver again when asked again.
TEST_F(SolverHelpTest, AHelpThatGaveUpStartsTheSolverAgainWhenAskedAgain) {
  ScriptedSolver solver;
  script_a_failed_run(solver);
  const model::Institution school = easy_school();
  SolverHelp help = help_for(school, solver);
  scheduler::HelpFromOutside& hooks = *help.hooks();
  EXPECT_EQ(hooks.most_asks, kMostAsks);
  ask_and_wait(hooks);
  ASSERT_TRUE(hooks.gave_up->load());

  solver.script(R"({"wait":true,"answer_on_terminate":true})")
      .output("{\"type\":\"progress\",\"placed\":3,\"total\":3}\n");
  ask_and_wait(hooks);
  ASSERT_TRUE(hooks.found->load());
  EXPECT_EQ(hooks.week().size(), 3u);
  SolverHelpFigures figures = help.figures();
  EXPECT_EQ(figures.asks, 2u);
  EXPECT_TRUE(figures.found);
  EXPECT_EQ(figures.gave_up_because.rfind("the solver failed: ", 0), 0u)
      << "the first ask's reason stays on record";
}

// Once the generation is done with it, a help that gave up is not started again.
TEST_F(SolverHelpTest, AHelpReleasedByTheGenerationIsNotStartedAgain) {
  ScriptedSolver solver;
  script_a_failed_run(solver);
  const model::Institution school = easy_school();
  SolverHelp help = help_for(school, solver);
  scheduler::HelpFromOutside& hooks = *help.hooks();
  ask_and_wait(hooks);
  ASSERT_TRUE(hooks.gave_up->load());
  hooks.done();
  hooks.stalled(kStalledWeek);
  help.finish();
  EXPECT_EQ(help.figures().asks, 1u);
  EXPECT_TRUE(hooks.gave_up->load());
}

}  // namespace
}  // namespace vorne::exact
