/*
 * Edits activity records in place, finding each activity by a linear search on its id. The
 * exchange makes all its checks before its first write, so a refusal leaves both teacher lists as
 * they were, and it does not open the timetable. Taking a class out, by contrast, ends by
 * reconciling the last generation with the project.
 */
#include "scheduler/editing/teacher_permutation.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "scheduler/editing/reconciliation.hpp"

namespace vorne::scheduler::editing {
namespace {

// The pointer leads into project.activities, so writes through it change the project; it holds
// only while no activity is added or removed.
model::Activity* find_activity(model::Institution& project, const std::string& id) {
  const auto found = std::find_if(project.activities.begin(), project.activities.end(),
                                  [&](const model::Activity& a) { return a.id == id; });
  return found == project.activities.end() ? nullptr : &*found;
}

// Sums the stored durations as they are, so a block stored as 0 adds nothing: blocks of 2, 1 and 0
// make 3.
std::uint32_t weekly_hours(const model::Activity& activity) {
  return std::accumulate(
      activity.blocks.begin(), activity.blocks.end(), std::uint32_t{0},
      [](std::uint32_t sum, const model::ActivityBlock& block) { return sum + block.duration; });
}

bool teaches(const model::Activity& activity, const std::string& teacher_id) {
  return std::find(activity.teacher_ids.begin(), activity.teacher_ids.end(), teacher_id) !=
         activity.teacher_ids.end();
}

}  // namespace

Status permute_teacher_activities(model::Institution& project, const std::string& activity_a_id,
                                  const std::string& teacher_a_id, const std::string& activity_b_id,
                                  const std::string& teacher_b_id) {
  if (teacher_a_id == teacher_b_id) return Error{"Choisissez un autre enseignant que celui-ci."};
  if (activity_a_id == activity_b_id) return Error{"Choisissez deux activités différentes."};
  model::Activity* a = find_activity(project, activity_a_id);
  if (a == nullptr) return Error{"Activité introuvable."};
  if (!teaches(*a, teacher_a_id)) {
    return Error{"Cet enseignant ne fait pas partie de cette activité."};
  }
  model::Activity* b = find_activity(project, activity_b_id);
  if (b == nullptr) return Error{"Activité introuvable."};
  if (!teaches(*b, teacher_b_id)) {
    return Error{"Cet enseignant ne fait pas partie de cette activité."};
  }
  if (a->subject_id != b->subject_id) {
    return Error{"Les deux activités doivent porter sur la même discipline."};
  }
  if (weekly_hours(*a) != weekly_hours(*b)) {
    return Error{"Les deux activités doivent avoir le même nombre d'heures pour être permutées."};
  }
  // The two activity ids differ, as checked above, so each replacement works on its own list and
  // the second cannot undo the first.
  std::replace(a->teacher_ids.begin(), a->teacher_ids.end(), teacher_a_id, teacher_b_id);
  std::replace(b->teacher_ids.begin(), b->teacher_ids.end(), teacher_b_id, teacher_a_id);
  return {};
}

void detach_class_from_activity(model::Institution& project, const std::string& activity_id,
                                const std::string& student_set_id) {
  model::Activity* activity = find_activity(project, activity_id);
  if (activity == nullptr) return;
  // A sole class is kept; with two or more, an id that is not listed removes nothing.
  if (activity->student_set_ids.size() > 1) std::erase(activity->student_set_ids, student_set_id);
  reconcile_last_generation(project);
}

}  // namespace vorne::scheduler::editing
