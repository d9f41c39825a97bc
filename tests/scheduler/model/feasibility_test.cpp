/*
 * Tests can_place with tables of cases on one small fixed school. For each case run builds the
 * school with the case's rules, places the earlier blocks without asking whether they are allowed,
 * and then asks a single question whose answer check compares with the table. A model is built
 * anew for every case, so no occupancy passes from one to the next. Rules are hard unless the case
 * is marked soft.
 */
#include "scheduler/model/feasibility.hpp"

#include <gtest/gtest.h>

#include "model_probe.hpp"
#include "scheduler/model/placement.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::BlockRelation;
using model::StudentSetLevel;

// One block to place or to ask about. A null room or group is passed to the model as kNone, and
// the group is not filled in from the activity, so a case has to name it for sharing to apply.
struct Block {
  const char* activity;
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  std::uint32_t duration = 1;
  const char* room = nullptr;
  const char* group = nullptr;
};

// The blocks in placed go in first, in order, and query is the one judged. The last two fields
// have defaults so that a case can leave them out; a soft case without breaks still has to write
// empty braces for them. The soft flag covers all rules of the case.
struct Case {
  const char* name;
  std::vector<model::ConstraintKind> rules;
  std::vector<Block> placed;
  Block query;
  bool allowed;
  std::vector<std::uint64_t> breaks = {};
  bool soft = false;
};

// T1 teaches C1 in "a" and C2 in "b"; option groups O and P reach the classes through G and G2.
model::Institution school(const Case& c) {
  SchoolBuilder builder;
  // The week has 5 days of 8 periods, numbered from 0. The two groups overlap in C2, which lets
  // the cases ask whether two group lessons may use one class at the same time.
  builder.grid(5, 8, c.breaks)
      .set("C1")
      .set("C2")
      .set("C3")
      .set("G", StudentSetLevel::Group, {"C1", "C2"})
      .set("G2", StudentSetLevel::Group, {"C2", "C3"})
      .room("R");
  const auto grouped = [](model::Activity activity, const char* group) {
    activity.option_group_id = group;
    return activity;
  };
  // The pairs are chosen so that a case can isolate one clash: a and b share only the teacher, a
  // and c only the class, a and d neither. The activity e repeats the teacher and class of a under
  // another id. The two x3 activities differ only in whether their last block is Free.
  builder.activity(lesson("a", {"T1"}, {"C1"}))
      .activity(lesson("b", {"T1"}, {"C2"}))
      .activity(lesson("c", {"T2"}, {"C1"}))
      .activity(lesson("d", {"T2"}, {"C3"}))
      .activity(lesson("e", {"T1"}, {"C1"}))
      .activity(grouped(lesson("grp", {"T3"}, {"G"}), "O"))
      .activity(grouped(lesson("grp2", {"T4"}, {"G2"}), "O"))
      .activity(grouped(lesson("grp-p", {"T5"}, {"G2"}), "P"))
      .activity(grouped(lesson("grp-t3", {"T3"}, {"G2"}), "O"))
      .activity(lesson("t1-grp", {"T1"}, {"G"}))
      .activity(lesson("nog", {"T6"}, {"C2"}))
      .activity(lesson(
          "x3", {"T7"}, {"C3"},
          {block(1), block(1, BlockRelation::DifferentDay), block(1, BlockRelation::DifferentDay)}))
      .activity(
          lesson("x3free", {"T7"}, {"C3"},
                 {block(1), block(1, BlockRelation::DifferentDay), block(1, BlockRelation::Free)}));
  for (const auto& rule : c.rules) builder.rule(rule, !c.soft);
  return builder.build();
}

// Returns the first activity with this id. An unknown id marks the test as failed but does not
// stop it, so the case goes on with activity 0 and its answer then means nothing.
std::size_t position(const model::Institution& project, const char* id) {
  for (std::size_t i = 0; i < project.activities.size(); ++i) {
    if (project.activities[i].id == id) return i;
  }
  ADD_FAILURE() << "no activity " << id;
  return 0;
}

bool run(const Case& c) {
  const auto project = school(c);
  auto model = build_scheduling_model(project);
  const auto room_of = [&](const Block& b) { return b.room ? room(model, b.room) : kNone; };
  const auto group_of = [&](const Block& b) { return b.group ? group(model, b.group) : kNone; };
  // These blocks are not checked, so a case must itself choose a setup that makes sense. Their
  // positions in the project also serve as activity indices in the model.
  for (const Block& b : c.placed) {
    place_occurrence(model, model.activity(position(project, b.activity)), b.duration, b.day,
                     b.period, room_of(b), group_of(b));
  }
  const Block& q = c.query;
  return can_place(model, model.activity(position(project, q.activity)), q.duration, q.day,
                   q.period, room_of(q), group_of(q));
}

// A wrong answer is reported with the name of its case, and the following cases still run.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c), c.allowed);
  }
}

TEST(CanPlace, RefusesBlocksOutsideTheGrid) {
  // Periods run from 0 to 7, so a double block at 6 ends at 8 and fits, while one at 7 would end
  // at 9. For the largest 64-bit period, adding 2 wraps round to 1, which a plain comparison of
  // the end with the day length would accept.
  check({
      {"ends exactly at the end of the day", {}, {}, {"a", 0, 6, 2}, true},
      {"runs past the last period", {}, {}, {"a", 0, 7, 2}, false},
      {"day equal to the number of days", {}, {}, {"a", 5, 0}, false},
      {"covers a break", {}, {}, {"a", 0, 1, 2}, false, {2}},
      {"overflowing period", {}, {}, {"a", 0, ~std::uint64_t{0}, 2}, false},
      {"a block of no period", {}, {}, {"a", 0, 0, 0}, false},
  });
}

// The lessons grp and grp2 have different teachers but both reach C2 through their groups. They
// may run together only if both carry the same option group.
TEST(CanPlace, SharesStudentSetsOnlyWithinOneOptionGroup) {
  // What counts is the group passed when the block is placed, not the one stored in the activity:
  // grp belongs to O in the school, yet placed without a group it blocks grp2. Sharing covers
  // students only, so grp-t3 is refused because T3 already teaches grp in that period.
  check({
      {"same group shares the member class",
       {},
       {{"grp", 0, 0, 1, nullptr, "O"}},
       {"grp2", 0, 0, 1, nullptr, "O"},
       true},
      {"another group is refused",
       {},
       {{"grp", 0, 0, 1, nullptr, "O"}},
       {"grp-p", 0, 0, 1, nullptr, "P"},
       false},
      {"no group is refused", {}, {{"grp", 0, 0, 1, nullptr, "O"}}, {"nog", 0, 0}, false},
      {"occupant placed without a group",
       {},
       {{"grp", 0, 0}},
       {"grp2", 0, 0, 1, nullptr, "O"},
       false},
      {"teachers are never shared",
       {},
       {{"grp", 0, 0, 1, nullptr, "O"}},
       {"grp-t3", 0, 0, 1, nullptr, "O"},
       false},
      {"class busy in that slot", {}, {{"a", 0, 1}}, {"c", 0, 1}, false},
      {"teacher busy in that slot", {}, {{"a", 0, 1}}, {"b", 0, 1}, false},
      {"double period overlaps it", {}, {{"a", 0, 1}}, {"b", 0, 0, 2}, false},
      {"teacher free the next period", {}, {{"a", 0, 1}}, {"b", 0, 2}, true},
  });
}

TEST(CanPlace, ExaminesARoomOnlyWhenOneIsPassed) {
  // As a hard or a soft rule this closes the room, unlike the soft limits and soft avoided slots
  // elsewhere, which do not refuse.
  const model::RoomNotAvailable closed{"R", {{0, 1}}};
  // The lessons a and d have no teacher or class in common, so only the room can cause a refusal.
  // In the soft case the double block starts at the open period 0 but covers the closed period 1.
  check({
      {"busy room not passed", {}, {{"a", 0, 0, 1, "R"}}, {"d", 0, 0}, true},
      {"busy room passed", {}, {{"a", 0, 0, 1, "R"}}, {"d", 0, 0, 1, "R"}, false},
      {"unavailable room passed", {closed}, {}, {"d", 0, 1, 1, "R"}, false},
      {"unavailable room not passed", {closed}, {}, {"d", 0, 1}, true},
      {"soft unavailability refuses too", {closed}, {}, {"d", 0, 0, 2, "R"}, false, {}, true},
  });
}

// Daily limits count periods and not blocks: 3 taught and 2 more make 5, over a limit of 4. The
// consecutive-days rule looks at the span from the first to the last worked day, so days 0, 2 and
// 3 span 4 and break a limit of 3, while 0, 2 and 1 span 3. A limit of 0 days refuses even the
// first lesson.
TEST(CanPlace, AppliesTeacherLimits) {
  // A break ends a run, yet counts neither as a hole nor as a free period: with lessons at 1 and 3
  // and a break at 2 there is no hole, but a minimum gap of 1 is not met. The gap is checked on
  // both sides of the new block. When two rules of one kind limit the same teacher, the stricter
  // one holds in whichever order they come.
  check({
      {"soft unavailability refuses",
       {model::TeacherNotAvailable{"T1", {{0, 0}}}},
       {},
       {"a", 0, 0},
       false,
       {},
       true},
      {"soft holes never refuse",
       {model::MaxHolesPerDayTeacher{"T1", 0}},
       {{"a", 0, 1}},
       {"b", 0, 3},
       true,
       {},
       true},
      {"4 a day, 3 taught, 2 more",
       {model::MaxActivitiesPerDayTeacher{"T1", 4}},
       {{"a", 0, 0, 3}},
       {"b", 0, 4, 2},
       false},
      {"4 a day, 3 taught, 1 more",
       {model::MaxActivitiesPerDayTeacher{"T1", 4}},
       {{"a", 0, 0, 3}},
       {"b", 0, 4, 1},
       true},
      {"2 days a week, a third day",
       {model::TeacherMaxDaysPerWeek{"T1", 2}},
       {{"a", 0, 0}, {"a", 1, 0}},
       {"b", 2, 0},
       false},
      {"2 days a week, a worked day",
       {model::TeacherMaxDaysPerWeek{"T1", 2}},
       {{"a", 0, 0}, {"a", 1, 0}},
       {"b", 0, 3},
       true},
      {"0 days a week", {model::TeacherMaxDaysPerWeek{"T1", 0}}, {}, {"a", 3, 3}, false},
      {"3 consecutive days, days 0 and 2, then 3",
       {model::TeacherConsecutiveDays{"T1", 3}},
       {{"a", 0, 0}, {"a", 2, 0}},
       {"b", 3, 0},
       false},
      {"3 consecutive days, days 0 and 2, then 1",
       {model::TeacherConsecutiveDays{"T1", 3}},
       {{"a", 0, 0}, {"a", 2, 0}},
       {"b", 1, 0},
       true},
      {"0 consecutive days", {model::TeacherConsecutiveDays{"T1", 0}}, {}, {"a", 1, 0}, false},
      {"2 in a row, third period",
       {model::MaxConsecutiveHoursTeacher{"T1", 2}},
       {{"a", 0, 0}, {"a", 0, 1}},
       {"b", 0, 2},
       false},
      {"2 in a row, after a break",
       {model::MaxConsecutiveHoursTeacher{"T1", 2}},
       {{"a", 0, 0}, {"a", 0, 1}},
       {"b", 0, 3},
       true,
       {2}},
      {"gap 1, just before",
       {model::MinGapsBetweenActivitiesTeacher{"T1", 1}},
       {{"a", 0, 1}},
       {"b", 0, 0},
       false},
      {"gap 1, just after",
       {model::MinGapsBetweenActivitiesTeacher{"T1", 1}},
       {{"a", 0, 1}},
       {"b", 0, 2},
       false},
      {"gap 1, one free period",
       {model::MinGapsBetweenActivitiesTeacher{"T1", 1}},
       {{"a", 0, 1}},
       {"b", 0, 3},
       true},
      {"gap 1, only a break between",
       {model::MinGapsBetweenActivitiesTeacher{"T1", 1}},
       {{"a", 0, 1}},
       {"b", 0, 3},
       false,
       {2}},
      {"no holes, one hole",
       {model::MaxHolesPerDayTeacher{"T1", 0}},
       {{"a", 0, 1}},
       {"b", 0, 3},
       false},
      {"no holes, a break is no hole",
       {model::MaxHolesPerDayTeacher{"T1", 0}},
       {{"a", 0, 1}},
       {"b", 0, 3},
       true,
       {2}},
      {"two hole limits, the stricter first: it holds",
       {model::MaxHolesPerDayTeacher{"T1", 0}, model::MaxHolesPerDayTeacher{"T1", 5}},
       {{"a", 0, 1}},
       {"b", 0, 3},
       false},
      {"two daily limits, the stricter last: it holds",
       {model::MaxActivitiesPerDayTeacher{"T1", 6}, model::MaxActivitiesPerDayTeacher{"T1", 4}},
       {{"a", 0, 0, 3}},
       {"b", 0, 4, 2},
       false},
      {"two gap rules: the wider holds",
       {model::MinGapsBetweenActivitiesTeacher{"T1", 2},
        model::MinGapsBetweenActivitiesTeacher{"T1", 1}},
       {{"a", 0, 1}},
       {"b", 0, 3},
       false},
      {"avoided slot", {model::TeacherAvoidSlots{"T1", {{0, 4}}}}, {}, {"a", 0, 3, 2}, false},
      {"soft avoided slot",
       {model::TeacherAvoidSlots{"T1", {{0, 4}}}},
       {},
       {"a", 0, 3, 2},
       true,
       {},
       true},
  });
}

// A teacher's avoided slots with one subject or with one set the lesson names; soft ones only
// weigh on the penalty.
TEST(CanPlace, KeepsATeacherAwayFromSlotsAvoidedWithASubjectOrAClass) {
  // The cases depend on the subject that the lesson helper gives to a when the school sets none,
  // which has to be this one.
  const model::ConstraintKind with_maths = model::TeacherSubjectAvoidSlots{"T1", "maths", {{0, 0}}};
  const model::ConstraintKind with_c1 = model::TeacherStudentSetAvoidSlots{"T1", "C1", {{0, 0}}};
  // The rule needs the named teacher together with the named subject or set. Sets are compared as
  // the lesson lists them, without looking into groups: t1-grp teaches C1 through G and is still
  // allowed at the slot avoided with C1. A double block is refused if just one of its periods is
  // avoided.
  check({
      {"the subject at the avoided slot", {with_maths}, {}, {"a", 0, 0}, false},
      {"the subject at another slot", {with_maths}, {}, {"a", 0, 1}, true},
      {"another teacher of the subject", {with_maths}, {}, {"c", 0, 0}, true},
      {"another subject",
       {model::TeacherSubjectAvoidSlots{"T1", "physique", {{0, 0}}}},
       {},
       {"a", 0, 0},
       true},
      {"a two-period block over the avoided slot", {with_maths}, {}, {"a", 0, 0, 2}, false},
      {"the class at the avoided slot", {with_c1}, {}, {"a", 0, 0}, false},
      {"another class of the teacher", {with_c1}, {}, {"b", 0, 0}, true},
      {"a group holding the class is not the class", {with_c1}, {}, {"t1-grp", 0, 0}, true},
      {"a soft rule", {with_maths}, {}, {"a", 0, 0}, true, {}, true},
  });
}

TEST(CanPlace, AppliesActivityAndDayRules) {
  // Applies only to blocks of one period: at period 4 such a block is refused and at 5 it is
  // allowed, while a double block may start at 0.
  const model::OneHourBlocksFromPeriod late{5};
  // The same-day rule works both ways, whichever activity it names first. For blocks of one
  // activity, x3 may not return to a day it already uses because its later blocks are all
  // DifferentDay, whereas a single Free one among them lifts this for the whole activity.
  check({
      {"not the same day as a placed partner",
       {model::ActivitiesNotSameDay{"a", "b"}},
       {{"b", 1, 0}},
       {"a", 1, 4},
       false},
      {"the pair read the other way",
       {model::ActivitiesNotSameDay{"b", "a"}},
       {{"b", 1, 0}},
       {"a", 1, 4},
       false},
      {"the partner's other day",
       {model::ActivitiesNotSameDay{"a", "b"}},
       {{"b", 1, 0}},
       {"a", 2, 4},
       true},
      {"later blocks all on other days", {}, {{"x3", 0, 0}}, {"x3", 0, 4}, false},
      {"a Free later block lifts the rule", {}, {{"x3free", 0, 0}}, {"x3free", 0, 4}, true},
      {"one period before the late period", {late}, {}, {"a", 0, 4}, false},
      {"one period at the late period", {late}, {}, {"a", 0, 5}, true},
      {"two periods early", {late}, {}, {"a", 0, 0, 2}, true},
      {"subject avoided", {model::SubjectAvoidSlots{"maths", {{2, 2}}}}, {}, {"a", 2, 2}, false},
  });
}

TEST(CanPlace, MeetsAClassOnceADayPerTeacher) {
  const model::TeacherSameClassOncePerDay once;
  // The rule compares activities, so a second block of a on the same day passes and e, with the
  // same teacher and class, does not. Here groups are opened up, unlike in the avoided slots
  // above: t1-grp meets C1 as part of G and is refused.
  check({
      {"another activity with the class", {once}, {{"a", 0, 0}}, {"e", 0, 3}, false},
      {"a group containing the class", {once}, {{"a", 0, 0}}, {"t1-grp", 0, 3}, false},
      {"a second block of the same activity", {once}, {{"a", 0, 0}}, {"a", 0, 3}, true},
      {"another day", {once}, {{"a", 0, 0}}, {"e", 1, 3}, true},
  });
}

// A lesson of a group counts for the limits of its member classes. With C1 limited to one period a
// day, c at period 0 already rules out grp at 1. Two parallel lessons of one option group take a
// single period from the class they share, so grp and grp2 together at period 0 add up to 1 for
// C2, but to 2 when they are at different periods.
TEST(CanPlace, LimitsStudentSetsByTheirOwnRules) {
  // How holes count depends on the lesson asked about. With c at 0 and grp at 1, adding the
  // class's own lesson a at 2 leaves period 1 as a hole, because only own lessons are measured; a
  // limit of 0 refuses it and a limit of 1 accepts it. Adding grp at 2 instead measures own and
  // group lessons together, so 0, 1 and 2 have no hole.
  check({
      {"a class's daily limit counts the lessons of its groups",
       {model::MaxActivitiesPerDayStudentSet{"C1", 1}},
       {{"c", 0, 0}},
       {"grp", 0, 1},
       false},
      {"a parallel lesson of the option group adds no period to a member class",
       {model::MaxActivitiesPerDayStudentSet{"C2", 1}},
       {{"grp", 0, 0, 1, nullptr, "O"}},
       {"grp2", 0, 0, 1, nullptr, "O"},
       true},
      {"a group lesson at another period does add one",
       {model::MaxActivitiesPerDayStudentSet{"C2", 1}},
       {{"grp", 0, 0, 1, nullptr, "O"}},
       {"grp2", 0, 1, 1, nullptr, "O"},
       false},
      {"a class's daily limit counts its own lessons",
       {model::MaxActivitiesPerDayStudentSet{"C1", 1}},
       {{"c", 0, 0}},
       {"a", 0, 1},
       false},
      {"a class's holes count group lessons",
       {model::MaxHolesPerDayStudentSet{"C1", 0}},
       {{"c", 0, 0}},
       {"grp", 0, 3},
       false},
      {"a group block does not fill the hole between a class's own lessons",
       {model::MaxHolesPerDayStudentSet{"C1", 0}},
       {{"c", 0, 0}, {"grp", 0, 1}},
       {"a", 0, 2},
       false},
      {"the hole beside a group block within the class's limit",
       {model::MaxHolesPerDayStudentSet{"C1", 1}},
       {{"c", 0, 0}, {"grp", 0, 1}},
       {"a", 0, 2},
       true},
      {"a group lesson is not a hole of its group's member class",
       {model::MaxHolesPerDayStudentSet{"C1", 0}},
       {{"c", 0, 0}, {"grp", 0, 1}},
       {"grp", 0, 2},
       true},
      {"a class's days count group lessons",
       {model::StudentSetMaxDaysPerWeek{"C1", 1}},
       {{"c", 0, 0}},
       {"grp", 1, 3},
       false},
      {"a class's run counts group lessons",
       {model::MaxConsecutiveHoursStudentSet{"C1", 1}},
       {{"c", 0, 0}},
       {"grp", 0, 1},
       false},
      {"vacation-free unavailability",
       {model::StudentSetNotAvailable{"C2", {{0, 0}}}},
       {},
       {"grp", 0, 0},
       false},
      {"class avoids a slot",
       {model::StudentSetAvoidSlots{"C3", {{0, 0}}}},
       {},
       {"d", 0, 0},
       false},
  });
}

}  // namespace
}  // namespace vorne::scheduler::testing
