/*
 * Expands shorthand rules, such as one for all classes or for the teachers of a subject, into
 * plain records for single targets, and compares them with hand-written lists. The helpers build
 * one small school, add a rule and compile it, so a case only states the rule and its expected
 * records. The comparison covers order, id and the hard flag as well as content. The last test
 * checks that ordinary rules around a shorthand pass through unchanged.
 */
#include "scheduler/model/constraint_compilation.hpp"

#include <gtest/gtest.h>

#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::Constraint;
using model::StudentSetLevel;

// Teachers: t-maths lists maths and teaches; t-free lists svt and teaches nothing; t-guest lists
// nothing but teaches an svt activity. Classes c1, c2; a group, a subgroup and a year never count.
SchoolBuilder school() {
  // Breaks at 2 and 5 leave teaching periods 0, 1, 3, 4, 6 and 7. The group is declared between c1
  // and c2 to show that the other levels are skipped without disturbing the order of the classes.
  SchoolBuilder builder;
  builder.grid(5, 8, {2, 5})
      .teacher("t-maths", {"maths"})
      .teacher("t-free", {"svt"})
      .teacher("t-guest")
      .set("c1")
      .set("g", StudentSetLevel::Group, {"c1", "c2"})
      .set("c2")
      .set("sg", StudentSetLevel::Subgroup)
      .set("y", StudentSetLevel::Year);
  // The subject is set by hand because this activity is what makes t-guest a teacher of svt
  // despite an empty subject list.
  auto svt = lesson("svt-c1", {"t-guest"}, {"c1"});
  svt.subject_id = "svt";
  builder.activity(lesson("maths-c1", {"t-maths"}, {"c1"})).activity(svt);
  return builder;
}

// The school is rebuilt on each call, so the rule under test is always its only one.
std::vector<Constraint> compile(model::ConstraintKind kind, bool hard = true) {
  return compile_constraints(school().rule(std::move(kind), hard).build());
}

// The id c0 is what the builder gives to a first rule. Records made from a shorthand carry the id
// of the rule they came from, so several can share it.
Constraint record(model::ConstraintKind kind, bool hard = true) {
  return {.id = "c0", .kind = std::move(kind), .is_hard = hard};
}

model::Slots day_slots(std::uint64_t day, std::initializer_list<std::uint64_t> periods) {
  model::Slots slots;
  for (auto period : periods) slots.push_back({day, period});
  return slots;
}

TEST(CompileConstraints, ExpandsEachShorthandPerTarget) {
  const model::Slots avoid{{0, 2}, {9, 9}};  // a break and a slot outside the grid stay
  // Period 0 of each of the five days, which is what a start at period 1 closes.
  const model::Slots before1 = [] {
    model::Slots slots;
    for (std::uint64_t day = 0; day < 5; ++day) slots.push_back({day, 0});
    return slots;
  }();
  // Several shorthands give a different record when soft: a hard day off makes slots unavailable,
  // a soft one only asks to avoid them. A target with no slot to close still gets a record with an
  // empty list. Minimum days off become a maximum of working days: 5 - 2 = 3, and 7 days off out
  // of 5 stop at 0 instead of wrapping below it. That rule skips t-free, who teaches nothing,
  // although the subject day off includes t-free for listing svt.
  const struct {
    const char* name;
    model::ConstraintKind kind;
    bool hard;
    std::vector<Constraint> expected;
  } kCases[] = {
      {"day off for the teachers of svt: a listed teacher and a guest", model::SubjectTeachersDayOff{{"svt"}, 1}, true,
       {record(model::TeacherNotAvailable{"t-free", day_slots(1, {0, 1, 3, 4, 6, 7})}),
        record(model::TeacherNotAvailable{"t-guest", day_slots(1, {0, 1, 3, 4, 6, 7})})}},
      {"soft day off on a day outside the grid", model::SubjectTeachersDayOff{{"maths"}, 7}, false,
       {record(model::TeacherAvoidSlots{"t-maths", {}}, false)}},
      {"day ends after period 3, breaks skipped, classes only", model::DayEndsAfterPeriod{1, 3}, true,
       {record(model::StudentSetNotAvailable{"c1", day_slots(1, {4, 6, 7})}),
        record(model::StudentSetNotAvailable{"c2", day_slots(1, {4, 6, 7})})}},
      {"day ends after the last teaching period", model::DayEndsAfterPeriod{0, 7}, false,
       {record(model::StudentSetAvoidSlots{"c1", {}}, false),
        record(model::StudentSetAvoidSlots{"c2", {}}, false)}},
      {"all classes avoid slots as they stand", model::AllClassesAvoidSlots{avoid}, true,
       {record(model::StudentSetAvoidSlots{"c1", avoid}), record(model::StudentSetAvoidSlots{"c2", avoid})}},
      {"teacher starts at period 1, not looked up", model::TeacherStartsAtPeriod{"nobody", 1}, true,
       {record(model::TeacherNotAvailable{"nobody", before1})}},
      {"teacher starts at period 0", model::TeacherStartsAtPeriod{"t-maths", 0}, false,
       {record(model::TeacherAvoidSlots{"t-maths", {}}, false)}},
      {"hard subject only before: one record", model::SubjectOnlyBeforePeriod{"svt", 7}, true,
       {record(model::SubjectAvoidSlots{"svt", [] {
          model::Slots slots;
          // Breaks are not a concern here, since period 7 is the only one from the limit to the
          // end of the day.
          for (std::uint64_t day = 0; day < 5; ++day) slots.push_back({day, 7});
          return slots;
        }()})}},
      {"soft subject only before nobody teaches", model::SubjectOnlyBeforePeriod{"eps", 7}, false, {}},
      {"min days off 2 of 5", model::AllTeachersMinDaysOff{2}, true,
       {record(model::TeacherMaxDaysPerWeek{"t-maths", 3}), record(model::TeacherMaxDaysPerWeek{"t-guest", 3})}},
      {"min days off beyond the week stops at 0", model::AllTeachersMinDaysOff{7}, false,
       {record(model::TeacherMaxDaysPerWeek{"t-maths", 0}, false),
        record(model::TeacherMaxDaysPerWeek{"t-guest", 0}, false)}},
      {"min hours per day", model::AllTeachersMinHoursPerDay{2}, true,
       {record(model::MinActivitiesPerDayTeacher{"t-maths", 2}), record(model::MinActivitiesPerDayTeacher{"t-guest", 2})}},
      {"teachers' holes", model::AllTeachersMaxHolesPerDay{1}, true,
       {record(model::MaxHolesPerDayTeacher{"t-maths", 1}), record(model::MaxHolesPerDayTeacher{"t-guest", 1})}},
      {"classes' holes", model::AllClassesMaxHolesPerDay{0}, false,
       {record(model::MaxHolesPerDayStudentSet{"c1", 0}, false),
        record(model::MaxHolesPerDayStudentSet{"c2", 0}, false)}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compile(c.kind, c.hard), c.expected);
  }
}

// The hard form gives one record for the subject, the soft form one for each teacher, including
// t-free, who lists svt without teaching it.
TEST(CompileConstraints, SoftSubjectOnlyBeforeGoesToEveryTeacherOfTheSubject) {
  const auto compiled = compile(model::SubjectOnlyBeforePeriod{"svt", 6}, false);
  // The size is asserted first because the lines below index the list.
  ASSERT_EQ(compiled.size(), 2u);
  EXPECT_EQ(std::get<model::TeacherSubjectAvoidSlots>(compiled[0].kind).teacher_id, "t-free");
  EXPECT_EQ(std::get<model::TeacherSubjectAvoidSlots>(compiled[1].kind).teacher_id, "t-guest");
  EXPECT_FALSE(compiled[1].is_hard);
}

TEST(CompileConstraints, KeepsOrderAndIdsAroundAShorthand) {
  auto project = school()
                     .rule(model::TeacherNotAvailable{"t-maths", {{0, 0}}})
                     .rule(model::AllClassesMaxHolesPerDay{1})
                     .rule(model::OneHourBlocksFromPeriod{4}, false)
                     .build();
  const auto compiled = compile_constraints(project);
  // Three rules become four records: the middle one is expanded for the two classes.
  ASSERT_EQ(compiled.size(), 4u);
  EXPECT_EQ(compiled[0], project.constraints[0]);
  // This c1 is the id of the second rule, not the class of the same name; both expanded records
  // carry it.
  EXPECT_EQ(compiled[1].id, "c1");
  EXPECT_EQ(compiled[2].id, "c1");
  // A soft rule that is not a shorthand also comes through as it was, after the expanded records.
  EXPECT_EQ(compiled[3], project.constraints[2]);
  EXPECT_TRUE(compile_constraints(school().build()).empty());
}

}  // namespace
}  // namespace vorne::scheduler::testing
