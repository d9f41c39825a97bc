/*
 * Holds the name lookup for constraint kinds and the single compiled copy of each kind's record
 * code. The lookup depends on the order of the `ConstraintKind` variant, while the instantiations
 * depend only on the types.
 */
#include "model/rules/constraint_kinds.hpp"

#include "model/codec/enum_codec.hpp"

namespace vorne::model {

// The name table is indexed by variant position: a `RoomNotAvailable` is the third alternative, so
// `index()` is 2 and `kNames[2]` is returned. The variant must hold a value, since a valueless one
// reports `variant_npos`, which is no position in the table.
std::string_view constraint_kind_name(const ConstraintKind& kind) {
  return detail::VariantNames<ConstraintKind>::kNames[kind.index()];
}

// Each line here answers an `extern template` declaration in the header. A new kind declared there
// needs its line here too, or code using its record fails to link; the order of these lines has no
// effect.
template struct CompiledRecord<TeacherNotAvailable>;
template struct CompiledRecord<StudentSetNotAvailable>;
template struct CompiledRecord<RoomNotAvailable>;
template struct CompiledRecord<SubjectAvoidSlots>;
template struct CompiledRecord<MaxActivitiesPerDayTeacher>;
template struct CompiledRecord<MaxActivitiesPerDayStudentSet>;
template struct CompiledRecord<MinGapsBetweenActivitiesTeacher>;
template struct CompiledRecord<MaxHolesPerDayTeacher>;
template struct CompiledRecord<MaxHolesPerDayStudentSet>;
template struct CompiledRecord<TeacherMaxDaysPerWeek>;
template struct CompiledRecord<StudentSetMaxDaysPerWeek>;
template struct CompiledRecord<MinActivitiesPerDayTeacher>;
template struct CompiledRecord<MinActivitiesPerDayStudentSet>;
template struct CompiledRecord<MaxConsecutiveHoursTeacher>;
template struct CompiledRecord<MaxConsecutiveHoursStudentSet>;
template struct CompiledRecord<TeacherAvoidSlots>;
template struct CompiledRecord<StudentSetAvoidSlots>;
template struct CompiledRecord<ActivitiesNotSameDay>;
template struct CompiledRecord<TeacherSubjectAvoidSlots>;
template struct CompiledRecord<TeacherStudentSetAvoidSlots>;
template struct CompiledRecord<SubjectTeachersDayOff>;
template struct CompiledRecord<DayEndsAfterPeriod>;
template struct CompiledRecord<AllClassesAvoidSlots>;
template struct CompiledRecord<TeacherStartsAtPeriod>;
template struct CompiledRecord<SubjectOnlyBeforePeriod>;
template struct CompiledRecord<AllTeachersMinDaysOff>;
template struct CompiledRecord<AllTeachersMinHoursPerDay>;
template struct CompiledRecord<AllTeachersMaxHolesPerDay>;
template struct CompiledRecord<AllClassesMaxHolesPerDay>;
template struct CompiledRecord<TeacherConsecutiveDays>;
template struct CompiledRecord<TeacherSameClassOncePerDay>;
template struct CompiledRecord<OneHourBlocksFromPeriod>;

}  // namespace vorne::model
