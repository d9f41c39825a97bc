#pragma once

// Which room a block gets at a given start. `pick_preferred_room` is strict: it answers only a
// room that is really free (or the fixed room, which the feasibility test examines).
// `choose_room_for_slot` is forgiving, for blocks that must go to their slot whatever happens:
// the activity's rooms, then free rooms of the same kind, then the first room anyway.

#include <cstdint>
#include <string>
#include <vector>

#include "model/school/room.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

struct RoomChoice {
  enum class Kind { OutOfGrid, NoRoom, Chosen };
  Kind kind = Kind::NoRoom;
  Index room = kNone;  // set for Chosen
  friend bool operator==(const RoomChoice&, const RoomChoice&) = default;
};

// The room's type when set (even empty), else the first white-space separated word of its name.
std::string short_label(const model::Room& room);

// The fixed room, then the preferred rooms in stored order; repeats stay.
std::vector<Index> room_candidates(const ActivityRef& activity);

bool room_free_for_slots(const std::vector<model::TimeSlot>& slots, const SchedulingModel& model,
                         Index room);
bool room_free_for_block(const SchedulingModel& model, Index room, std::uint64_t day,
                         std::uint64_t period, std::uint32_t duration);

// The fixed room untested, else the first preferred room free for the whole block, else kNone.
Index pick_preferred_room(const SchedulingModel& model, const ActivityRef& activity,
                          std::uint64_t day, std::uint64_t period, std::uint32_t duration);

RoomChoice choose_room_for_slot(const SchedulingModel& model, const ActivityRef& activity,
                                std::uint64_t day, std::uint64_t period, std::uint32_t duration);

}  // namespace vorne::scheduler
