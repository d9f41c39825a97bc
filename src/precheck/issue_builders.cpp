/*
 * Builds the references, labels and actions that issues are made of, taking names from a NameIndex
 * and day and period texts from the scheduler. The labels are layered: an activity's reference
 * uses its short label, while messages use the longer one that also names the teachers. The
 * session helpers accept a block index past the end of the activity's list, so callers need not
 * check it first.
 */
#include "precheck/issue_builders.hpp"

#include <utility>

#include "scheduler/scheduler.hpp"

namespace vorne::precheck {

IssueRef teacher_ref(const NameIndex& names, const std::string& teacher_id) {
  return {"teacher", teacher_id, std::string(names.teacher(teacher_id)), std::nullopt};
}

IssueRef class_ref(const NameIndex& names, const std::string& student_set_id) {
  return {"class", student_set_id, std::string(names.student_set(student_set_id)), std::nullopt};
}

IssueRef room_ref(const NameIndex& names, const std::string& room_id) {
  return {"room", room_id, std::string(names.room(room_id)), std::nullopt};
}

std::vector<IssueRef> class_refs_for_sets(const NameIndex& names,
                                          const std::vector<std::string>& student_set_ids) {
  std::vector<IssueRef> refs;
  refs.reserve(student_set_ids.size());
  // An id without a record still gets a reference, labelled "?", so the result has as many entries
  // as the input.
  for (const auto& id : student_set_ids) refs.push_back(class_ref(names, id));
  return refs;
}

std::string activity_ref_label(const NameIndex& names, const model::Activity& activity) {
  std::string label(names.subject(activity.subject_id));
  label += ' ';
  label += join_names(names_for_issue_refs(activity.student_set_ids, names));
  return label;
}

IssueRef activity_ref(const NameIndex& names, const model::Activity& activity,
                      std::optional<std::uint64_t> block) {
  return {"activity", activity.id, activity_ref_label(names, activity), block};
}

std::vector<IssueRef> issue_refs_for_activity(const NameIndex& names,
                                              const model::Activity& activity,
                                              std::optional<std::uint64_t> block) {
  std::vector<IssueRef> refs{activity_ref(names, activity, block)};
  for (const auto& id : activity.student_set_ids) {
    // Unknown ids are skipped here, unlike in class_refs_for_sets, so no class or teacher
    // reference points to a missing record. The activity's own label still shows them as "?".
    if (names.has_student_set(id)) refs.push_back(class_ref(names, id));
  }
  for (const auto& id : activity.teacher_ids) {
    if (names.has_teacher(id)) refs.push_back(teacher_ref(names, id));
  }
  return refs;
}

std::string activity_label(const NameIndex& names, const model::Activity& activity) {
  std::string label(names.subject(activity.subject_id));
  label += " — ";
  label += join_names(names_for_issue_refs(activity.student_set_ids, names));
  label += " (";
  label += activity.teacher_ids.empty()
               ? std::string("sans enseignant")
               : join_names(names_for_activity_label(activity.teacher_ids, names));
  label += ')';
  return label;
}

std::string slot_label(const model::Institution& project, std::uint64_t day, std::uint64_t period) {
  return scheduler::day_label(project.time_grid.days, day) + ' ' +
         scheduler::period_text(project.time_grid, period);
}

IssueAction open_activity_action(const model::Activity& activity) {
  // The block stays empty because the action concerns the whole course, not one session.
  return {"open_activity", "Ouvrir le cours", activity.id, std::nullopt};
}

IssueAction unlock_action(std::string label, const model::Activity& activity, std::uint64_t block) {
  return {"unlock", std::move(label), activity.id, block};
}

std::uint32_t session_length(const model::Activity& activity, std::uint64_t block) {
  // A session counts as at least one period even when its block is missing or stores 0, so loops
  // over its periods have something to cover. With two blocks, index 2 gives 1.
  if (block >= activity.blocks.size()) return 1;
  const std::uint32_t duration = activity.blocks[block].duration;
  return duration == 0 ? 1 : duration;
}

bool block_is_locked(const model::Activity& activity, std::uint64_t block) {
  // The range test must come first, since it keeps the index from reading past the end.
  return block < activity.blocks.size() && activity.blocks[block].locked_slot.has_value();
}

}  // namespace vorne::precheck
