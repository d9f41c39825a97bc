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
#include "process_watch.hpp"
#include "school_builder.hpp"
#include "scripted_solver.hpp"

namespace vorne::exact {
namespace {

using platform::testing::process_ends;
using scheduler::testing::easy_school;
using testing::ScriptedSolver;

// Every help gets a temporary folder of its own as TMPDIR, empty again when the test ends.
class SolverHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* previous = std::getenv("TMPDIR")) previous_tmpdir_ = previous;
    tmpdir_ =
        std::filesystem::temp_directory_path() / ("vorne-solver-help-" + platform::random_hex(8));
    std::filesystem::create_directories(tmpdir_);
    ::setenv("TMPDIR", tmpdir_.c_str(), 1);
  }
  void TearDown() override {
    EXPECT_TRUE(std::filesystem::is_empty(tmpdir_)) << "a help left its folder behind";
    if (previous_tmpdir_) {
      ::setenv("TMPDIR", previous_tmpdir_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    std::filesystem::remove_all(tmpdir_);
  }

 private:
  std::filesystem::path tmpdir_;
  std::optional<std::string> previous_tmpdir_;
};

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
  EXPECT_TRUE(process_ends(solver.pids().first));
}

TEST_F(SolverHelpTest, ASolverWithoutACompleteWeekLetsTheGenerationGoOn) {
  const struct {
    const char* name;
    const char* script;
  } kCases[] = {{"no answer", R"({"answer":"none"})"},
                {"a failed run", R"({"answer":"none","exit_code":3})"}};
  for (const auto& [name, script] : kCases) {
    SCOPED_TRACE(name);
    ScriptedSolver solver(script);
    solver.output("{\"type\":\"progress\",\"placed\":1,\"total\":3}\n");
    std::vector<model::PlacedActivity> week;
    const SolverHelpFigures figures = ask_and_wait(solver, &week);
    EXPECT_TRUE(figures.asked);
    EXPECT_FALSE(figures.found);
    EXPECT_TRUE(week.empty());
  }
}

}  // namespace
}  // namespace vorne::exact
