/*
 * Checks which rules count as naming a given record id, once for timetable constraints and once
 * for invigilation constraints. Both tests walk a table of kinds and expected answers, searching
 * for the id "x" and then for texts that must not match. The first test also turns its table into
 * a constraint list, so the same rows drive the bulk removal and tell which rules must survive it.
 * The expectations rest on exact, whole-id comparison.
 */
#include "records/constraint_mentions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorne::records {
namespace {

using namespace model;

// Every kind, with "x" in each of its id fields in turn, the other id fields naming someone else.
// The kinds about every teacher or every class carry no id and never mention one.
TEST(ConstraintMentionsId, ComparesTheIdFieldsOfEveryKind) {
  // The rows are typed values of the kind variant, not JSON, so each id field is filled by
  // position. A kind with two id fields gets two rows, with "x" in one and "autre" in the other,
  // so a check that looked at only one field would fail on one of them.
  const struct {
    const char* name;
    ConstraintKind kind;
    bool mentions_x;
  } kCases[] = {
      {"TeacherNotAvailable", TeacherNotAvailable{"x", {{0, 1}}}, true},
      {"StudentSetNotAvailable", StudentSetNotAvailable{"x", {}}, true},
      {"RoomNotAvailable", RoomNotAvailable{"x", {}}, true},
      {"SubjectAvoidSlots", SubjectAvoidSlots{"x", {}}, true},
      {"MaxActivitiesPerDayTeacher", MaxActivitiesPerDayTeacher{"x", 4}, true},
      {"MaxActivitiesPerDayStudentSet", MaxActivitiesPerDayStudentSet{"x", 4}, true},
      {"MinGapsBetweenActivitiesTeacher", MinGapsBetweenActivitiesTeacher{"x", 1}, true},
      {"MaxHolesPerDayTeacher", MaxHolesPerDayTeacher{"x", 1}, true},
      {"MaxHolesPerDayStudentSet", MaxHolesPerDayStudentSet{"x", 1}, true},
      {"TeacherMaxDaysPerWeek", TeacherMaxDaysPerWeek{"x", 4}, true},
      {"StudentSetMaxDaysPerWeek", StudentSetMaxDaysPerWeek{"x", 5}, true},
      {"MinActivitiesPerDayTeacher", MinActivitiesPerDayTeacher{"x", 2}, true},
      {"MinActivitiesPerDayStudentSet", MinActivitiesPerDayStudentSet{"x", 2}, true},
      {"MaxConsecutiveHoursTeacher", MaxConsecutiveHoursTeacher{"x", 3}, true},
      {"MaxConsecutiveHoursStudentSet", MaxConsecutiveHoursStudentSet{"x", 3}, true},
      {"TeacherAvoidSlots", TeacherAvoidSlots{"x", {}}, true},
      {"StudentSetAvoidSlots", StudentSetAvoidSlots{"x", {}}, true},
      {"ActivitiesNotSameDay, first", ActivitiesNotSameDay{"x", "autre"}, true},
      {"ActivitiesNotSameDay, second", ActivitiesNotSameDay{"autre", "x"}, true},
      {"TeacherSubjectAvoidSlots, teacher", TeacherSubjectAvoidSlots{"x", "autre", {}}, true},
      {"TeacherSubjectAvoidSlots, subject", TeacherSubjectAvoidSlots{"autre", "x", {}}, true},
      {"TeacherStudentSetAvoidSlots, teacher", TeacherStudentSetAvoidSlots{"x", "autre", {}}, true},
      {"TeacherStudentSetAvoidSlots, set", TeacherStudentSetAvoidSlots{"autre", "x", {}}, true},
      {"SubjectTeachersDayOff, one of its subjects", SubjectTeachersDayOff{{"autre", "x"}, 2},
       true},
      {"SubjectTeachersDayOff, other subjects", SubjectTeachersDayOff{{"autre", "xx"}, 2}, false},
      {"DayEndsAfterPeriod", DayEndsAfterPeriod{1, 5}, false},
      {"AllClassesAvoidSlots", AllClassesAvoidSlots{{{0, 0}}}, false},
      {"TeacherStartsAtPeriod", TeacherStartsAtPeriod{"x", 2}, true},
      {"SubjectOnlyBeforePeriod", SubjectOnlyBeforePeriod{"x", 4}, true},
      {"AllTeachersMinDaysOff", AllTeachersMinDaysOff{1}, false},
      {"AllTeachersMinHoursPerDay", AllTeachersMinHoursPerDay{2}, false},
      {"AllTeachersMaxHolesPerDay", AllTeachersMaxHolesPerDay{1}, false},
      {"AllClassesMaxHolesPerDay", AllClassesMaxHolesPerDay{1}, false},
      {"TeacherConsecutiveDays", TeacherConsecutiveDays{"x", 3}, true},
      {"TeacherSameClassOncePerDay", TeacherSameClassOncePerDay{}, false},
      {"OneHourBlocksFromPeriod", OneHourBlocksFromPeriod{0}, false},
      // Exact comparison: a longer id, or one differing in case, is another id.
      {"an id that starts with x", TeacherNotAvailable{"x-2", {}}, false},
      {"an id in upper case", RoomNotAvailable{"X", {}}, false},
  };
  // Both lists are filled in table order. The final comparison depends on that, because it checks
  // the order of the survivors as well as which ones they are.
  std::vector<Constraint> constraints;
  std::vector<std::string> kept;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(constraint_mentions_id(c.kind, "x"), c.mentions_x);
    // No row holds "y", so a kind that answered true for whatever id it was asked about fails here
    // even when its "x" row expects true.
    EXPECT_FALSE(constraint_mentions_id(c.kind, "y"));
    // The row's name becomes the constraint id, which makes the survivors readable after the
    // removal. The names have to stay distinct from the searched id, and from one another if a
    // failure is to point to one row.
    constraints.push_back({c.name, c.kind, true});
    if (!c.mentions_x) kept.push_back(c.name);
  }
  // One counter per alternative of the kind variant, indexed by the position of the alternative. A
  // kind added to the variant without a row in the table leaves its counter at 0, and the count of
  // zeros is then no longer 0.
  std::vector<std::size_t> kinds_seen(kConstraintKindCount, 0);
  for (const auto& constraint : constraints) ++kinds_seen[constraint.kind.index()];
  EXPECT_EQ(std::count(kinds_seen.begin(), kinds_seen.end(), 0), 0) << "a kind is missing";

  // A rule that mentions the id goes as a whole, even when it lists other ids too: the day off for
  // {"autre", "x"} is removed, while the one for {"autre", "xx"} stays. Deleting a subject needs a
  // gentler treatment of that kind, which the deletion tests check.
  remove_constraints_mentioning(constraints, "x");
  std::vector<std::string> left;
  for (const auto& constraint : constraints) left.push_back(constraint.id);
  EXPECT_EQ(left, kept) << "the others stay, in order";
}

// An invigilation rule can name its person, the subject, class or room it is about, or the
// sessions in its list. A match in one of these is enough: the person "p" with sessions {"s1",
// "x"} mentions "x", and the same person with {"s1"} alone does not.
TEST(SurveillanceConstraintMentionsId, ComparesThePersonTheRecordsAndTheSessions) {
  using K = SurveillantKind;
  // Persons appear as both Teacher and Staff. The expected answer follows the id alone, whichever
  // kind of person carries it.
  const struct {
    const char* name;
    SurveillanceConstraintKind kind;
    bool mentions_x;
  } kCases[] = {
      {"NotAvailable, person", SurveillanceNotAvailable{K::Teacher, "x", {"s1"}}, true},
      {"NotAvailable, a session", SurveillanceNotAvailable{K::Staff, "p", {"s1", "x"}}, true},
      {"NotAvailable, neither", SurveillanceNotAvailable{K::Staff, "p", {"s1"}}, false},
      {"SubjectPreference, person", SurveillanceSubjectPreference{K::Staff, "x", "m", true}, true},
      {"SubjectPreference, subject", SurveillanceSubjectPreference{K::Teacher, "p", "x", false},
       true},
      {"ClassPreference, person", SurveillanceClassPreference{K::Teacher, "x", "c", true}, true},
      {"ClassPreference, class", SurveillanceClassPreference{K::Teacher, "p", "x", true}, true},
      {"RoomPreference, person", SurveillanceRoomPreference{K::Teacher, "x", "r", true}, true},
      {"RoomPreference, room", SurveillanceRoomPreference{K::Teacher, "p", "x", false}, true},
      {"MaxAssignments", SurveillanceMaxAssignments{K::Staff, "x", 3}, true},
      {"MaxPerDay", SurveillanceMaxPerDay{K::Teacher, "x", 2}, true},
      {"MaxPerDay of another person", SurveillanceMaxPerDay{K::Teacher, "p", 2}, false},
      {"RequiredSurveillants, its class", SurveillanceRequiredSurveillants{"x", 2}, true},
      {"RequiredSurveillants, the class's level", SurveillanceRequiredSurveillants{"niveau", 2},
       false},
  };
  // Each row is asked three times: for the id it may hold, then for two words that no row holds as
  // an id.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(surveillance_constraint_mentions_id(c.kind, "x"), c.mentions_x);
    // A search of the kind's JSON text would find these; they are names and keys, not ids.
    EXPECT_FALSE(surveillance_constraint_mentions_id(c.kind, "Teacher"));
    EXPECT_FALSE(surveillance_constraint_mentions_id(c.kind, "max"));
  }
}

}  // namespace
}  // namespace vorne::records
