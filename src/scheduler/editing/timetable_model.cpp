/*
 * Rebuilds the scheduler's view of the recorded timetable from the project on each call, keeping
 * no state in between. Each recorded placement is tied to its activity by id, measured against the
 * grid and entered in the model; those that also match an occurrence are listed for later judging.
 * A single feasibility question through can_place_session_at therefore costs a full rebuild.
 */
#include "scheduler/editing/timetable_model.hpp"

#include <algorithm>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"

namespace vorne::scheduler::editing {
namespace {

// Walks backwards so that the lowest index is written last and stays: activity indices 0, 0, 1
// give [0, 2]. An activity with no occurrence keeps occurrences.size(), which occurrence_of turns
// into no result.
std::vector<std::size_t> first_occurrences(const std::vector<Occurrence>& occurrences,
                                           std::size_t activities) {
  std::vector<std::size_t> first(activities, occurrences.size());
  for (std::size_t index = occurrences.size(); index-- > 0;) {
    first[occurrences[index].activity_index] = index;
  }
  return first;
}

// The block's duration as the scheduler counts it: 1 for a missing block or a stored 0.
std::uint32_t duration_of(const model::Activity& activity, std::uint64_t block_index) {
  if (block_index >= activity.blocks.size()) return 1;
  return std::max<std::uint32_t>(1, activity.blocks[block_index].duration);
}

}  // namespace

// Takes an activity's blocks to lie side by side in block order, so a first occurrence of 4 and
// block 2 lead to 6; the entry there must bear both numbers, or the answer is none. The activity
// position itself is not checked and must be valid.
std::optional<std::size_t> occurrence_of(const TimetableWeek& week, std::size_t activity,
                                         std::uint64_t block_index) {
  const std::size_t first = week.first_occurrence[activity];
  const std::size_t at = first + block_index;
  if (at >= week.occurrences.size() || week.occurrences[at].activity_index != activity ||
      week.occurrences[at].block_index != block_index) {
    return std::nullopt;
  }
  return at;
}

TimetableWeek build_timetable_week(const model::Institution& project,
                                   const SessionKeySet& excluded) {
  TimetableWeek week{.occurrences = expand_occurrences(project.activities),
                     .first_occurrence = {},
                     .model = build_scheduling_model(project),
                     .placements = {},
                     .records = {}};
  // A lock tells a generation where to put a session first; by hand, every session is held to
  // the rules, locked or not.
  for (Occurrence& occurrence : week.occurrences) occurrence.lock.reset();
  week.first_occurrence = first_occurrences(week.occurrences, project.activities.size());
  // Without a generation the placement lists stay empty, but first_occurrence is already filled,
  // so occurrence_of can be used on the result.
  if (!project.last_generation) return week;
  const ActivityIndex index = index_activities_by_id(project.activities);
  SchedulingModel& scheduling = week.model;
  const auto& recorded = project.last_generation->placements;
  for (std::size_t record = 0; record < recorded.size(); ++record) {
    const model::PlacedActivity& placed = recorded[record];
    if (!excluded.empty() && excluded.contains({placed.activity_id, placed.block_index})) continue;
    const auto found = index.find(placed.activity_id);
    if (found == index.end()) continue;
    const model::Activity& activity = project.activities[found->second];
    const std::uint32_t duration = duration_of(activity, placed.block_index);
    const auto [day, period] = placed.start;
    if (scheduling.block_mask(day, period, duration) == 0) continue;
    // The room comes from the record, not from the activity, since a swap may have given the
    // session another one.
    const Index room = placed.room_id ? scheduling.room_index(*placed.room_id) : kNone;
    const ActivityRef& compiled = scheduling.activity(found->second);
    place_occurrence(scheduling, compiled, duration, day, period, room, compiled.group);
    // The two lists grow together, so one position serves both; the model has already taken the
    // block, matched or not.
    if (const auto occurrence = occurrence_of(week, found->second, placed.block_index)) {
      week.placements.push_back({day, period, *occurrence, room});
      week.records.push_back(record);
    }
  }
  return week;
}

SchedulingModel build_model_with_timetable(const model::Institution& project,
                                           const SessionKeySet& excluded) {
  return build_timetable_week(project, excluded).model;
}

bool can_place_session_at(const model::Institution& project, const SessionKeySet& excluded,
                          const model::Activity& activity, std::uint32_t duration,
                          std::uint64_t day, std::uint64_t period) {
  // Unless its key is in `excluded`, the session being moved still stands in this model and may
  // block its own move.
  SchedulingModel scheduling = build_model_with_timetable(project, excluded);
  const ActivityRef compiled = scheduling.compile_activity(activity);
  return can_place(scheduling, compiled, duration, day, period, compiled.fixed_room,
                   compiled.group);
}

}  // namespace vorne::scheduler::editing
