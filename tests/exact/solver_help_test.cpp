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

// Asks the help with the easy school's whole week as the stalled one and waits for its word.
// The solver is never stopped for running past its limit here, so a help that did not stop it
// itself would wait for ever.
SolverHelpFigures ask_and_wait(const ScriptedSolver& solver,
                               std::vector<model::PlacedActivity>* found_week) {
  const model::Institution school = easy_school();
  SolverTimings timings;
  timings.overrun_grace = std::chrono::hours(24);
  SolverHelp help(school, solver.search(), 3, scheduler::product_generation_scoring(),
                  std::chrono::steady_clock::now() + std::chrono::seconds(60), timings);
  scheduler::HelpFromOutside* hooks = help.hooks();
  const std::vector<model::PlacedActivity> week = {
      {"a", 0, {0, 0}, std::nullopt}, {"a", 1, {1, 0}, std::nullopt}, {"b", 0, {0, 1}, std::nullopt}};
  hooks->stalled(week);
  while (!hooks->found->load() && !hooks->gave_up->load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (hooks->found->load()) *found_week = hooks->week();
  help.finish();
  return help.figures();
}

TEST_F(SolverHelpTest, TheSolverIsStoppedAtTheFirstCompleteWeekItReports) {
  ScriptedSolver solver(R"({"wait":true,"answer_on_terminate":true})");
  solver.output("{\"type\":\"progress\",\"placed\":2,\"total\":3}\n"
                "{\"type\":\"progress\",\"placed\":3,\"total\":3}\n");
  std::vector<model::PlacedActivity> week;
  const SolverHelpFigures figures = ask_and_wait(solver, &week);
  EXPECT_TRUE(figures.asked);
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
    EXPECT_TRUE(figures.asked);
    EXPECT_FALSE(figures.found);
    EXPECT_TRUE(week.empty());
    EXPECT_EQ(figures.gave_up_because.rfind(because, 0), 0u) << figures.gave_up_because;
  }
}

}  // namespace
}  // namespace vorne::exact
