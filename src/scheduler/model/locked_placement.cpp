/*
 * Places locked blocks in three numbered passes, with a matching step between the first and the
 * second. Each pass asks `room_of_pass` for a room, and a block that gets an answer is booked into
 * the model at once, so later blocks and passes see its room as taken. The flags in `placed` carry
 * progress from step to step: a block placed earlier is passed over later. The matching works out
 * its rooms against an unchanged model first and books them afterwards, one by one.
 */
#include "scheduler/model/locked_placement.hpp"

#include <algorithm>
#include <optional>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/rooms/room_choice.hpp"

namespace vorne::scheduler {
namespace {

// The lock must be set. `place_occurrence` books nothing when this mask is 0, so without this test
// a block could be listed as a Placement that occupies no cell.
bool lock_fits(const SchedulingModel& model, const Occurrence& occurrence) {
  return model.block_mask(occurrence.lock->day, occurrence.lock->period, occurrence.duration) != 0;
}

// Books the block and lists it in one go, which keeps the model and `placements` in step. Setting
// the `placed` flag is left to the caller.
void place_at_lock(std::size_t index, const Occurrence& occurrence, SchedulingModel& model,
                   std::vector<Placement>& placements, Index room) {
  const auto& activity = model.activity(occurrence.activity_index);
  const auto [day, period] = *occurrence.lock;
  place_occurrence(model, activity, occurrence.duration, day, period, room,
                   model.group_index(occurrence.group));
  placements.push_back({day, period, index, room});
}

// The room a pass gives the lock, kNone for no room, or nothing when the pass skips it.
std::optional<Index> room_of_pass(int pass, std::size_t index, const Occurrence& occurrence,
                                  const SchedulingModel& model,
                                  const PreviousRooms& previous_rooms) {
  const auto& activity = model.activity(occurrence.activity_index);
  const auto [day, period] = *occurrence.lock;
  if (pass == 0) {
    const auto previous = previous_rooms.find(index);
    if (previous != previous_rooms.end() &&
        room_free_for_block(model, previous->second, day, period, occurrence.duration)) {
      return previous->second;
    }
    // A previous room that is unknown or taken now leaves the block to the matching and the later
    // passes.
    return std::nullopt;
  }
  if (pass == 1) {
    const auto candidates = room_candidates(activity);
    // kNone and an empty result differ: kNone places the block without a room right here, while an
    // empty result leaves it for pass 2.
    if (candidates.empty()) return kNone;
    for (Index room : candidates) {
      if (room_free_for_block(model, room, day, period, occurrence.duration)) return room;
    }
    return std::nullopt;
  }
  // The last pass skips no lock: when no room is chosen it answers kNone, and the block is placed
  // all the same.
  const RoomChoice choice = choose_room_for_slot(model, activity, day, period, occurrence.duration);
  return choice.kind == RoomChoice::Kind::Chosen ? choice.room : kNone;
}

// Shares the preferred rooms out among locks that compete for them (augmenting paths).
class LockRoomMatching {
 public:
  LockRoomMatching(const std::vector<Occurrence>& occurrences, const SchedulingModel& model,
                   std::vector<std::size_t> competitors)
      : occurrences_(occurrences), model_(model), competitors_(std::move(competitors)) {
    // Lists each wanted room once, in order of first mention: wishes {4, 7} and {7, 2} give 4, 7,
    // 2. Elsewhere in this class a variable `room` that counts from 0 is a position in this list,
    // not a room index of the model.
    for (std::size_t competitor : competitors_) {
      for (Index room : preferred(competitor)) {
        if (std::find(rooms_.begin(), rooms_.end(), room) == rooms_.end()) rooms_.push_back(room);
      }
    }
    holders_.assign(rooms_.size(), kNoHolder);
    visited_.assign(rooms_.size(), false);
  }

  // The room each competitor holds after the matching, or kNone.
  std::vector<Index> solve() {
    // The marks last for one search only; a room tried in vain for one competitor is open again to
    // the next.
    for (std::size_t position = 0; position < competitors_.size(); ++position) {
      std::fill(visited_.begin(), visited_.end(), false);
      augment(position);
    }
    std::vector<Index> held(competitors_.size(), kNone);
    for (std::size_t room = 0; room < rooms_.size(); ++room) {
      if (holders_[room] != kNoHolder) held[holders_[room]] = rooms_[room];
    }
    return held;
  }

 private:
  static constexpr std::size_t kNoHolder = static_cast<std::size_t>(-1);

  const std::vector<Index>& preferred(std::size_t competitor) const {
    return model_.activity(occurrences_[competitor].activity_index).preferred_rooms;
  }

  // Finds a room for the competitor at `position`, moving earlier holders on where needed. Say A
  // wants rooms 4 and 7 and holds 4, then B comes and wants only 4. B marks 4 and asks A to move;
  // A passes over the marked 4 and takes 7, and B gets 4. When no chain of moves works, the
  // holders stay as they were.
  bool augment(std::size_t position) {
    const std::size_t competitor = competitors_[position];
    const Occurrence& occurrence = occurrences_[competitor];
    const auto& activity = model_.activity(occurrence.activity_index);
    const auto& wanted = preferred(competitor);
    for (std::size_t room = 0; room < rooms_.size(); ++room) {
      if (std::find(wanted.begin(), wanted.end(), rooms_[room]) == wanted.end()) continue;
      // No competitor is booked yet, so this asks only about blocks placed before the matching.
      // Rivalry among the competitors themselves is settled through `holders_`.
      if (!can_place(model_, activity, occurrence.duration, occurrence.lock->day,
                     occurrence.lock->period, rooms_[room], model_.group_index(occurrence.group))) {
        continue;
      }
      if (visited_[room]) continue;
      // Marked before the recursive call, so a chain of moves cannot return to this room and the
      // recursion must end.
      visited_[room] = true;
      if (holders_[room] == kNoHolder || augment(holders_[room])) {
        holders_[room] = position;
        return true;
      }
    }
    return false;
  }

  const std::vector<Occurrence>& occurrences_;
  const SchedulingModel& model_;
  std::vector<std::size_t> competitors_;
  std::vector<Index> rooms_;
  std::vector<std::size_t> holders_;
  std::vector<bool> visited_;
};

void match_competing_locks(const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                           std::vector<Placement>& placements, std::vector<bool>& placed) {
  std::vector<bool> has_placement(occurrences.size(), false);
  for (const Placement& placement : placements) has_placement[placement.occurrence_index] = true;
  std::vector<std::size_t> competitors;
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    const Occurrence& occurrence = occurrences[index];
    const auto& activity = model.activity(occurrence.activity_index);
    if (occurrence.lock && !has_placement[index] && activity.fixed_room == kNone &&
        !activity.preferred_rooms.empty()) {
      competitors.push_back(index);
    }
  }
  // A lone lock has nobody to share with; pass 1 looks for its room.
  if (competitors.size() < 2) return;
  const auto held = LockRoomMatching(occurrences, model, competitors).solve();
  for (std::size_t position = 0; position < competitors.size(); ++position) {
    if (held[position] == kNone) continue;
    const std::size_t index = competitors[position];
    const Occurrence& occurrence = occurrences[index];
    // The matching tested each lock as if the other competitors were absent. One booked earlier in
    // this loop may now stand in the way, so the test runs again; a refused lock goes on to pass
    // 1.
    if (!can_place(model, model.activity(occurrence.activity_index), occurrence.duration,
                   occurrence.lock->day, occurrence.lock->period, held[position],
                   model.group_index(occurrence.group))) {
      continue;
    }
    place_at_lock(index, occurrence, model, placements, held[position]);
    placed[index] = true;
  }
}

}  // namespace

void place_locked_occurrences(const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                              std::vector<Placement>& placements, std::vector<bool>& placed,
                              const PreviousRooms& previous_rooms, int first_pass, int end_pass) {
  std::vector<std::size_t> locked;
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    if (occurrences[index].lock && !placed[index]) locked.push_back(index);
  }
  // A pass runs over all waiting locks before the next one starts, so no lock falls back to a
  // later kind of room while another still waits for its turn at an earlier kind.
  for (int pass = first_pass; pass < end_pass; ++pass) {
    for (std::size_t index : locked) {
      const Occurrence& occurrence = occurrences[index];
      if (placed[index] || !lock_fits(model, occurrence)) continue;
      const auto room = room_of_pass(pass, index, occurrence, model, previous_rooms);
      if (!room) continue;
      place_at_lock(index, occurrence, model, placements, *room);
      placed[index] = true;
    }
  }
}

void place_locked_and_groups(const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                             std::vector<Placement>& placements, std::vector<bool>& placed,
                             const PreviousRooms& previous_rooms) {
  place_locked_occurrences(occurrences, model, placements, placed, previous_rooms, 0, 1);
  match_competing_locks(occurrences, model, placements, placed);
  place_locked_occurrences(occurrences, model, placements, placed, previous_rooms, 1, 3);
}

}  // namespace vorne::scheduler
