/*
 * Checks the French sentences that describe broken hard rules in a timetable. The cases share one
 * small school, attach rules to it, list where some blocks sit, and compare the whole list of
 * texts, so order and repeats count as much as wording. The timetable is passed as plain data and
 * is not tested for feasibility here, which lets a case break a rule at will. The table runs each
 * rule as hard and then as soft; the last test combines several.
 */
#include "scheduler/report/report_hard_violations.hpp"

#include <gtest/gtest.h>

#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::PlacedActivity;
using Texts = std::vector<std::string>;

// Day and period count from zero: at("one", 1, 2, 0) puts the second block of "one" on Mercredi,
// first period. The length is not given here; it comes from the activity's block with that index.
PlacedActivity at(const char* activity, std::uint64_t block, std::uint64_t day,
                  std::uint64_t period) {
  return {.activity_id = activity, .block_index = block, .start = {day, period}};
}

// Six named days of six periods, period 2 a break. M. Diop teaches maths to 6e A (and its
// group), and physics; "ghost-teacher" names no teacher record.
model::Institution school(std::vector<std::pair<model::ConstraintKind, bool>> rules) {
  SchoolBuilder builder;
  // The five single periods of "one" can spread over five days. "three" needs three periods in a
  // row, so its cases start it at period 3: any earlier start would cover the break.
  builder.grid(6, 6, {2})
      .teacher("t1")
      .set("c1")
      .set("g1", model::StudentSetLevel::Group, {"c1"})
      .activity(lesson("one", {"t1"}, {"c1"}, {block(1), block(1), block(1), block(1), block(1)}))
      .activity(lesson("two", {"t1"}, {"c1"}, {block(2)}))
      .activity(lesson("three", {"t1"}, {"c1"}, {block(3)}))
      .activity(lesson("grp", {"t1"}, {"g1"}, {block(1)}))
      .activity(lesson("stranger", {"ghost-teacher"}, {"c1"}));
  for (auto& [rule, hard] : rules) builder.rule(rule, hard);
  auto project = builder.build();
  project.time_grid.days = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
  // Records are reached by position, so these lines depend on the order of the builder calls
  // above. Names differ from ids, so a text that printed an id would fail.
  project.teachers[0].name = "M. Diop";
  project.student_sets[0].name = "6e A";
  project.student_sets[1].name = "6e A groupe 1";
  project.subjects = {{.id = "maths", .name = "Maths"}, {.id = "pc", .name = "PC"}};
  // Only "two" is physics, which gives the teacher-and-subject rule a lesson to leave alone: both
  // lessons sit on the avoided slot, and only the maths one is reported.
  project.activities[1].subject_id = "pc";
  return project;
}

Texts texts_of(const model::Institution& project, const std::vector<PlacedActivity>& timetable) {
  // There are six day names, so day index 6 has none and is written as "le jour 7", counting from
  // one.
  return hard_violation_texts(project, timetable, project.time_grid.days);
}

TEST(HardViolationTexts, WritesOneSentencePerBreach) {
  using namespace model;
  // Wanted twice by one case: a two-period block at period 3 covers 3 and 4, both avoided, and
  // each covered period gives a text.
  const std::string avoided = "M. Diop : placé sur un créneau à éviter le Lundi";
  // Two timetables break the limit of 4: days 0 and 2 leave a gap, and days 0 to 4 make a run of
  // five.
  const std::string not_successive =
      "M. Diop : jours de présence non successifs (au plus 4 jours qui se suivent demandés)";
  // Holes are counted between a day's first and last lesson, without the break. Lessons at 0 and 4
  // leave 1 and 3, so 2 holes; lessons at 0 and 3 leave only 1. A group's lesson does not count
  // for its class: with c1 at 0 and 3 and g1 at 1, period 1 is still a hole.
  const struct {
    const char* name;
    ConstraintKind rule;
    std::vector<PlacedActivity> timetable;
    // Two days off in a six-day week allow 4 days, so five days taught give a text. A minimum
    // applies only to days with a lesson, so an empty week gives none.
    Texts want;
  } kCases[] = {
      {"empty timetable, hard minimum", MinActivitiesPerDayTeacher{"t1", 2}, {}, {}},
      {"daily maximum is charged only",
       MaxActivitiesPerDayTeacher{"t1", 0},
       {at("three", 0, 0, 3)},
       {}},
      {"single-period rule is charged only", OneHourBlocksFromPeriod{5}, {at("one", 0, 0, 0)}, {}},
      {"minimum on the day taught only",
       MinActivitiesPerDayTeacher{"t1", 2},
       {at("one", 0, 0, 0)},
       {"M. Diop : seulement 1h le Lundi (minimum 2h si présent)"}},
      {"class minimum",
       MinActivitiesPerDayStudentSet{"c1", 2},
       {at("one", 0, 1, 0)},
       {"6e A : seulement 1h le Mardi (minimum 2h si présent)"}},
      {"a break is no hole",
       MaxHolesPerDayTeacher{"t1", 1},
       {at("one", 0, 0, 0), at("one", 1, 0, 3)},
       {}},
      {"two holes",
       MaxHolesPerDayTeacher{"t1", 1},
       {at("one", 0, 0, 0), at("one", 1, 0, 4)},
       {"M. Diop : 2 trou(s) le Lundi (max 1 autorisé(s))"}},
      {"class holes ignore the group",
       MaxHolesPerDayStudentSet{"c1", 0},
       {at("one", 0, 0, 0), at("grp", 0, 0, 4)},
       {}},
      {"a group's lesson fills no class hole",
       MaxHolesPerDayStudentSet{"c1", 0},
       {at("one", 0, 0, 0), at("grp", 0, 0, 1), at("one", 1, 0, 3)},
       {"6e A : 1 trou(s) le Lundi (max 0 autorisé(s))"}},
      {"short gap",
       MinGapsBetweenActivitiesTeacher{"t1", 1},
       {at("one", 0, 3, 0), at("one", 1, 3, 1)},
       {"M. Diop : écart insuffisant entre deux cours le Jeudi (minimum 1 créneau(x) requis)"}},
      {"long run",
       MaxConsecutiveHoursStudentSet{"c1", 2},
       {at("three", 0, 0, 3)},
       {"6e A : 3h d'affilée sans pause le Lundi (max 2h autorisé(s))"}},
      {"teacher run",
       MaxConsecutiveHoursTeacher{"t1", 2},
       {at("three", 0, 0, 3)},
       {"M. Diop : 3h d'affilée sans pause le Lundi (max 2h autorisé(s))"}},
      {"teacher days",
       TeacherMaxDaysPerWeek{"t1", 1},
       {at("one", 0, 0, 0), at("one", 1, 2, 0)},
       {"M. Diop : présent 2 jours dans la semaine (max 1 autorisé(s))"}},
      {"class days",
       StudentSetMaxDaysPerWeek{"c1", 1},
       {at("one", 0, 0, 0), at("one", 1, 2, 0)},
       {"6e A : cours 2 jours dans la semaine (max 1 autorisé(s))"}},
      {"every teacher's days off",
       AllTeachersMinDaysOff{2},
       {at("one", 0, 0, 0), at("one", 1, 1, 0), at("one", 2, 2, 0), at("one", 3, 3, 0),
        at("one", 4, 4, 0)},
       {"M. Diop : présent 5 jours dans la semaine (max 4 autorisé(s))"}},
      {"two avoided periods, two equal texts",
       TeacherAvoidSlots{"t1", {{0, 3}, {0, 4}}},
       {at("two", 0, 0, 3)},
       {avoided, avoided}},
      {"class avoided slot",
       StudentSetAvoidSlots{"c1", {{1, 0}}},
       {at("one", 0, 1, 0)},
       {"6e A : placée sur un créneau à éviter le Mardi"}},
      {"every class avoids",
       AllClassesAvoidSlots{{{1, 0}}},
       {at("one", 0, 1, 0)},
       {"6e A : placée sur un créneau à éviter le Mardi"}},
      {"teacher and subject",
       TeacherSubjectAvoidSlots{"t1", "maths", {{0, 0}}},
       {at("one", 0, 0, 0), at("two", 0, 0, 0)},
       {"M. Diop : Maths placé sur un créneau à éviter le Lundi"}},
      {"teacher and class",
       TeacherStudentSetAvoidSlots{"t1", "c1", {{0, 0}}},
       {at("one", 0, 0, 0), at("grp", 0, 0, 0)},
       {"M. Diop avec 6e A : placé sur un créneau à éviter le Lundi"}},
      {"two common days",
       ActivitiesNotSameDay{"one", "two"},
       {at("one", 0, 0, 0), at("one", 1, 2, 0), at("two", 0, 2, 3), at("two", 0, 0, 3)},
       {"Maths et PC sont toutes les deux le Lundi (devraient être sur des jours différents)",
        "Maths et PC sont toutes les deux le Mercredi (devraient être sur des jours différents)"}},
      {"one activity named twice",
       ActivitiesNotSameDay{"one", "one"},
       {at("one", 0, 1, 0)},
       {"Maths et Maths sont toutes les deux le Mardi (devraient être sur des jours différents)"}},
      {"unknown activity",
       ActivitiesNotSameDay{"gone", "one"},
       {at("gone", 0, 1, 0), at("one", 0, 1, 0)},
       {"? et Maths sont toutes les deux le Mardi (devraient être sur des jours différents)"}},
      {"days apart",
       TeacherConsecutiveDays{"t1", 4},
       {at("one", 0, 0, 0), at("one", 1, 2, 0)},
       {not_successive}},
      {"too many days in a row",
       TeacherConsecutiveDays{"t1", 4},
       {at("one", 0, 0, 0), at("one", 1, 1, 0), at("one", 2, 2, 0), at("one", 3, 3, 0),
        at("one", 4, 4, 0)},
       {not_successive}},
      {"three days in a row allowed",
       TeacherConsecutiveDays{"t1", 3},
       {at("one", 0, 1, 0), at("one", 1, 2, 0), at("one", 2, 3, 0)},
       {}},
      {"no day in a row allowed",
       TeacherConsecutiveDays{"t1", 0},
       {at("one", 0, 1, 0)},
       {"M. Diop : jours de présence non successifs (au plus 0 jours qui se suivent demandés)"}},
      {"day beyond the names",
       MinActivitiesPerDayTeacher{"t1", 2},
       {at("one", 0, 6, 0)},
       {"M. Diop : seulement 1h le jour 7 (minimum 2h si présent)"}},
      {"teacher without a record",
       MinActivitiesPerDayTeacher{"ghost-teacher", 2},
       {at("stranger", 0, 0, 0)},
       {"? : seulement 1h le Lundi (minimum 2h si présent)"}},
      {"same class twice",
       TeacherSameClassOncePerDay{},
       {at("one", 0, 0, 0), at("two", 0, 0, 3)},
       {"1 fois un enseignant retrouve la même classe deux fois dans la journée"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(texts_of(school({{c.rule, true}}), c.timetable), c.want);
    EXPECT_EQ(texts_of(school({{c.rule, false}}), c.timetable), Texts{}) << "a soft rule";
  }
}

TEST(HardViolationTexts, FollowsTheOrderOfTheRules) {
  // Lundi holds one period of "one" and two of "two", which just meets the minimum of 3 but brings
  // teacher and class together twice. Mardi holds one period and falls short.
  const auto project = school({{model::TeacherSameClassOncePerDay{}, true},
                               {model::MinActivitiesPerDayTeacher{"t1", 3}, true},
                               {model::TeacherSameClassOncePerDay{}, true}});
  const std::string twice =
      "1 fois un enseignant retrouve la même classe deux fois dans la journée";
  // The rule added twice reports twice, each time at its own place, so sorting the texts or
  // dropping equal ones would fail here.
  EXPECT_EQ(texts_of(project, {at("one", 0, 0, 0), at("two", 0, 0, 3), at("one", 1, 1, 0)}),
            (Texts{twice, "M. Diop : seulement 1h le Mardi (minimum 3h si présent)", twice}));
}

}  // namespace
}  // namespace vorne::scheduler::testing
