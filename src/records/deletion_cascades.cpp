/*
 * Deletes a record, then walks the lists that can hold its id and clears or erases each reference.
 * Single optional references are emptied and list entries erased, while the records holding them
 * stay. The teacher, subject, room and student set deletes end in one shared step that removes the
 * rules, reconciles and cleans the invigilation records. References must be cleared before that
 * step so that the reconciliation sees the project without them.
 */
#include "records/deletion_cascades.hpp"

#include <algorithm>
#include <string>

#include "records/constraint_mentions.hpp"
#include "records/record_lists.hpp"
#include "records/surveillance_references.hpp"
#include "scheduler/editing/reconciliation.hpp"

namespace vorne::records {
namespace {

constexpr std::string_view kSubjectInUse =
    "Cette matière est utilisée par au moins une activité — modifiez ou supprimez l'activité "
    "avant de supprimer la matière.";

// An empty reference equals no text, not even an empty id, so it is left as it is.
void clear_if(std::optional<std::string>& reference, const std::string& id) {
  if (reference == id) reference.reset();
}

// What every delete of a record the timetable and the invigilation rest on ends with.
void finish_delete(model::Institution& project, const std::string& id) {
  // The rules go before the reconciliation, which therefore works from the rules that remain.
  remove_constraints_mentioning(project.constraints, id);
  scheduler::reconcile_last_generation(project);
  remove_surveillance_references(project, id);
}

}  // namespace

void delete_teacher(model::Institution& project, std::string_view id_view) {
  const std::string id(id_view);  // the caller's text may live in the records removed
  erase_by_id(project.teachers, id);
  for (model::Activity& activity : project.activities) erase_id(activity.teacher_ids, id);
  finish_delete(project, id);
}

Status delete_subject(model::Institution& project, std::string_view id_view) {
  const std::string id(id_view);
  // Tested before the first change, so a refusal leaves the project as it was.
  const bool in_use =
      std::any_of(project.activities.begin(), project.activities.end(),
                  [&](const model::Activity& activity) { return activity.subject_id == id; });
  if (in_use) return Error{std::string(kSubjectInUse)};
  erase_by_id(project.subjects, id);
  for (model::Teacher& teacher : project.teachers) erase_id(teacher.subject_ids, id);
  // A day-off rule of several subjects keeps the others; one of this subject alone goes below.
  for (model::Constraint& constraint : project.constraints) {
    // get_if answers null for the other kinds of rule, which this loop leaves alone.
    auto* day_off = std::get_if<model::SubjectTeachersDayOff>(&constraint.kind);
    // This must run before finish_delete. Deleting A from a rule on [A, B] leaves [B], which no
    // longer mentions A and survives. A rule on [A] is left intact here, so finish_delete still
    // finds A in it and removes the whole rule.
    if (day_off != nullptr && day_off->subject_ids.size() > 1) erase_id(day_off->subject_ids, id);
  }
  finish_delete(project, id);
  return {};
}

void delete_room(model::Institution& project, std::string_view id_view) {
  const std::string id(id_view);
  erase_by_id(project.rooms, id);
  for (model::Activity& activity : project.activities) {
    // A course can hold the room both as its fixed room and among its preferred ones, so both are
    // cleared.
    clear_if(activity.room_id, id);
    erase_id(activity.preferred_room_ids, id);
  }
  // The timetables of past days keep their sessions (the follow-up counts them), not the room.
  for (model::ReplacedTimetable& replaced : project.replaced_timetables) {
    for (model::PlacedActivity& placed : replaced.placements) clear_if(placed.room_id, id);
  }
  finish_delete(project, id);
}

void delete_student_set(model::Institution& project, std::string_view id_view) {
  const std::string id(id_view);
  erase_by_id(project.student_sets, id);
  for (model::Activity& activity : project.activities) erase_id(activity.student_set_ids, id);
  // One pass covers both roles of the deleted set: as the parent of other sets and as a member
  // class of a group.
  for (model::StudentSet& set : project.student_sets) {
    clear_if(set.parent_id, id);
    erase_id(set.member_class_ids, id);
  }
  for (model::Teacher& teacher : project.teachers) erase_id(teacher.assigned_class_ids, id);
  for (model::Room& room : project.rooms) clear_if(room.main_class_id, id);
  // The hours are keyed by student set id, so the entry goes with its key; a subject without that
  // key is unchanged.
  for (model::Subject& subject : project.subjects) subject.hours_by_level.erase(id);
  finish_delete(project, id);
}

void delete_vacation(model::Institution& project, std::string_view id_view) {
  const std::string id(id_view);
  erase_by_id(project.vacations, id);
  for (model::StudentSet& set : project.student_sets) clear_if(set.vacation_id, id);
  // The shared ending is not used here: no rule or invigilation record is searched for a vacation
  // id, and only the timetable is reconciled.
  scheduler::reconcile_last_generation(project);
}

}  // namespace vorne::records
