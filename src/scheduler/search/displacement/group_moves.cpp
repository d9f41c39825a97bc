// An option group moved as a whole, with the lessons it displaces taking the start it leaves.

#include <algorithm>
#include <functional>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/rooms/room_choice.hpp"
#include "scheduler/search/displacement/displacement.hpp"

namespace vorne::scheduler::displacement {

// A session of an option group is offered only its placed partners' start, and the search never
// displaces a session of an option group: a partner placed where the session cannot go (its
// teacher unavailable, its week full) would hold the group apart for good. So, when the start is
// refused, the group is moved as a whole to a start where every member fits; the movable
// sessions it displaces there take the start it leaves when they fit, so that the classes' days
// keep their shape, and another option group in the way leaves whole, to meet again later. When
// no start takes the whole group, the partners are only taken out.
bool Search::regroup(std::size_t target) {
  const Occurrence& occurrence = occurrences_[target];
  if (!occurrence.group) return false;
  bool locked = false;
  const std::vector<std::size_t> partners = placed_mates(target, locked);
  if (locked) return false;
  if (partners.empty()) return false;
  std::vector<Placement> left;
  for (std::size_t position : partners) {
    left.push_back(placements_[position]);
    take(placements_[position]);
  }
  if (auto move = cheapest_group_move(target, partners, left)) {
    apply_group_move(target, partners, *move);
    return true;
  }
  if (!removal_ok(left, partners)) {
    for (const Placement& p : left) put(p);
    return false;
  }
  for (auto position = partners.rbegin(); position != partners.rend(); ++position) {
    erase_at(*position);
  }
  for (const Placement& p : left) {
    mark_tabu(p);
    unplaced_.push_back(p.occurrence_index);
  }
  return true;
}

std::optional<Search::GroupMove> Search::cheapest_group_move(
    std::size_t target, const std::vector<std::size_t>& partners,
    const std::vector<Placement>& left) {
  std::vector<model::TimeSlot> slots = non_break_slots(model_);
  random_.shuffle(slots);
  std::vector<std::size_t> members;
  for (const Placement& p : left) members.push_back(p.occurrence_index);
  members.push_back(target);
  std::optional<GroupMove> best;
  for (const model::TimeSlot& slot : slots) {
    if (slot.day == left.front().day && slot.period == left.front().period) continue;
    auto move = group_move_at(members, partners, left, slot);
    if (move && (!best || move->cost < best->cost)) {
      best = std::move(move);
      if (best->cost < 100) break;
    }
  }
  return best;
}

// `members` are the partners' sessions in their order, then the target.
std::optional<Search::GroupMove> Search::group_move_at(const std::vector<std::size_t>& members,
                                                       const std::vector<std::size_t>& partners,
                                                       const std::vector<Placement>& left,
                                                       model::TimeSlot slot) {
  for (std::size_t member : members) {
    if (!open_start(member, slot.day, slot.period)) return std::nullopt;
  }
  GroupMove move;
  std::vector<std::size_t>& near = group_near_;
  near.clear();
  begin_gathering();
  for (std::size_t member : members) {
    const ActivityRef& activity = activity_of(member);
    append_near_on_day(activity, slot.day, std::span(&activity.fixed_room, 1), near);
  }
  sort_unique(near);
  for (std::size_t position : near) {
    if (std::find(partners.begin(), partners.end(), position) != partners.end()) continue;
    const Placement& p = placements_[position];
    const Occurrence& other = occurrences_[p.occurrence_index];
    const bool hit = std::any_of(members.begin(), members.end(), [&](std::size_t member) {
      const std::uint64_t end = slot.period + occurrences_[member].duration;
      return p.day == slot.day && p.period < end && slot.period < p.period + other.duration &&
             conflicts_with(member, p);
    });
    if (!hit) continue;
    if (other.lock) return std::nullopt;
    if (other.group) {
      // Another option group in the way leaves with all its partners; it meets again later.
      bool locked = false;
      const auto mates = placed_mates(p.occurrence_index, locked);
      if (locked) return std::nullopt;
      move.conflicts.insert(move.conflicts.end(), mates.begin(), mates.end());
      continue;
    }
    move.conflicts.push_back(position);
  }
  std::sort(move.conflicts.begin(), move.conflicts.end());
  move.conflicts.erase(std::unique(move.conflicts.begin(), move.conflicts.end()),
                       move.conflicts.end());
  for (std::size_t position : move.conflicts) take(placements_[position]);
  bool feasible = true;
  for (std::size_t member : members) {
    const Occurrence& o = occurrences_[member];
    const ActivityRef& activity = activity_of(member);
    const Index room = pick_preferred_room(model_, activity, slot.day, slot.period, o.duration);
    const bool names_rooms = activity.fixed_room != kNone || !activity.preferred_rooms.empty();
    if ((room == kNone && names_rooms) || !can_place(model_, activity, o.duration, slot.day,
                                                     slot.period, room, model_group_[member])) {
      feasible = false;
      break;
    }
    move.members.push_back({slot.day, slot.period, member, room});
    put(move.members.back());
  }
  std::uint64_t unplaced = 0;
  if (feasible) {
    std::vector<Placement> removed = left;
    for (std::size_t position : move.conflicts) {
      const Placement& p = placements_[position];
      const bool grouped = occurrences_[p.occurrence_index].group.has_value();
      move.refilled.push_back(grouped ? std::nullopt : refill(p, slot, left.front()));
      if (move.refilled.back()) {
        put(*move.refilled.back());
      } else {
        ++unplaced;
      }
      removed.push_back(p);
    }
    std::vector<std::size_t> skipped = partners;
    skipped.insert(skipped.end(), move.conflicts.begin(), move.conflicts.end());
    feasible = removal_ok(removed, skipped);
    if (!feasible) {
      move.filler = fill_left_start(left, removed, skipped);
      feasible = move.filler.has_value();
    }
  }
  if (move.filler) {
    if (move.filler->second) take(*move.filler->second);
    put(placements_[move.filler->first]);
  }
  for (const auto& p : move.refilled) {
    if (p) take(*p);
  }
  for (const Placement& p : move.members) take(p);
  for (std::size_t position : move.conflicts) put(placements_[position]);
  if (!feasible) return std::nullopt;
  if (move.filler && !move.filler->second) ++unplaced;
  move.cost = 100 * unplaced + random_.below(10);
  for (const Placement& p : move.members) {
    if (tabu(p.occurrence_index, p.day, p.period)) move.cost += 1000;
  }
  return move;
}

// The displaced session at the same offset in the start the group leaves, when it fits there.
std::optional<Placement> Search::refill(const Placement& displaced, model::TimeSlot taken,
                                        const Placement& vacated) {
  if (displaced.period + vacated.period < taken.period) return std::nullopt;
  return movable_to(displaced, vacated.day, displaced.period + vacated.period - taken.period);
}

// The Placement of a session that is out of the model at (day, period), when it may go there.
std::optional<Placement> Search::movable_to(const Placement& from, std::uint64_t day,
                                            std::uint64_t period) {
  const Occurrence& o = occurrences_[from.occurrence_index];
  const ActivityRef& activity = activity_of(from.occurrence_index);
  if (model_.block_mask(day, period, o.duration) == 0) return std::nullopt;
  const Index room = pick_preferred_room(model_, activity, day, period, o.duration);
  const bool names_rooms = activity.fixed_room != kNone || !activity.preferred_rooms.empty();
  if (room == kNone && names_rooms) return std::nullopt;
  if (!can_place(model_, activity, o.duration, day, period, room, kNone)) return std::nullopt;
  return Placement{day, period, from.occurrence_index, room};
}

// A group leaving the middle of its classes' day leaves a hole there; a movable session of the
// same day that shares a class or a teacher with the group may close it by moving into the start
// or, failing that, by leaving the day. On success the model holds the change.
std::optional<std::pair<std::size_t, std::optional<Placement>>> Search::fill_left_start(
    const std::vector<Placement>& left, std::vector<Placement> removed,
    std::vector<std::size_t> skipped) {
  const Placement& vacated = left.front();
  std::vector<std::size_t> related;
  std::vector<std::size_t> near;
  begin_gathering();
  for (const Placement& partner : left) {
    append_near_on_day(activity_of(partner.occurrence_index), vacated.day, {}, near);
  }
  sort_unique(near);
  for (std::size_t position : near) {
    const Placement& p = placements_[position];
    if (p.day != vacated.day) continue;
    if (std::find(skipped.begin(), skipped.end(), position) != skipped.end()) continue;
    const Occurrence& other = occurrences_[p.occurrence_index];
    if (other.lock || other.group) continue;
    const ActivityRef& activity = activity_of(p.occurrence_index);
    const bool near = std::any_of(left.begin(), left.end(), [&](const Placement& partner) {
      const ActivityRef& group_activity = activity_of(partner.occurrence_index);
      return shares(activity.teachers, group_activity.teachers) ||
             shares(activity.occupied_sets, group_activity.occupied_sets);
    });
    if (!near) continue;
    related.push_back(position);
    take(p);
    if (auto moved = movable_to(p, vacated.day, vacated.period)) {
      put(*moved);
      removed.push_back(p);
      skipped.push_back(position);
      if (removal_ok(removed, skipped)) {
        return std::pair{position, moved};
      }
      removed.pop_back();
      skipped.pop_back();
      take(*moved);
    }
    put(p);
  }
  for (std::size_t position : related) {
    const Placement& p = placements_[position];
    take(p);
    removed.push_back(p);
    skipped.push_back(position);
    if (removal_ok(removed, skipped)) {
      return std::pair{position, std::optional<Placement>{}};
    }
    removed.pop_back();
    skipped.pop_back();
    put(p);
  }
  return std::nullopt;
}

void Search::apply_group_move(std::size_t target, const std::vector<std::size_t>& partners,
                              const GroupMove& move) {
  for (std::size_t index = 0; index < partners.size(); ++index) {
    mark_tabu(placements_[partners[index]]);
    replace_at(partners[index], move.members[index]);
    put(move.members[index]);
  }
  std::vector<std::size_t> leaving;
  if (move.filler) {
    const auto& [position, moved] = *move.filler;
    if (moved) {
      take(placements_[position]);
      mark_tabu(placements_[position]);
      replace_at(position, *moved);
      put(*moved);
    } else {
      leaving.push_back(position);
    }
  }
  for (std::size_t index = 0; index < move.conflicts.size(); ++index) {
    const std::size_t position = move.conflicts[index];
    if (!move.refilled[index]) {
      leaving.push_back(position);
      continue;
    }
    take(placements_[position]);
    mark_tabu(placements_[position]);
    ++move_counts_[placements_[position].occurrence_index];
    replace_at(position, *move.refilled[index]);
    put(placements_[position]);
  }
  std::sort(leaving.begin(), leaving.end(), std::greater<>());
  for (std::size_t position : leaving) {
    const Placement displaced = placements_[position];
    erase_at(position);
    take(displaced);
    mark_tabu(displaced);
    ++move_counts_[displaced.occurrence_index];
    unplaced_.push_back(displaced.occurrence_index);
  }
  put(move.members.back());
  push(move.members.back());
  std::erase(unplaced_, target);
  note_progress();
}

}  // namespace vorne::scheduler::displacement
