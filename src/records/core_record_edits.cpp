/*
 * Applies single-record edits to the project it is given. Adds go through one helper that assigns
 * the id, and updates find their record by id and overwrite it, carrying over the fields the
 * caller may not change. Edits that reconcile do so as their last step, so the reconciliation
 * reads the new values. It runs even when no record had the id.
 */
#include "records/core_record_edits.hpp"

#include <utility>

#include "platform/uuid.hpp"
#include "records/record_lists.hpp"
#include "records/subject_catalog.hpp"
#include "scheduler/editing/reconciliation.hpp"

namespace vorne::records {
namespace {

// Appends the record under a new id and answers the id.
template <class Record>
std::string append_with_new_id(std::vector<Record>& list, Record record) {
  // Overwrites whatever id the caller's record came with.
  record.id = platform::new_uuid_v4();
  list.push_back(std::move(record));
  // Read back from the list, because `record` has been moved from.
  return list.back().id;
}

// The first record with the id takes every field of `values` but its id.
template <class Record>
void replace_fields(std::vector<Record>& list, std::string_view id, Record values) {
  // Shared by the updates that keep nothing but the id. A record with another field to preserve
  // needs its own code, as update_student_set does.
  if (Record* record = find_by_id(list, id)) {
    // The stored id moves into `values` before the whole record is overwritten, otherwise the
    // caller's id would replace it. `id` is not read after this, so it may view the stored id
    // itself.
    values.id = std::move(record->id);
    *record = std::move(values);
  }
}

}  // namespace

void set_institution_info(model::Institution& project, std::string name,
                          model::InstitutionInfo info) {
  project.name = std::move(name);
  project.info = std::move(info);
}

std::string add_teacher(model::Institution& project, model::Teacher teacher) {
  return append_with_new_id(project.teachers, std::move(teacher));
}

void update_teacher(model::Institution& project, std::string_view id, model::Teacher values) {
  replace_fields(project.teachers, id, std::move(values));
  scheduler::reconcile_last_generation(project);
}

std::string add_subject(model::Institution& project, std::string name, std::string short_name) {
  // The colour is picked before the append, so the size counts the subjects already held: the
  // first takes index 0, and one added when 16 are held takes 16 % 16 = 0 again.
  model::Subject subject{.name = std::move(name),
                         .short_name = std::move(short_name),
                         .color = std::string(subject_colour(project.subjects.size()))};
  return append_with_new_id(project.subjects, std::move(subject));
}

void update_subject(model::Institution& project, std::string_view id, std::string name,
                    std::string short_name) {
  // Assigned field by field, since the caller supplies no colour or hours to put in a whole
  // record.
  if (model::Subject* subject = find_by_id(project.subjects, id)) {
    subject->name = std::move(name);
    subject->short_name = std::move(short_name);
  }
  scheduler::reconcile_last_generation(project);
}

void set_subject_level_hours(model::Institution& project, std::string_view subject_id,
                             const std::string& level_id, std::optional<std::uint32_t> hours) {
  model::Subject* subject = find_by_id(project.subjects, subject_id);
  if (subject == nullptr) return;
  // A missing value and 0 take the same path, and erasing a level that has no entry does nothing.
  // The other branch can read *hours because a non-zero result means a value is present.
  if (hours.value_or(0) == 0) {
    subject->hours_by_level.erase(level_id);
  } else {
    subject->hours_by_level[level_id] = *hours;
  }
}

std::string add_room(model::Institution& project, model::Room room) {
  return append_with_new_id(project.rooms, std::move(room));
}

void update_room(model::Institution& project, std::string_view id, model::Room values) {
  replace_fields(project.rooms, id, std::move(values));
  scheduler::reconcile_last_generation(project);
}

std::string add_student_set(model::Institution& project, model::StudentSet set) {
  // Whatever vacation the caller's set names is dropped; the link is made afterwards through
  // set_student_set_vacation.
  set.vacation_id.reset();
  return append_with_new_id(project.student_sets, std::move(set));
}

void update_student_set(model::Institution& project, std::string_view id,
                        model::StudentSet values) {
  if (model::StudentSet* set = find_by_id(project.student_sets, id)) {
    // Both kept fields are taken from the stored set before it is overwritten; after the
    // assignment they would be lost.
    values.id = std::move(set->id);
    values.vacation_id = std::move(set->vacation_id);
    *set = std::move(values);
  }
  scheduler::reconcile_last_generation(project);
}

void set_student_set_vacation(model::Institution& project, std::string_view id,
                              std::optional<std::string> vacation_id) {
  if (model::StudentSet* set = find_by_id(project.student_sets, id)) {
    set->vacation_id = std::move(vacation_id);
  }
  scheduler::reconcile_last_generation(project);
}

std::string add_vacation(model::Institution& project, std::string name,
                         std::vector<model::TimeSlot> allowed_slots) {
  // The helper returns its own copy of the id, so the answer does not depend on the list while the
  // reconciliation runs. This is the one add here that reconciles.
  std::string id = append_with_new_id(
      project.vacations,
      model::Vacation{.name = std::move(name), .allowed_slots = std::move(allowed_slots)});
  scheduler::reconcile_last_generation(project);
  return id;
}

void update_vacation(model::Institution& project, std::string_view id, std::string name,
                     std::vector<model::TimeSlot> allowed_slots) {
  if (model::Vacation* vacation = find_by_id(project.vacations, id)) {
    vacation->name = std::move(name);
    vacation->allowed_slots = std::move(allowed_slots);
  }
  scheduler::reconcile_last_generation(project);
}

}  // namespace vorne::records
