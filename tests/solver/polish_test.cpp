// The real solver polishing a week that no single move of the quality walk can better: it moves
// several lessons at once and proves the week it brings the best there is.

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>

#include "exact/exact.hpp"
#include "school_builder.hpp"

namespace vorne::solver::testing {
namespace {

TEST(SolverPolish, MovesALessonsDayThatNoSingleMoveCanLeave) {
  // Two lessons on each day cost 1; a lesson moved alone to the other day costs 2, and swapping
  // two lessons changes nothing.
  const model::Institution project = scheduler::testing::teacher_of_one_day();
  const scheduler::GenerationScoring scoring = scheduler::product_generation_scoring();
  scheduler::GenerationRandom random(1);
  const model::GenerationResult two_days = exact::complete_from_solver_result(
      project, {{0, 0, 0, {}}, {1, 0, 1, {}}, {2, 1, 0, {}}, {3, 1, 1, {}}}, false, {}, random,
      scoring);
  ASSERT_EQ(two_days.soft_violations, 1u);

  const std::atomic<bool> cancel{false};
  exact::PolishRequest request{
      .solver = exact::SolverSearch{std::nullopt, std::string(VORNE_SOLVER_PROGRAM)},
      .quiet_seconds = 60,
      .longest_seconds = 60,
      .cancel = &cancel};
  exact::PolishFigures figures;
  const std::optional<model::GenerationResult> polished =
      exact::polish_with_solver(project, two_days, request, random, scoring, &figures);

  ASSERT_TRUE(polished.has_value());
  EXPECT_EQ(polished->soft_violations, 0u);
  EXPECT_TRUE(polished->unplaced_activity_ids.empty());
  EXPECT_TRUE(scoring.hard_violation_texts(project, polished->placements).empty());
  std::set<std::uint64_t> days;
  for (const model::PlacedActivity& placed : polished->placements) days.insert(placed.start.day);
  EXPECT_EQ(days.size(), 1u);
  EXPECT_TRUE(figures.kept);
}

}  // namespace
}  // namespace vorne::solver::testing
