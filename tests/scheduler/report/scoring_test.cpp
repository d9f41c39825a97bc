/*
 * Feeds small hand-made timetables through the penalty scoring and checks the four counters it
 * returns. The central test adds one rule per table row to a freshly built school and compares the
 * totals; the later tests cover block relations, repeated rules, the upper limit of a counter and
 * the figures written into a result. The helper score() derives the occurrence and placement lists
 * from the same list of placed activities that it passes on, so a test states its timetable once.
 */
#include "scheduler/report/scoring.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::BlockRelation;
using model::ConstraintKind;
using model::PlacedActivity;

// Blocks, days and periods count from zero, so at("one", 2, 0, 4) is the third block of "one" on
// the first day at the fifth period.
PlacedActivity at(const char* activity, std::uint64_t block, std::uint64_t day,
                  std::uint64_t period) {
  return {.activity_id = activity, .block_index = block, .start = {day, period}};
}

// Six days of six periods, period 2 a break; teacher t1 teaches c1, t2 teaches c2.
SchoolBuilder school() {
  SchoolBuilder builder;
  // Rows pick activities by length: "one" has three single periods, "two" and "two-b" last two,
  // "three" lasts three. "two-b" gives t1 a lesson with c2, which the teacher-and-class row needs
  // to tell the pair from the teacher alone. "week" is the activity whose later blocks ask for a
  // different day.
  builder.grid(6, 6, {2})
      .teacher("t1")
      .teacher("t2")
      .set("c1")
      .set("c2")
      .set("g1", model::StudentSetLevel::Group, {"c1"})
      .activity(lesson("one", {"t1"}, {"c1"}, {block(1), block(1), block(1)}))
      .activity(lesson("two", {"t1"}, {"c1"}, {block(2)}))
      .activity(lesson("two-b", {"t1"}, {"c2"}, {block(2)}))
      .activity(lesson("three", {"t1"}, {"c1"}, {block(3)}))
      .activity(lesson("other", {"t2"}, {"c2"}))
      .activity(lesson("grp", {"t1"}, {"g1"}))
      .activity(lesson("week", {"t2"}, {"c2"},
                       {block(1), block(1, BlockRelation::DifferentDay),
                        block(1, BlockRelation::DifferentDay)}));
  return builder;
}

// The run's lists matching a timetable: each session is the Occurrence of its activity and block.
PenaltyTotals score(const model::Institution& project,
                    const std::vector<PlacedActivity>& timetable) {
  // A placement refers to its session by position in this list, so the same list must go to
  // penalty_totals along with the placements.
  const auto occurrences = expand_occurrences(project.activities);
  std::vector<Placement> placements;
  for (const auto& placed : timetable) {
    for (std::size_t index = 0; index < occurrences.size(); ++index) {
      const auto& activity = project.activities[occurrences[index].activity_index];
      // An id the project does not know, such as "ghost", matches nothing here and yields no
      // placement. It still reaches penalty_totals through the timetable, which is how the
      // "unknown activity included" row can expect a charge.
      if (activity.id == placed.activity_id &&
          occurrences[index].block_index == placed.block_index) {
        placements.push_back({placed.start.day, placed.start.period, index, kNone});
      }
    }
  }
  return penalty_totals(project, occurrences, placements, timetable);
}

// Counters default to zero, so a row names just those that should move and the comparison still
// catches a charge landing in the wrong one.
struct Expected {
  std::uint32_t teachers = 0, classes = 0, gaps = 0, preferences = 0;
};

void expect_totals(const PenaltyTotals& got, const Expected& want) {
  EXPECT_EQ(got.teachers, want.teachers);
  EXPECT_EQ(got.classes, want.classes);
  EXPECT_EQ(got.gaps, want.gaps);
  EXPECT_EQ(got.preferences, want.preferences);
}

// The excess is counted in the rule's own unit. For the hole rule with lessons at periods 0, 1 and
// 4, the periods between are 2 and 3; 2 is the break, so one hole remains. For the run rule with a
// limit of 1, two double lessons at 1 and 3 cover periods 1 to 4, a run of 4 and an excess of 3.
TEST(PenaltyTotals, ChargesEachRuleItsExcessTimesWeight) {
  using namespace model;
  const struct {
    const char* name;
    // A rule of this list may rightly cost nothing: TeacherNotAvailable is hard and broken in its
    // row, yet adds no penalty. Rules naming t9, who has no sessions, also stay at zero, even a
    // daily minimum.
    ConstraintKind rule;
    // A hard rule weighs 1000 per unit of excess and a soft one weighs 1. Three class days against
    // a hard limit of 2 therefore cost 1000, while three teacher days against a soft limit of 1
    // cost 2.
    bool hard;
    std::vector<PlacedActivity> timetable;
    // Avoided slots are charged per covered period: "two" at period 3 covers 3 and 4, both
    // avoided, so the hard rule gives 2000. With four days off demanded in a six-day week, t1
    // teaching on three days is one day short, which gives 1000.
    Expected want;
  } kCases[] = {
      {"empty timetable", MinActivitiesPerDayTeacher{"t1", 3}, true, {}, {}},
      {"breaks are not holes",
       MaxHolesPerDayTeacher{"t1", 0},
       false,
       {at("one", 0, 0, 0), at("one", 1, 0, 1), at("one", 2, 0, 4)},
       {.gaps = 1}},
      {"class holes",
       MaxHolesPerDayStudentSet{"c1", 0},
       false,
       {at("one", 0, 0, 0), at("one", 2, 0, 5)},
       {.gaps = 3}},
      {"class rule does not see its group",
       MaxActivitiesPerDayStudentSet{"c1", 0},
       true,
       {at("grp", 0, 0, 0)},
       {}},
      {"touching intervals make one run",
       MaxConsecutiveHoursTeacher{"t1", 1},
       false,
       {at("two", 0, 0, 1), at("two-b", 0, 0, 3)},
       {.teachers = 3}},
      {"a free period ends a run",
       MaxConsecutiveHoursTeacher{"t1", 1},
       false,
       {at("two", 0, 0, 1), at("one", 0, 0, 4)},
       {.teachers = 1}},
      {"class run",
       MaxConsecutiveHoursStudentSet{"c1", 2},
       false,
       {at("three", 0, 0, 3)},
       {.classes = 1}},
      {"back-to-back lessons lack a gap",
       MinGapsBetweenActivitiesTeacher{"t1", 1},
       false,
       {at("one", 0, 0, 0), at("one", 1, 0, 1)},
       {.teachers = 1}},
      {"a break is not a gap",
       MinGapsBetweenActivitiesTeacher{"t1", 1},
       false,
       {at("one", 0, 0, 1), at("one", 1, 0, 3)},
       {.teachers = 1}},
      {"one free period is a gap",
       MinGapsBetweenActivitiesTeacher{"t1", 1},
       false,
       {at("one", 0, 0, 3), at("one", 1, 0, 5)},
       {}},
      {"periods, not sessions, per day",
       MaxActivitiesPerDayTeacher{"t1", 2},
       false,
       {at("three", 0, 0, 3)},
       {.teachers = 1}},
      {"minimum only on days taught",
       MinActivitiesPerDayTeacher{"t1", 3},
       false,
       {at("one", 0, 0, 0)},
       {.teachers = 2}},
      {"class minimum",
       MinActivitiesPerDayStudentSet{"c1", 2},
       false,
       {at("one", 0, 0, 0), at("one", 1, 1, 0)},
       {.classes = 2}},
      {"minimum of a teacher without sessions",
       MinActivitiesPerDayTeacher{"t9", 3},
       true,
       {at("one", 0, 0, 0)},
       {}},
      {"days per week",
       TeacherMaxDaysPerWeek{"t1", 1},
       false,
       {at("one", 0, 0, 0), at("one", 1, 1, 0), at("one", 2, 3, 0)},
       {.teachers = 2}},
      {"class days per week",
       StudentSetMaxDaysPerWeek{"c1", 2},
       true,
       {at("one", 0, 0, 0), at("one", 1, 1, 0), at("one", 2, 3, 0)},
       {.classes = 1000}},
      {"consecutive days with a hole",
       TeacherConsecutiveDays{"t1", 2},
       false,
       {at("one", 0, 0, 0), at("one", 1, 2, 0)},
       {.teachers = 2}},
      {"consecutive days of zero",
       TeacherConsecutiveDays{"t1", 0},
       false,
       {at("one", 0, 1, 0)},
       {.teachers = 1}},
      {"consecutive days without sessions",
       TeacherConsecutiveDays{"t9", 0},
       true,
       {at("one", 0, 1, 0)},
       {}},
      {"each avoided covered period",
       TeacherAvoidSlots{"t1", {{0, 3}, {0, 4}}},
       true,
       {at("two", 0, 0, 3), at("other", 0, 0, 3)},
       {.preferences = 2000}},
      {"class avoided slot",
       StudentSetAvoidSlots{"c2", {{0, 3}}},
       false,
       {at("two", 0, 0, 3), at("other", 0, 0, 3)},
       {.preferences = 1}},
      {"teacher and subject",
       TeacherSubjectAvoidSlots{"t1", "pc", {{0, 0}}},
       false,
       {at("one", 0, 0, 0)},
       {}},
      {"teacher and class",
       TeacherStudentSetAvoidSlots{"t1", "c2", {{0, 3}}},
       false,
       {at("two", 0, 0, 3), at("two-b", 0, 0, 3)},
       {.preferences = 1}},
      {"same day, unknown activity included",
       ActivitiesNotSameDay{"ghost", "one"},
       false,
       {at("ghost", 0, 0, 0), at("ghost", 0, 1, 0), at("one", 0, 1, 3)},
       {.preferences = 1}},
      {"same activity twice a day",
       TeacherSameClassOncePerDay{},
       false,
       {at("one", 0, 0, 0), at("one", 1, 0, 3)},
       {}},
      {"two activities with one class a day",
       TeacherSameClassOncePerDay{},
       false,
       {at("one", 0, 0, 0), at("two", 0, 0, 3)},
       {.teachers = 1}},
      {"single periods too early",
       OneHourBlocksFromPeriod{3},
       false,
       {at("one", 0, 0, 0), at("two", 0, 1, 0), at("one", 1, 1, 3), at("one", 2, 1, 7)},
       {.preferences = 1}},
      {"forbidden slots are not scored",
       TeacherNotAvailable{"t1", {{0, 0}}},
       true,
       {at("one", 0, 0, 0)},
       {}},
      {"days off for every teacher",
       AllTeachersMinDaysOff{4},
       true,
       {at("one", 0, 0, 0), at("one", 1, 1, 0), at("one", 2, 3, 0)},
       {.teachers = 1000}},
      {"holes of every class",
       AllClassesMaxHolesPerDay{0},
       false,
       {at("one", 0, 0, 0), at("one", 2, 0, 5), at("other", 0, 0, 0)},
       {.gaps = 3}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The school is built anew for every row, so no rule from an earlier row can add to the
    // totals.
    expect_totals(score(school().rule(c.rule, c.hard).build(), c.timetable), c.want);
  }
}

// No rule is added here: the charge comes from the DifferentDay relation of the blocks themselves.
// Days 0, 1, 2 hold two neighbouring pairs and cost 2; days 0, 2, 4 hold none.
TEST(PenaltyTotals, CountsNeighbouringDaysOfBlocksMeantApart) {
  const auto project = school().build();
  expect_totals(score(project, {at("week", 0, 0, 0), at("week", 1, 1, 0), at("week", 2, 2, 0)}),
                {.preferences = 2});
  expect_totals(score(project, {at("week", 0, 0, 0), at("week", 1, 2, 0), at("week", 2, 4, 0)}),
                {});
}

// Listing a rule twice charges it twice. Teacher t1 meets c1 in two activities on day 0, so the
// two soft copies give 2; the three periods taught exceed the hard limit of 2 by one and give
// 1000, hence 1002.
TEST(PenaltyTotals, ScoresEveryListedConstraintOnItsOwn) {
  const std::vector<PlacedActivity> timetable{at("one", 0, 0, 0), at("two", 0, 0, 3)};
  const auto project = school()
                           .rule(model::TeacherSameClassOncePerDay{}, false)
                           .rule(model::TeacherSameClassOncePerDay{}, false)
                           .rule(model::MaxActivitiesPerDayTeacher{"t1", 2}, true)
                           .build();
  expect_totals(score(project, timetable), {.teachers = 1002});
}

// A wrapped counter would rank a hopeless timetable as a good one.
TEST(PenaltyTotals, HoldsAHugeExcessAtTheLargestCounter) {
  const auto project = school().rule(model::TeacherConsecutiveDays{"t1", 0}, true).build();
  // The distance between the days, at weight 1000, reaches about 10,000,000,000, beyond the
  // 4,294,967,295 a 32-bit counter can hold. The total must stop at that maximum.
  const auto totals = score(project, {at("one", 0, 0, 0), at("one", 1, 10'000'000, 0)});
  EXPECT_EQ(totals.teachers, std::numeric_limits<std::uint32_t>::max());
}

TEST(PenaltyTotals, GivesTheResultFiguresTheirDigits) {
  const auto project = school().rule(model::MaxActivitiesPerDayTeacher{"t1", 2}, true).build();
  model::GenerationResult result;
  result.placements = {at("three", 0, 0, 3)};
  // One placement against the 3 passed here gives a score of one third. The lesson's three periods
  // break the hard limit of 2 by one, so the penalty is 1000, and it appears in soft_violations
  // although the rule is hard.
  model::set_report_figures(result, 3, score(project, result.placements), false);
  EXPECT_EQ(result.soft_violations, 1000u);
  // The comparison is exact, so the expected value is written as a quotient times 100; another
  // order of operations could round differently.
  EXPECT_EQ(result.score, (1.0 / 3.0) * 100.0);
  EXPECT_EQ(result.quality_breakdown, (model::QualityBreakdown{0.0, 100.0, 100.0, 100.0}));
}

TEST(CountSameClassTwice, CountsDistinctActivitiesPerTeacherDayAndClass) {
  const auto project = school().build();
  EXPECT_EQ(count_same_class_twice(project.activities, {}), 0u);
  // On day 0, t1 has "one", "two" and "three" with c1: three distinct activities, two more than
  // one. The second block of "one" adds nothing, "two" is alone on day 1, and the unknown "ghost"
  // is ignored.
  EXPECT_EQ(count_same_class_twice(project.activities,
                                   {at("one", 0, 0, 0), at("two", 0, 0, 3), at("three", 0, 0, 0),
                                    at("one", 1, 0, 5), at("two", 0, 1, 0), at("ghost", 0, 0, 0)}),
            2u);
}

TEST(CountInSet, CountsCommonDays) {
  EXPECT_EQ(count_in_set({0, 2, 4}, {2, 4, 5, 6}), 2u);
  EXPECT_EQ(count_in_set({}, {1}), 0u);
}

}  // namespace
}  // namespace vorne::scheduler::testing
