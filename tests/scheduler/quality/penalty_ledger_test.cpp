// The running penalty of the quality phase against the report's own count: after every move it
// keeps, and after every move it takes back, its total is what `penalty_totals` gives the week.

#include "scheduler/quality/penalty_ledger.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scheduler/generation/generation_random.hpp"
#include "scheduler/generation/run/generation_run.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/report/scoring.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::BlockRelation;

// Two classes and a group of one of them, four teachers, lessons of one to three blocks (some
// kept on other days), and each person rule once hard and once soft, with the slot rules, the
// activities kept apart, a teacher meeting a class twice and the early one-hour blocks.
model::Institution every_rule_school() {
  SchoolBuilder school;
  school.grid(5, 7, {3}).set("c1").set("c2").set("g1", model::StudentSetLevel::Group, {"c1"});
  school.activity(lesson("fr", {"T1"}, {"c1"}, {block(1), block(2, BlockRelation::DifferentDay)}))
      .activity(lesson("ma", {"T2"}, {"c1"},
                       {block(1), block(1, BlockRelation::DifferentDay),
                        block(1, BlockRelation::DifferentDay)}))
      .activity(lesson("an", {"T1"}, {"c2"}, {block(1), block(1)}))
      .activity(lesson("hg", {"T3"}, {"c2"}, {block(2), block(1, BlockRelation::AdjacentSameDay)}))
      .activity(lesson("sv", {"T2", "T4"}, {"c1", "c2"}, {block(1)}))
      .activity(lesson("ep", {"T4"}, {"g1"}, {block(2)}))
      .activity(lesson("pc", {"T3"}, {"c1"}, {block(1), block(1)}))
      .activity(lesson("ar", {"T1"}, {"c1"}));
  for (const bool hard : {true, false}) {
    school.rule(model::MaxActivitiesPerDayTeacher{"T1", 2}, hard)
        .rule(model::MaxActivitiesPerDayStudentSet{"c1", 3}, hard)
        .rule(model::MinGapsBetweenActivitiesTeacher{"T2", 1}, hard)
        .rule(model::MaxHolesPerDayTeacher{"T3", 0}, hard)
        .rule(model::MaxHolesPerDayStudentSet{"c2", 0}, hard)
        .rule(model::TeacherMaxDaysPerWeek{"T1", 2}, hard)
        .rule(model::StudentSetMaxDaysPerWeek{"c2", 3}, hard)
        .rule(model::MinActivitiesPerDayTeacher{"T3", 3}, hard)
        .rule(model::MinActivitiesPerDayStudentSet{"c1", 2}, hard)
        .rule(model::MaxConsecutiveHoursTeacher{"T1", 1}, hard)
        .rule(model::MaxConsecutiveHoursStudentSet{"c2", 2}, hard)
        .rule(model::TeacherConsecutiveDays{"T2", 2}, hard);
  }
  school.rule(model::TeacherAvoidSlots{"T1", {{0, 0}, {1, 1}, {2, 2}}}, false)
      .rule(model::StudentSetAvoidSlots{"c1", {{4, 5}, {4, 6}}}, false)
      .rule(model::TeacherSubjectAvoidSlots{"T2", "maths", {{0, 1}, {3, 0}}}, false)
      .rule(model::TeacherStudentSetAvoidSlots{"T3", "c2", {{1, 0}, {1, 1}, {1, 1}}}, false)
      .rule(model::ActivitiesNotSameDay{"fr", "ma"}, false)
      .rule(model::ActivitiesNotSameDay{"an", "absent"}, false)
      .rule(model::TeacherSameClassOncePerDay{}, false)
      .rule(model::OneHourBlocksFromPeriod{2}, false)
      .rule(model::AllTeachersMaxHolesPerDay{1}, false);
  return school.build();
}

struct LedgerCase {
  const char* name;
  model::Institution (*project)();
};

class PenaltyLedgerTest : public ::testing::TestWithParam<LedgerCase> {};

// Random weeks (clashes and all: the ledger measures, it does not judge) and random moves of one
// to three sessions; each move is measured, then taken back or kept at random.
TEST_P(PenaltyLedgerTest, FollowsTheReportThroughEveryMove) {
  const model::Institution project = GetParam().project();
  const std::vector<Occurrence> occurrences = expand_occurrences(project.activities);
  const SchedulingModel model = build_scheduling_model(project);
  const std::uint64_t days = project.time_grid.days.size();
  const std::uint64_t periods = project.time_grid.periods.size();
  const PenaltyRules rules(project, occurrences, days);
  const auto report_total = [&](const std::vector<Placement>& week) {
    const auto timetable = to_placed_activities(week, occurrences, project, model);
    return static_cast<std::int64_t>(
        model::soft_violation_total(penalty_totals(project, occurrences, week, timetable)));
  };
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    GenerationRandom random(seed);
    std::vector<Placement> week;
    for (std::size_t index = 0; index < occurrences.size(); ++index) {
      if (random.below(8) == 0) continue;  // a session left out counts nothing
      week.push_back({random.below(days), random.below(periods), index, kNone});
    }
    PenaltyLedger ledger(rules, week);
    ASSERT_EQ(ledger.total(), report_total(week));
    for (int move = 0; move < 200; ++move) {
      std::vector<Placement> to;
      std::vector<std::size_t> positions;
      const std::uint64_t movers = 1 + random.below(3);
      for (std::uint64_t mover = 0; mover < movers; ++mover) {
        const std::size_t position = random.below(week.size());
        if (std::find(positions.begin(), positions.end(), position) != positions.end()) continue;
        positions.push_back(position);
        to.push_back({random.below(days), random.below(periods), week[position].occurrence_index,
                      kNone});
      }
      const std::int64_t before = ledger.total();
      const PenaltyLedger::Change change = ledger.move(to);
      std::vector<Placement> moved = week;
      for (std::size_t i = 0; i < to.size(); ++i) moved[positions[i]] = to[i];
      ASSERT_EQ(before + change.total, report_total(moved)) << "move " << move;
      if (random.below(2) == 0) {
        ledger.undo();
        ASSERT_EQ(ledger.total(), before);
      } else {
        ledger.keep();
        week = std::move(moved);
        ASSERT_EQ(ledger.total(), report_total(week));
      }
    }
    ledger.recount();
    EXPECT_EQ(ledger.total(), report_total(week));
  }
}

INSTANTIATE_TEST_SUITE_P(Schools, PenaltyLedgerTest,
                         ::testing::Values(LedgerCase{"fixture", fixture_project},
                                           LedgerCase{"every_rule", every_rule_school}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorne::scheduler::testing
