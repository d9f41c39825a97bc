// « Générer » hands the quality phase's week to the solver beside the program when the walk
// lowered it and some penalty is left; a week the walk could not lower at all is left as it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "command_harness.hpp"
#include "school_builder.hpp"
#include "scripted_solver.hpp"

namespace vorne::commands {
namespace {

using exact::testing::ScriptedSolver;
using scheduler::testing::lesson;
using scheduler::testing::SchoolBuilder;
using testing::CommandHarness;

struct Generated {
  model::GenerationResult result;
  std::vector<std::uint32_t> quality_seconds;  // `current` of each step-2 event, in order
  bool solver_ran = false;
};

Generated generate(const model::Institution& project) {
  CommandHarness harness;
  harness.project.replace(project);
  // The test solver answers the week it is given: nothing lower, so the walk's week stays.
  ScriptedSolver solver;
  harness.set_program_folder(solver.folder());
  const Outcome outcome = harness.call("generate_timetable", R"({"maxIterations":2})");
  EXPECT_TRUE(outcome.ok) << outcome.text;
  Generated generated;
  generated.result = model::read_json<model::GenerationResult>(outcome.text).value();
  const std::regex quality(R"(^\{"current":(\d+),"total":\d+,"deep":true,"step":2,)");
  for (const auto& event : harness.events()) {
    std::smatch match;
    if (std::regex_search(event.payload, match, quality)) {
      generated.quality_seconds.push_back(static_cast<std::uint32_t>(std::stoul(match[1])));
    }
  }
  generated.solver_ran = !solver.arguments().empty();
  return generated;
}

TEST(GenerateTimetable, TheSolverPolishesOnlyAWeekTheWalkLowered) {
  // Class z has five lessons over two days and should have at most two a day: every week owes 1
  // there, and no move changes it.
  const auto with_floor = [](SchoolBuilder school) {
    return school.set("z")
        .activity(lesson("z1", {"Z1"}, {"z"}))
        .activity(lesson("z2", {"Z2"}, {"z"}))
        .activity(lesson("z3", {"Z3"}, {"z"}))
        .activity(lesson("z4", {"Z4"}, {"z"}))
        .activity(lesson("z5", {"Z5"}, {"z"}))
        .rule(model::MaxActivitiesPerDayStudentSet{"z", 2}, false);
  };
  // T gives one lesson to each of six classes and should work one day: the attempts spread them,
  // the walk gathers them.
  SchoolBuilder spread;
  spread.grid(2, 6).teacher("T");
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
    spread.set(name).activity(lesson(name, {"T"}, {name}));
  }
  spread.rule(model::TeacherMaxDaysPerWeek{"T", 1}, false);

  const Generated lowered = generate(with_floor(spread).build());
  EXPECT_TRUE(lowered.solver_ran);
  EXPECT_EQ(lowered.result.soft_violations, 1u);
  EXPECT_TRUE(lowered.result.unplaced_activity_ids.empty());
  ASSERT_FALSE(lowered.quality_seconds.empty());
  EXPECT_TRUE(std::is_sorted(lowered.quality_seconds.begin(), lowered.quality_seconds.end()))
      << "the polish's seconds go on from the walk's";

  const Generated flat = generate(with_floor(SchoolBuilder().grid(2, 6)).build());
  EXPECT_FALSE(flat.solver_ran);
  EXPECT_EQ(flat.result.soft_violations, 1u);
}

}  // namespace
}  // namespace vorne::commands
