// The whole exact mode with the real solver: the application's warm start, problem file,
// child process and completion. A class's day looks different to the feasibility test, which
// counts the lessons of its option groups, and to the report, which counts the lessons that name
// it; the solver's week must satisfy both, so the completion accepts every session it proposes
// and the report finds no broken rule.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "exact/exact.hpp"
#include "school_builder.hpp"

namespace vorne::solver::testing {
namespace {

using scheduler::testing::block;
using scheduler::testing::in_option_group;
using scheduler::testing::lesson;
using scheduler::testing::SchoolBuilder;

model::GenerationResult run_exact(const model::Institution& project) {
  std::atomic<bool> cancel{false};
  exact::ExactRequest request;
  request.limit_seconds = 20;
  request.solver = exact::SolverSearch{std::nullopt, std::string(VORNE_SOLVER_PROGRAM)};
  request.cancel = &cancel;
  scheduler::GenerationRandom random(5);
  scheduler::GenerationEnvironment environment{random, scheduler::steady_generation_clock(),
                                               scheduler::product_generation_scoring()};
  Result<model::GenerationResult> result = exact::run_exact_solver(project, request, environment);
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().text);
  return result.ok() ? result.value() : model::GenerationResult{};
}

TEST(ExactModeWithTheSolver, AClassAndItsGroupsMeasureTheDayTheirWays) {
  // Class c: two lessons of its own and one lesson split into two option groups, on one day of
  // four periods, with no hole allowed. The groups' lesson fills the class's day for the
  // feasibility test but not for the report: it must stand at an end of the class's day.
  const model::Institution project =
      SchoolBuilder()
          .grid(1, 4)
          .teacher("T1")
          .teacher("T2")
          .teacher("T3")
          .set("c")
          .set("g1", model::StudentSetLevel::Group, {"c"})
          .set("g2", model::StudentSetLevel::Group, {"c"})
          .activity(lesson("own", {"T1"}, {"c"}, {block(1), block(1)}))
          .activity(in_option_group("lv2", lesson("esp", {"T2"}, {"g1"})))
          .activity(in_option_group("lv2", lesson("ara", {"T3"}, {"g2"})))
          .rule(model::MaxHolesPerDayStudentSet{"c", 0})
          .rule(model::MinActivitiesPerDayStudentSet{"c", 2})
          .build();
  const model::GenerationResult result = run_exact(project);
  EXPECT_EQ(result.placements.size(), 4u);
  EXPECT_TRUE(result.unplaced_activity_ids.empty());
  for (const std::string& text : result.diagnostics) {
    EXPECT_EQ(text.find("refusée(s) par la vérification finale"), std::string::npos) << text;
    EXPECT_EQ(text.find("trou"), std::string::npos) << text;
    EXPECT_EQ(text.find("seulement"), std::string::npos) << text;
  }
  // The two lessons of the class itself are side by side.
  std::vector<std::uint64_t> own;
  for (const model::PlacedActivity& placed : result.placements) {
    if (placed.activity_id == "own") own.push_back(placed.start.period);
  }
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0] > own[1] ? own[0] - own[1] : own[1] - own[0], 1u);
}

TEST(ExactModeWithTheSolver, AnImpossibleWeekComesBackProvenWithWhatFits) {
  // Three lessons of one teacher for two periods.
  const model::Institution project = SchoolBuilder()
                                         .grid(1, 2)
                                         .teacher("T")
                                         .activity(lesson("a", {"T"}, {}))
                                         .activity(lesson("b", {"T"}, {}))
                                         .activity(lesson("c", {"T"}, {}))
                                         .build();
  const model::GenerationResult result = run_exact(project);
  ASSERT_FALSE(result.diagnostics.empty());
  EXPECT_EQ(result.diagnostics.front(),
            "Aucun emploi du temps complet n'est possible avec les règles actuelles : le "
            "solveur l'a prouvé.");
  EXPECT_EQ(result.placements.size(), 2u);
}

}  // namespace
}  // namespace vorne::solver::testing
