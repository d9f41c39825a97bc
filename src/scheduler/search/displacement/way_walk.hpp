#pragma once

// The walk over the sessions in a target's way at a start, for the moves that ask who is in the
// way (the single ejection, the chains and the block exchange).

#include "scheduler/search/displacement/displacement.hpp"

namespace vorne::scheduler::displacement {

// Calls `visit` with each placed session in the target's way at the start (overlapping it, with
// a teacher, a class or the target's room in common), once each, until it answers false. The
// sessions are read from the day lists of the target's people and room, each list as it
// stands; `visit` may mark more sessions as met (gathered_), which are then passed over. A
// session in one of the target's teachers' lists or in its room's shares that teacher or room;
// one in a class's list shares that class, which a partner of the target's own option group may
// do.
template <typename Visit>
void Search::for_each_in_the_way(std::size_t target, std::uint64_t day, std::uint64_t start,
                                 Visit&& visit) {
  if (day >= model_.days()) return;
  begin_gathering();
  const std::uint64_t end = start + occurrences_[target].duration;
  const ActivityRef& activity = activity_of(target);
  const Index own_group = model_group_[target];
  bool going = true;
  const auto walk = [&](const std::vector<DayEntry>& list, bool shares_by_list) {
    for (const DayEntry& entry : list) {
      if (!going) return;
      if (entry.start >= end || start >= entry.end) continue;
      const std::size_t occurrence = entry.occurrence;
      if (gathered_.marked(occurrence)) continue;
      const bool same_group = own_group != kNone && model_group_[occurrence] == own_group;
      if (!shares_by_list && same_group &&
          !conflicts_with(target, placements_[position_of_[occurrence]])) {
        continue;
      }
      gathered_.mark(occurrence);
      going = visit(occurrence);
    }
  };
  const std::uint64_t days = model_.days();
  for (Index t : activity.teachers) {
    if (t != kNone) walk(teacher_day_[t * days + day], true);
  }
  for (Index set : activity.occupied_sets) {
    if (set != kNone) walk(set_day_[set * days + day], false);
  }
  if (activity.fixed_room != kNone) walk(room_day_[activity.fixed_room * days + day], true);
}

// Whether the session may take the start with only sessions that `leaving` names (by their
// occurrence) in its way: movable_conflicts' answer with those taken off its list, without
// the list, for the starts where a list left non-empty is refused all the same.
template <typename Leaving>
bool Search::way_clear(std::size_t session, std::uint64_t day, std::uint64_t start,
                       Leaving&& leaving) {
  const bool grouped = model_group_[session] != kNone;
  bool clear = true;
  for_each_in_the_way(session, day, start, [&](std::size_t occurrence) {
    if (occurrences_[occurrence].lock) {
      clear = false;
    } else if (model_group_[occurrence] == kNone) {
      clear = leaving(occurrence);
    } else if (grouped) {
      clear = false;
    } else {
      for (std::size_t mate : mates_[occurrence]) {
        gathered_.mark(mate);
        if (position_of_[mate] == kOut) continue;
        if (occurrences_[mate].lock || !leaving(mate)) {
          clear = false;
          break;
        }
      }
    }
    return clear;
  });
  return clear;
}

}  // namespace vorne::scheduler::displacement
