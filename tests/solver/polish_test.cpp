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

using scheduler::testing::lesson;
using scheduler::testing::SchoolBuilder;

TEST(SolverPolish, MovesALessonsDayThatNoSingleMoveCanLeave) {
  // T gives four lessons, two on each of two days, and should work one day and give at least
  // two lessons on a day worked (both soft): the week costs 1. A lesson moved alone to the other
  // day leaves a day of one lesson and costs 2; swapping two lessons changes nothing.
  const model::Institution project = SchoolBuilder()
                                         .grid(2, 4)
                                         .teacher("T")
                                         .set("c1")
                                         .set("c2")
                                         .set("c3")
                                         .set("c4")
                                         .activity(lesson("a", {"T"}, {"c1"}))
                                         .activity(lesson("b", {"T"}, {"c2"}))
                                         .activity(lesson("d", {"T"}, {"c3"}))
                                         .activity(lesson("e", {"T"}, {"c4"}))
                                         .rule(model::TeacherMaxDaysPerWeek{"T", 1}, false)
                                         .rule(model::MinActivitiesPerDayTeacher{"T", 2}, false)
                                         .build();
  const scheduler::GenerationScoring scoring = scheduler::product_generation_scoring();
  scheduler::GenerationRandom random(1);
  const model::GenerationResult two_days = exact::complete_from_solver_result(
      project, {{0, 0, 0, {}}, {1, 0, 1, {}}, {2, 1, 0, {}}, {3, 1, 1, {}}}, false, {}, random,
      scoring);
  ASSERT_EQ(two_days.soft_violations, 1u);

  const std::atomic<bool> cancel{false};
  exact::PolishRequest request{
      .solver = exact::SolverSearch{std::nullopt, std::string(VORNE_SOLVER_PROGRAM)},
      .seconds = 60,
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
