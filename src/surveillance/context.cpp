/*
 * Builds the lookup tables a plan starts from out of the current timetable and the current
 * surveillance plan. Placements are joined to their activities and assignments to their sessions
 * by id, and a record whose counterpart is missing is skipped rather than reported. Either source
 * may be absent, in which case its table stays empty.
 */
#include "surveillance/context.hpp"

#include <algorithm>
#include <optional>

namespace vorne::surveillance {
namespace {

// The first record of `records` for each id: later duplicates never win.
template <class Record>
std::unordered_map<std::string_view, const Record*> first_by_id(
    const std::vector<Record>& records) {
  // Keys and values point into `records`, so the map is usable only while that vector is left
  // unchanged.
  std::unordered_map<std::string_view, const Record*> first;
  first.reserve(records.size());
  for (const Record& record : records) first.try_emplace(record.id, &record);
  return first;
}

// Reads last_generation without testing it; the caller must have checked that it is set.
void gather_teaching_slots(const model::Institution& project, SurveillanceContext& context) {
  const auto activity_of = first_by_id(project.activities);
  for (const model::PlacedActivity& placement : project.last_generation->placements) {
    const auto activity = activity_of.find(placement.activity_id);
    if (activity == activity_of.end()) continue;
    const auto slot = teaching_slot_of(project.time_grid, *activity->second, placement);
    if (!slot) continue;
    for (const std::string& teacher : activity->second->teacher_ids) {
      context.teaching_slots[teacher].push_back(*slot);
    }
  }
}

// Needs last_surveillance_generation to be set, which the caller checks.
void gather_prior_minutes(const model::Institution& project, const SessionIdSet& planned,
                          SurveillanceContext& context) {
  const auto session_of = first_by_id(project.surveillance_sessions);
  for (const model::SurveillanceAssignment& assignment :
       project.last_surveillance_generation->assignments) {
    // Sessions being planned add their minutes during the run, so counting them here would charge
    // the person twice.
    if (planned.contains(assignment.session_id)) continue;
    const auto session = session_of.find(assignment.session_id);
    if (session == session_of.end()) continue;
    // A person met for the first time starts at 0; the reference then lets later assignments add
    // to the same total.
    Minutes& minutes =
        context.prior_minutes[{assignment.surveillant_kind, assignment.surveillant_id}];
    minutes = add_minutes(minutes, hours_to_minutes(session->second->duration_hours));
  }
}

}  // namespace

std::optional<TeachingSlot> teaching_slot_of(const model::TimeGrid& grid,
                                             const model::Activity& activity,
                                             const model::PlacedActivity& placement) {
  if (placement.start.day >= grid.days.size()) return std::nullopt;
  const std::uint64_t first = placement.start.period;
  if (first >= grid.periods.size()) return std::nullopt;
  // A block index past the activity's list is treated as a single period.
  std::uint64_t periods = 1;
  if (placement.block_index < activity.blocks.size()) {
    // The floor of 1 also keeps `periods - 1` below from wrapping.
    periods = std::max<std::uint64_t>(activity.blocks[placement.block_index].duration, 1);
  }
  // Written as a subtraction so that a huge duration cannot overflow a sum. In a grid of 6
  // periods, starting at index 4, 2 periods fit (1 < 2) and 3 do not (2 >= 2).
  if (periods - 1 >= grid.periods.size() - first) return std::nullopt;
  const std::uint64_t last = first + periods - 1;
  // Only the two outer labels are read, so breaks between the periods count as part of the lesson.
  const auto start = parse_period_label(grid.periods[first].label);
  const auto end = parse_period_label(grid.periods[last].label);
  if (!start || !end) return std::nullopt;
  return TeachingSlot{static_cast<std::uint32_t>(placement.start.day), start->start, end->end};
}

SurveillanceContext teacher_busy_slots(const model::Institution& project,
                                       const SessionIdSet& planned) {
  SurveillanceContext context;
  for (const model::StudentSet& set : project.student_sets) {
    if (set.parent_id) context.class_parents[set.id] = *set.parent_id;
  }
  if (project.last_generation) gather_teaching_slots(project, context);
  if (project.last_surveillance_generation) gather_prior_minutes(project, planned, context);
  return context;
}

}  // namespace vorne::surveillance
