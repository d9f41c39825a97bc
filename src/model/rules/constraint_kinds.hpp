#pragma once

// The 32 kinds of scheduling rule. Each kind is a small record of its own fields, and the
// `ConstraintKind` variant lists them in their fixed order: that order is the variant index and
// the order in which failure texts list the names. The declarations below are the one table of
// kinds (name, fields, their codecs) from which writing, both readers and the tests follow; a
// new kind is one struct, one declaration and one place in the variant.
//
// Field kinds: ids are texts naming a teacher, student set, room, subject or activity (never
// looked up here); counts are unsigned 32-bit; `day`, `period` and `last_period` are grid
// indices (64-bit, "usize" in failure texts), not checked against the grid.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/codec/record.hpp"
#include "model/school/time_grid.hpp"

namespace vorne::model {

using Slots = std::vector<TimeSlot>;

// The teacher gets no lesson in these slots.
struct TeacherNotAvailable {
  std::string teacher_id;
  Slots slots;
  bool operator==(const TeacherNotAvailable&) const = default;
};
// The student set has no lesson in these slots.
struct StudentSetNotAvailable {
  std::string student_set_id;
  Slots slots;
  bool operator==(const StudentSetNotAvailable&) const = default;
};
// The room is not used in these slots.
struct RoomNotAvailable {
  std::string room_id;
  Slots slots;
  bool operator==(const RoomNotAvailable&) const = default;
};
// No lesson of the subject, whoever teaches it, in these slots.
struct SubjectAvoidSlots {
  std::string subject_id;
  Slots slots;
  bool operator==(const SubjectAvoidSlots&) const = default;
};
// At most `max` taught periods a day.
struct MaxActivitiesPerDayTeacher {
  std::string teacher_id;
  std::uint32_t max = 0;
  bool operator==(const MaxActivitiesPerDayTeacher&) const = default;
};
struct MaxActivitiesPerDayStudentSet {
  std::string student_set_id;
  std::uint32_t max = 0;
  bool operator==(const MaxActivitiesPerDayStudentSet&) const = default;
};
// Two lessons of the teacher on one day are at least `min_gaps` free periods apart.
struct MinGapsBetweenActivitiesTeacher {
  std::string teacher_id;
  std::uint32_t min_gaps = 0;
  bool operator==(const MinGapsBetweenActivitiesTeacher&) const = default;
};
// At most `max` idle periods a day between the first and the last lesson (breaks not counted).
struct MaxHolesPerDayTeacher {
  std::string teacher_id;
  std::uint32_t max = 0;
  bool operator==(const MaxHolesPerDayTeacher&) const = default;
};
struct MaxHolesPerDayStudentSet {
  std::string student_set_id;
  std::uint32_t max = 0;
  bool operator==(const MaxHolesPerDayStudentSet&) const = default;
};
// Lessons on at most `max` different days of the week.
struct TeacherMaxDaysPerWeek {
  std::string teacher_id;
  std::uint32_t max = 0;
  bool operator==(const TeacherMaxDaysPerWeek&) const = default;
};
struct StudentSetMaxDaysPerWeek {
  std::string student_set_id;
  std::uint32_t max = 0;
  bool operator==(const StudentSetMaxDaysPerWeek&) const = default;
};
// On every day with lessons, at least `min` of them.
struct MinActivitiesPerDayTeacher {
  std::string teacher_id;
  std::uint32_t min = 0;
  bool operator==(const MinActivitiesPerDayTeacher&) const = default;
};
struct MinActivitiesPerDayStudentSet {
  std::string student_set_id;
  std::uint32_t min = 0;
  bool operator==(const MinActivitiesPerDayStudentSet&) const = default;
};
// At most `max` occupied periods in a row.
struct MaxConsecutiveHoursTeacher {
  std::string teacher_id;
  std::uint32_t max = 0;
  bool operator==(const MaxConsecutiveHoursTeacher&) const = default;
};
struct MaxConsecutiveHoursStudentSet {
  std::string student_set_id;
  std::uint32_t max = 0;
  bool operator==(const MaxConsecutiveHoursStudentSet&) const = default;
};
// The lessons avoid these slots, all activities together.
struct TeacherAvoidSlots {
  std::string teacher_id;
  Slots slots;
  bool operator==(const TeacherAvoidSlots&) const = default;
};
struct StudentSetAvoidSlots {
  std::string student_set_id;
  Slots slots;
  bool operator==(const StudentSetAvoidSlots&) const = default;
};
// The two activities never have lessons on the same day.
struct ActivitiesNotSameDay {
  std::string activity_id_a;
  std::string activity_id_b;
  bool operator==(const ActivitiesNotSameDay&) const = default;
};
// This teacher's lessons of this subject avoid these slots.
struct TeacherSubjectAvoidSlots {
  std::string teacher_id;
  std::string subject_id;
  Slots slots;
  bool operator==(const TeacherSubjectAvoidSlots&) const = default;
};
// This teacher's lessons with this student set avoid these slots.
struct TeacherStudentSetAvoidSlots {
  std::string teacher_id;
  std::string student_set_id;
  Slots slots;
  bool operator==(const TeacherStudentSetAvoidSlots&) const = default;
};
// No lesson on `day` for any teacher of one of these subjects.
struct SubjectTeachersDayOff {
  std::vector<std::string> subject_ids;
  std::uint64_t day = 0;
  bool operator==(const SubjectTeachersDayOff&) const = default;
};
// On `day`, no class has a lesson after `last_period`.
struct DayEndsAfterPeriod {
  std::uint64_t day = 0;
  std::uint64_t last_period = 0;
  bool operator==(const DayEndsAfterPeriod&) const = default;
};
// Every class avoids these slots.
struct AllClassesAvoidSlots {
  Slots slots;
  bool operator==(const AllClassesAvoidSlots&) const = default;
};
// The teacher never teaches before `period`.
struct TeacherStartsAtPeriod {
  std::string teacher_id;
  std::uint64_t period = 0;
  bool operator==(const TeacherStartsAtPeriod&) const = default;
};
// The subject is taught only before `period`.
struct SubjectOnlyBeforePeriod {
  std::string subject_id;
  std::uint64_t period = 0;
  bool operator==(const SubjectOnlyBeforePeriod&) const = default;
};
// Every teacher with activities keeps at least `min_days_off` days without lessons.
struct AllTeachersMinDaysOff {
  std::uint32_t min_days_off = 0;
  bool operator==(const AllTeachersMinDaysOff&) const = default;
};
// Every teacher with activities teaches at least `min` periods on a teaching day.
struct AllTeachersMinHoursPerDay {
  std::uint32_t min = 0;
  bool operator==(const AllTeachersMinHoursPerDay&) const = default;
};
struct AllTeachersMaxHolesPerDay {
  std::uint32_t max = 0;
  bool operator==(const AllTeachersMaxHolesPerDay&) const = default;
};
struct AllClassesMaxHolesPerDay {
  std::uint32_t max = 0;
  bool operator==(const AllClassesMaxHolesPerDay&) const = default;
};
// The teacher's teaching days follow one another, at most `days` of them.
struct TeacherConsecutiveDays {
  std::string teacher_id;
  std::uint32_t days = 0;
  bool operator==(const TeacherConsecutiveDays&) const = default;
};
// No teacher meets the same class twice in one day for two different lessons.
struct TeacherSameClassOncePerDay {
  bool operator==(const TeacherSameClassOncePerDay&) const = default;
};
// Blocks of a single period start at `period` or later.
struct OneHourBlocksFromPeriod {
  std::uint64_t period = 0;
  bool operator==(const OneHourBlocksFromPeriod&) const = default;
};

// The table of kinds: one declaration per kind, with its fields in order.
// clang-format off
template <>
inline constexpr auto record_of<TeacherNotAvailable> =
    record("TeacherNotAvailable",
           field("teacher_id", &TeacherNotAvailable::teacher_id, required),
           field("slots", &TeacherNotAvailable::slots, required));
template <>
inline constexpr auto record_of<StudentSetNotAvailable> =
    record("StudentSetNotAvailable",
           field("student_set_id", &StudentSetNotAvailable::student_set_id, required),
           field("slots", &StudentSetNotAvailable::slots, required));
template <>
inline constexpr auto record_of<RoomNotAvailable> =
    record("RoomNotAvailable",
           field("room_id", &RoomNotAvailable::room_id, required),
           field("slots", &RoomNotAvailable::slots, required));
template <>
inline constexpr auto record_of<SubjectAvoidSlots> =
    record("SubjectAvoidSlots",
           field("subject_id", &SubjectAvoidSlots::subject_id, required),
           field("slots", &SubjectAvoidSlots::slots, required));
template <>
inline constexpr auto record_of<MaxActivitiesPerDayTeacher> =
    record("MaxActivitiesPerDayTeacher",
           field("teacher_id", &MaxActivitiesPerDayTeacher::teacher_id, required),
           field("max", &MaxActivitiesPerDayTeacher::max, required));
template <>
inline constexpr auto record_of<MaxActivitiesPerDayStudentSet> =
    record("MaxActivitiesPerDayStudentSet",
           field("student_set_id", &MaxActivitiesPerDayStudentSet::student_set_id, required),
           field("max", &MaxActivitiesPerDayStudentSet::max, required));
template <>
inline constexpr auto record_of<MinGapsBetweenActivitiesTeacher> =
    record("MinGapsBetweenActivitiesTeacher",
           field("teacher_id", &MinGapsBetweenActivitiesTeacher::teacher_id, required),
           field("min_gaps", &MinGapsBetweenActivitiesTeacher::min_gaps, required));
template <>
inline constexpr auto record_of<MaxHolesPerDayTeacher> =
    record("MaxHolesPerDayTeacher",
           field("teacher_id", &MaxHolesPerDayTeacher::teacher_id, required),
           field("max", &MaxHolesPerDayTeacher::max, required));
template <>
inline constexpr auto record_of<MaxHolesPerDayStudentSet> =
    record("MaxHolesPerDayStudentSet",
           field("student_set_id", &MaxHolesPerDayStudentSet::student_set_id, required),
           field("max", &MaxHolesPerDayStudentSet::max, required));
template <>
inline constexpr auto record_of<TeacherMaxDaysPerWeek> =
    record("TeacherMaxDaysPerWeek",
           field("teacher_id", &TeacherMaxDaysPerWeek::teacher_id, required),
           field("max", &TeacherMaxDaysPerWeek::max, required));
template <>
inline constexpr auto record_of<StudentSetMaxDaysPerWeek> =
    record("StudentSetMaxDaysPerWeek",
           field("student_set_id", &StudentSetMaxDaysPerWeek::student_set_id, required),
           field("max", &StudentSetMaxDaysPerWeek::max, required));
template <>
inline constexpr auto record_of<MinActivitiesPerDayTeacher> =
    record("MinActivitiesPerDayTeacher",
           field("teacher_id", &MinActivitiesPerDayTeacher::teacher_id, required),
           field("min", &MinActivitiesPerDayTeacher::min, required));
template <>
inline constexpr auto record_of<MinActivitiesPerDayStudentSet> =
    record("MinActivitiesPerDayStudentSet",
           field("student_set_id", &MinActivitiesPerDayStudentSet::student_set_id, required),
           field("min", &MinActivitiesPerDayStudentSet::min, required));
template <>
inline constexpr auto record_of<MaxConsecutiveHoursTeacher> =
    record("MaxConsecutiveHoursTeacher",
           field("teacher_id", &MaxConsecutiveHoursTeacher::teacher_id, required),
           field("max", &MaxConsecutiveHoursTeacher::max, required));
template <>
inline constexpr auto record_of<MaxConsecutiveHoursStudentSet> =
    record("MaxConsecutiveHoursStudentSet",
           field("student_set_id", &MaxConsecutiveHoursStudentSet::student_set_id, required),
           field("max", &MaxConsecutiveHoursStudentSet::max, required));
template <>
inline constexpr auto record_of<TeacherAvoidSlots> =
    record("TeacherAvoidSlots",
           field("teacher_id", &TeacherAvoidSlots::teacher_id, required),
           field("slots", &TeacherAvoidSlots::slots, required));
template <>
inline constexpr auto record_of<StudentSetAvoidSlots> =
    record("StudentSetAvoidSlots",
           field("student_set_id", &StudentSetAvoidSlots::student_set_id, required),
           field("slots", &StudentSetAvoidSlots::slots, required));
template <>
inline constexpr auto record_of<ActivitiesNotSameDay> =
    record("ActivitiesNotSameDay",
           field("activity_id_a", &ActivitiesNotSameDay::activity_id_a, required),
           field("activity_id_b", &ActivitiesNotSameDay::activity_id_b, required));
template <>
inline constexpr auto record_of<TeacherSubjectAvoidSlots> =
    record("TeacherSubjectAvoidSlots",
           field("teacher_id", &TeacherSubjectAvoidSlots::teacher_id, required),
           field("subject_id", &TeacherSubjectAvoidSlots::subject_id, required),
           field("slots", &TeacherSubjectAvoidSlots::slots, required));
template <>
inline constexpr auto record_of<TeacherStudentSetAvoidSlots> =
    record("TeacherStudentSetAvoidSlots",
           field("teacher_id", &TeacherStudentSetAvoidSlots::teacher_id, required),
           field("student_set_id", &TeacherStudentSetAvoidSlots::student_set_id, required),
           field("slots", &TeacherStudentSetAvoidSlots::slots, required));
template <>
inline constexpr auto record_of<SubjectTeachersDayOff> =
    record("SubjectTeachersDayOff",
           field("subject_ids", &SubjectTeachersDayOff::subject_ids, required),
           field("day", &SubjectTeachersDayOff::day, required, usize));
template <>
inline constexpr auto record_of<DayEndsAfterPeriod> =
    record("DayEndsAfterPeriod",
           field("day", &DayEndsAfterPeriod::day, required, usize),
           field("last_period", &DayEndsAfterPeriod::last_period, required, usize));
template <>
inline constexpr auto record_of<AllClassesAvoidSlots> =
    record("AllClassesAvoidSlots",
           field("slots", &AllClassesAvoidSlots::slots, required));
template <>
inline constexpr auto record_of<TeacherStartsAtPeriod> =
    record("TeacherStartsAtPeriod",
           field("teacher_id", &TeacherStartsAtPeriod::teacher_id, required),
           field("period", &TeacherStartsAtPeriod::period, required, usize));
template <>
inline constexpr auto record_of<SubjectOnlyBeforePeriod> =
    record("SubjectOnlyBeforePeriod",
           field("subject_id", &SubjectOnlyBeforePeriod::subject_id, required),
           field("period", &SubjectOnlyBeforePeriod::period, required, usize));
template <>
inline constexpr auto record_of<AllTeachersMinDaysOff> =
    record("AllTeachersMinDaysOff",
           field("min_days_off", &AllTeachersMinDaysOff::min_days_off, required));
template <>
inline constexpr auto record_of<AllTeachersMinHoursPerDay> =
    record("AllTeachersMinHoursPerDay",
           field("min", &AllTeachersMinHoursPerDay::min, required));
template <>
inline constexpr auto record_of<AllTeachersMaxHolesPerDay> =
    record("AllTeachersMaxHolesPerDay",
           field("max", &AllTeachersMaxHolesPerDay::max, required));
template <>
inline constexpr auto record_of<AllClassesMaxHolesPerDay> =
    record("AllClassesMaxHolesPerDay",
           field("max", &AllClassesMaxHolesPerDay::max, required));
template <>
inline constexpr auto record_of<TeacherConsecutiveDays> =
    record("TeacherConsecutiveDays",
           field("teacher_id", &TeacherConsecutiveDays::teacher_id, required),
           field("days", &TeacherConsecutiveDays::days, required));
template <>
inline constexpr auto record_of<TeacherSameClassOncePerDay> =
    record_without_fields<TeacherSameClassOncePerDay>("TeacherSameClassOncePerDay");
template <>
inline constexpr auto record_of<OneHourBlocksFromPeriod> =
    record("OneHourBlocksFromPeriod",
           field("period", &OneHourBlocksFromPeriod::period, required, usize));
// clang-format on

using ConstraintKind =
    std::variant<TeacherNotAvailable, StudentSetNotAvailable, RoomNotAvailable, SubjectAvoidSlots,
                 MaxActivitiesPerDayTeacher, MaxActivitiesPerDayStudentSet,
                 MinGapsBetweenActivitiesTeacher, MaxHolesPerDayTeacher, MaxHolesPerDayStudentSet,
                 TeacherMaxDaysPerWeek, StudentSetMaxDaysPerWeek, MinActivitiesPerDayTeacher,
                 MinActivitiesPerDayStudentSet, MaxConsecutiveHoursTeacher,
                 MaxConsecutiveHoursStudentSet, TeacherAvoidSlots, StudentSetAvoidSlots,
                 ActivitiesNotSameDay, TeacherSubjectAvoidSlots, TeacherStudentSetAvoidSlots,
                 SubjectTeachersDayOff, DayEndsAfterPeriod, AllClassesAvoidSlots,
                 TeacherStartsAtPeriod, SubjectOnlyBeforePeriod, AllTeachersMinDaysOff,
                 AllTeachersMinHoursPerDay, AllTeachersMaxHolesPerDay, AllClassesMaxHolesPerDay,
                 TeacherConsecutiveDays, TeacherSameClassOncePerDay, OneHourBlocksFromPeriod>;

inline constexpr std::size_t kConstraintKindCount = std::variant_size_v<ConstraintKind>;

template <>
inline constexpr auto enum_of<ConstraintKind> = data_enum<ConstraintKind>("ConstraintKind");

// The name of the kind held, as written and read ("TeacherNotAvailable").
std::string_view constraint_kind_name(const ConstraintKind& kind);

// Compiled once, in constraint_kinds.cpp.
extern template struct CompiledRecord<TeacherNotAvailable>;
extern template struct CompiledRecord<StudentSetNotAvailable>;
extern template struct CompiledRecord<RoomNotAvailable>;
extern template struct CompiledRecord<SubjectAvoidSlots>;
extern template struct CompiledRecord<MaxActivitiesPerDayTeacher>;
extern template struct CompiledRecord<MaxActivitiesPerDayStudentSet>;
extern template struct CompiledRecord<MinGapsBetweenActivitiesTeacher>;
extern template struct CompiledRecord<MaxHolesPerDayTeacher>;
extern template struct CompiledRecord<MaxHolesPerDayStudentSet>;
extern template struct CompiledRecord<TeacherMaxDaysPerWeek>;
extern template struct CompiledRecord<StudentSetMaxDaysPerWeek>;
extern template struct CompiledRecord<MinActivitiesPerDayTeacher>;
extern template struct CompiledRecord<MinActivitiesPerDayStudentSet>;
extern template struct CompiledRecord<MaxConsecutiveHoursTeacher>;
extern template struct CompiledRecord<MaxConsecutiveHoursStudentSet>;
extern template struct CompiledRecord<TeacherAvoidSlots>;
extern template struct CompiledRecord<StudentSetAvoidSlots>;
extern template struct CompiledRecord<ActivitiesNotSameDay>;
extern template struct CompiledRecord<TeacherSubjectAvoidSlots>;
extern template struct CompiledRecord<TeacherStudentSetAvoidSlots>;
extern template struct CompiledRecord<SubjectTeachersDayOff>;
extern template struct CompiledRecord<DayEndsAfterPeriod>;
extern template struct CompiledRecord<AllClassesAvoidSlots>;
extern template struct CompiledRecord<TeacherStartsAtPeriod>;
extern template struct CompiledRecord<SubjectOnlyBeforePeriod>;
extern template struct CompiledRecord<AllTeachersMinDaysOff>;
extern template struct CompiledRecord<AllTeachersMinHoursPerDay>;
extern template struct CompiledRecord<AllTeachersMaxHolesPerDay>;
extern template struct CompiledRecord<AllClassesMaxHolesPerDay>;
extern template struct CompiledRecord<TeacherConsecutiveDays>;
extern template struct CompiledRecord<TeacherSameClassOncePerDay>;
extern template struct CompiledRecord<OneHourBlocksFromPeriod>;

}  // namespace vorne::model
