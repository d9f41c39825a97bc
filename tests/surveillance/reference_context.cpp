// The context as its rules are written: the first activity of each placement and the first
// session of each assignment are found by walking the lists.

#include <algorithm>
#include <optional>

#include "reference_planner.hpp"

namespace vorne::surveillance::reference {
namespace {

// Walks the list from the front, so when two records share an id the earlier one is found. The
// pointer aims into the vector itself and holds only while that vector is neither changed nor
// destroyed; null means no record has the id.
template <class Record>
const Record* first_with_id(const std::vector<Record>& records, const std::string& id) {
  const auto found = std::find_if(records.begin(), records.end(),
                                  [&](const Record& record) { return record.id == id; });
  return found == records.end() ? nullptr : &*found;
}

// Reads last_generation without testing it, so the caller must do so first. A placement whose
// activity is unknown, or that yields no slot, adds nothing. An activity with two teachers puts
// the same slot in both lists.
void gather_teaching_slots(const model::Institution& project, SurveillanceContext& context) {
  for (const model::PlacedActivity& placement : project.last_generation->placements) {
    const model::Activity* activity = first_with_id(project.activities, placement.activity_id);
    if (activity == nullptr) continue;
    const auto slot = teaching_slot_of(project.time_grid, *activity, placement);
    if (!slot) continue;
    for (const std::string& teacher : activity->teacher_ids) {
      context.teaching_slots[teacher].push_back(*slot);
    }
  }
}

void gather_prior_minutes(const model::Institution& project, const SessionIdSet& planned,
                          SurveillanceContext& context) {
  for (const model::SurveillanceAssignment& assignment :
       project.last_surveillance_generation->assignments) {
    // The run adds the minutes of planned sessions itself, on top of these totals; keeping them
    // here would count them twice.
    if (planned.contains(assignment.session_id)) continue;
    const model::SurveillanceSession* session =
        first_with_id(project.surveillance_sessions, assignment.session_id);
    if (session == nullptr) continue;
    Minutes& minutes =
        context.prior_minutes[{assignment.surveillant_kind, assignment.surveillant_id}];
    minutes = add_minutes(minutes, hours_to_minutes(session->duration_hours));
  }
}

}  // namespace

SurveillanceContext teacher_busy_slots(const model::Institution& project,
                                       const SessionIdSet& planned) {
  SurveillanceContext context;
  for (const model::StudentSet& set : project.student_sets) {
    // Only sets with a parent get an entry, so a failed lookup means there is no parent to inherit
    // from.
    if (set.parent_id) context.class_parents[set.id] = *set.parent_id;
  }
  if (project.last_generation) gather_teaching_slots(project, context);
  if (project.last_surveillance_generation) gather_prior_minutes(project, planned, context);
  return context;
}

}  // namespace vorne::surveillance::reference
