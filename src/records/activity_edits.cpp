/*
 * Edits the project's courses and rules in place, then brings the last timetable into line with
 * them. Additions, updates and rule deletions hand that work to reconcile_last_generation, and
 * they do so even when the id was not found. Deleting a course takes its own entries out of the
 * timetable and only has the score counted again.
 */
#include "records/activity_edits.hpp"

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/uuid.hpp"
#include "records/constraint_mentions.hpp"
#include "records/record_lists.hpp"
#include "scheduler/editing/reconciliation.hpp"

namespace vorne::records {
namespace {

// Takes the activity's entries out of the last timetable. The explanations follow the ids only
// while the two lists are aligned; a stored project may hold fewer explanations, and then which
// explanation belongs to which id is unknown, so they are left alone.
void remove_from_last_generation(model::GenerationResult& result, std::string_view id) {
  std::erase_if(result.placements,
                [&](const model::PlacedActivity& placed) { return placed.activity_id == id; });
  std::vector<std::string>& ids = result.unplaced_activity_ids;
  std::vector<std::string>& explanations = result.unplaced_explanations;
  if (ids.size() == explanations.size()) {
    // Both lists are compacted in step, so each explanation stays with its id. Removing A from A,
    // B, A, C moves B to 0 and C to 1, and both lists are cut to 2.
    std::size_t kept = 0;
    for (std::size_t index = 0; index < ids.size(); ++index) {
      if (ids[index] == id) continue;
      // Skips moving a string onto itself while nothing has been removed yet.
      if (kept != index) {
        ids[kept] = std::move(ids[index]);
        explanations[kept] = std::move(explanations[index]);
      }
      ++kept;
    }
    ids.resize(kept);
    explanations.resize(kept);
  } else {
    erase_id(ids, id);
  }
}

}  // namespace

std::string add_activity(model::Institution& project, model::ActivityInput activity) {
  project.activities.push_back(
      model::activity_with_id(platform::new_uuid_v4(), std::move(activity)));
  // Copied before reconciliation, which receives the whole project to change.
  std::string id = project.activities.back().id;
  scheduler::reconcile_last_generation(project);
  return id;
}

void update_activity(model::Institution& project, std::string_view id,
                     model::ActivityInput activity) {
  // The id is moved into the replacement before the assignment overwrites the record, so rules and
  // placements that refer to it still match.
  if (model::Activity* found = find_by_id(project.activities, id)) {
    *found = model::activity_with_id(std::move(found->id), std::move(activity));
  }
  scheduler::reconcile_last_generation(project);
}

void delete_activity(model::Institution& project, std::string_view id_view) {
  const std::string id(id_view);  // the caller's text may live in the records removed
  erase_by_id(project.activities, id);
  remove_constraints_mentioning(project.constraints, id);
  // Comes last, so that the new score is counted without the course and without the rules that
  // named it.
  if (project.last_generation) {
    remove_from_last_generation(*project.last_generation, id);
    scheduler::rescore_last_generation(project);
  }
}

void add_constraint(model::Institution& project, model::Constraint constraint) {
  project.constraints.push_back(std::move(constraint));
  scheduler::reconcile_last_generation(project);
}

void update_constraint(model::Institution& project, std::string_view id,
                       model::Constraint constraint) {
  if (model::Constraint* found = find_by_id(project.constraints, id)) {
    found->kind = std::move(constraint.kind);
    found->is_hard = constraint.is_hard;
  }
  scheduler::reconcile_last_generation(project);
}

void delete_constraint(model::Institution& project, std::string_view id_view) {
  // Copied for the same reason as in delete_activity.
  const std::string id(id_view);
  erase_by_id(project.constraints, id);
  scheduler::reconcile_last_generation(project);
}

}  // namespace vorne::records
