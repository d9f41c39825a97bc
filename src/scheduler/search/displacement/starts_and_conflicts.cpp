// The starts a session may take, and the sessions in its way at each.

#include <algorithm>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/search/displacement/displacement.hpp"
#include "scheduler/search/displacement/way_walk.hpp"

namespace vorne::scheduler::displacement {

// Kept out of line: a session's starts are filled once, and open_start is asked at every start
// the search looks at.
const std::vector<DayMask>& Search::fill_open_starts(std::size_t occurrence) {
  if (!empty_model_) {
    empty_model_.emplace(model_);
    empty_model_->reset_occupancy();
  }
  std::vector<DayMask>& starts = open_starts_[occurrence];
  starts.assign(model_.days(), 0);
  const ActivityRef& activity = activity_of(occurrence);
  const std::uint32_t duration = occurrences_[occurrence].duration;
  for (std::uint64_t d = 0; d < model_.days(); ++d) {
    for (std::uint64_t p = 0; p < model_.cell_periods(); ++p) {
      if (cells_allow(*empty_model_, activity, duration, d, p, kNone, kNone)) {
        starts[d] |= DayMask{1} << p;
      }
    }
  }
  return starts;
}

void Search::mark_tabu(const Placement& p) {
  const std::uint64_t until = iteration_ + 9 + random_.below(8);
  if (p.day < model_.days() && p.period < model_.periods()) {
    tabu_[tabu_cell(p.occurrence_index, p.day, p.period)] = until;
  }
}

// Calls `fn` with the day of each of the activity's other blocks, only when its blocks are tied
// to each other by day.
template <typename Fn>
void Search::for_each_other_block_day(std::size_t target, Fn&& fn) const {
  const Occurrence& occurrence = occurrences_[target];
  const model::Activity& activity = project_.activities[occurrence.activity_index];
  if (!any_relation(activity,
                    [](model::BlockRelation r) { return r != model::BlockRelation::Free; })) {
    return;
  }
  for (std::size_t sibling : siblings_[target]) {
    if (position_of_[sibling] == kOut) continue;
    const Placement& placement = placements_[position_of_[sibling]];
    if (occurrences_[sibling].block_index != occurrence.block_index &&
        placement.day < model_.days()) {
      fn(placement.day);
    }
  }
}

std::vector<model::TimeSlot> Search::candidates_for(std::size_t target) {
  std::vector<model::TimeSlot> slots;
  candidates_for(target, slots);
  return slots;
}

// The same starts written into `slots`, whose room the chains keep from one call to the next.
void Search::candidates_for(std::size_t target, std::vector<model::TimeSlot>& slots) {
  const Occurrence& occurrence = occurrences_[target];
  const model::Activity& activity = project_.activities[occurrence.activity_index];
  if (const std::size_t partner = first_placed_mate(target); partner != kOut) {
    slots.assign(1, model::TimeSlot{placements_[partner].day, placements_[partner].period});
  } else if (any_relation(activity, [](model::BlockRelation r) {
               return r == model::BlockRelation::AdjacentSameDay;
             })) {
    slots =
        candidate_slots(model_, occurrences_, placements_, target, activity_of(target), random_);
  } else {
    if (model_.days() <= kMaskedDays) {
      std::uint64_t skipped = 0;
      for_each_other_block_day(target,
                               [&](std::uint64_t day) { skipped |= std::uint64_t{1} << day; });
      slots = week_starts(skipped);
    } else {
      non_break_slots(model_, days_of_other_blocks(target), slots);
    }
  }
  random_.shuffle(slots);
}

std::vector<bool> Search::days_of_other_blocks(std::size_t target) const {
  std::vector<bool> days(model_.days(), false);
  for_each_other_block_day(target, [&](std::uint64_t day) { days[day] = true; });
  return days;
}

// The starts off the breaks on the days outside `skipped` (a bit per day, for a week of at most
// 64 days), in non_break_slots' order. A session's list changes only with its other blocks'
// days, and the chains ask for one at most of the starts they look at: each list is built once.
const std::vector<model::TimeSlot>& Search::week_starts(std::uint64_t skipped) {
  const auto [found, added] = week_starts_.try_emplace(skipped);
  if (added) {
    std::vector<bool> skip(model_.days(), false);
    for (std::uint64_t day = 0; day < model_.days(); ++day) skip[day] = (skipped >> day) & 1;
    non_break_slots(model_, skip, found->second);
  }
  return found->second;
}

bool Search::conflicts_with(std::size_t target, const Placement& placement) const {
  const ActivityRef& activity = activity_of(target);
  const ActivityRef& other_activity = activity_of(placement.occurrence_index);
  if (shares(activity.teachers, other_activity.teachers)) return true;
  const bool same_group = model_group_[target] != kNone &&
                          model_group_[target] == model_group_[placement.occurrence_index];
  if (!same_group && shares(other_activity.occupied_sets, activity.occupied_sets)) return true;
  return activity.fixed_room != kNone && placement.room == activity.fixed_room;
}

// Fills `conflicts` (cleared first: callers keep one list for all the starts they look at) and
// answers false when a locked session, or an option group for a target of one, is in the way.
bool Search::movable_conflicts(std::size_t target, std::uint64_t day, std::uint64_t start,
                               std::vector<std::size_t>& conflicts) {
  conflicts.clear();
  const bool grouped = model_group_[target] != kNone;
  bool refused = false;
  for_each_in_the_way(target, day, start, [&](std::size_t occurrence) {
    if (occurrences_[occurrence].lock) {
      refused = true;
      return false;
    }
    if (model_group_[occurrence] == kNone) {
      conflicts.push_back(position_of_[occurrence]);
      return true;
    }
    // An option group in the way leaves whole, every partner of that block with it; it meets
    // again later, where its members find a common start.
    if (grouped) {
      refused = true;
      return false;
    }
    for (std::size_t mate : mates_[occurrence]) {
      gathered_.mark(mate);
      if (position_of_[mate] == kOut) continue;
      if (occurrences_[mate].lock) {
        refused = true;
        return false;
      }
      conflicts.push_back(position_of_[mate]);
    }
    return true;
  });
  if (refused) return false;
  sort_unique(conflicts);
  return true;
}

}  // namespace vorne::scheduler::displacement
