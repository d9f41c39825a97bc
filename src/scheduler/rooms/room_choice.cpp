/*
 * Tests rooms against occupancy and unavailability by bit mask and picks one for a block. The
 * block's periods on a day become one mask, which is compared with the room's busy and unavailable
 * masks for that day. The strict picker and the forgiving one share this test and differ in what
 * they answer when it fails. Nothing here changes the model, so a caller must place the block
 * before the next choice can see the room as taken.
 */
#include "scheduler/rooms/room_choice.hpp"

#include <algorithm>
#include <string_view>

#include "platform/encoding.hpp"

namespace vorne::scheduler {
namespace {

// A single shared period is enough to refuse the room: with periods 2 and 3 covered (mask 12) and
// period 3 busy (mask 8), the intersection is 8. An empty mask would pass for any room, so callers
// deal with that case first.
bool room_free_in_mask(const SchedulingModel& model, Index room, std::uint64_t day,
                       DayMask covered) {
  if (model.occupancy().room_busy[model.person_day(room, day)] & covered) return false;
  // An empty table means the room has no unavailable periods, and must be tested before indexing
  // by day.
  const auto& unavailable = model.rules().room_unavailable[room];
  return unavailable.empty() || (unavailable[day] & covered) == 0;
}

}  // namespace

std::string short_label(const model::Room& room) {
  if (room.room_type) return *room.room_type;
  const std::string_view name = room.name;
  std::size_t at = 0;
  std::size_t word_start = std::string_view::npos;
  while (at < name.size()) {
    const auto [code, length] = platform::decode_code_point(name, at);
    if (platform::is_unicode_white_space(code)) {
      // White space before the first word is skipped; after it, the break leaves `at` on the
      // separator. For "  Salle 12" the word starts at 2 and `at` stops at 7, giving "Salle".
      if (word_start != std::string_view::npos) break;
    } else if (word_start == std::string_view::npos) {
      word_start = at;
    }
    at += length;
  }
  if (word_start == std::string_view::npos) return {};
  return std::string(name.substr(word_start, at - word_start));
}

std::vector<Index> room_candidates(const ActivityRef& activity) {
  std::vector<Index> candidates;
  if (activity.fixed_room != kNone) candidates.push_back(activity.fixed_room);
  candidates.insert(candidates.end(), activity.preferred_rooms.begin(),
                    activity.preferred_rooms.end());
  return candidates;
}

bool room_free_for_slots(const std::vector<model::TimeSlot>& slots, const SchedulingModel& model,
                         Index room) {
  // An empty slot list answers true. Slots are tested one by one because they may lie on different
  // days, while a mask describes a single day.
  return std::all_of(slots.begin(), slots.end(), [&](const model::TimeSlot& slot) {
    // Slots come from block_slots; one outside the grid could hold no block at all.
    if (slot.day >= model.days() || slot.period >= model.cell_periods()) return false;
    return room_free_in_mask(model, room, slot.day, DayMask{1} << slot.period);
  });
}

bool room_free_for_block(const SchedulingModel& model, Index room, std::uint64_t day,
                         std::uint64_t period, std::uint32_t duration) {
  const DayMask covered = model.block_mask(day, period, duration);
  // A zero mask means the block does not fit the grid; without this check it would intersect
  // nothing and the room would look free.
  return covered != 0 && room_free_in_mask(model, room, day, covered);
}

Index pick_preferred_room(const SchedulingModel& model, const ActivityRef& activity,
                          std::uint64_t day, std::uint64_t period, std::uint32_t duration) {
  // This comes before the grid test, so a fixed room is answered even for a start where the block
  // does not fit.
  if (activity.fixed_room != kNone) return activity.fixed_room;
  if (activity.preferred_rooms.empty()) return kNone;
  const DayMask covered = model.block_mask(day, period, duration);
  if (covered == 0) return kNone;
  for (Index room : activity.preferred_rooms) {
    if (room_free_in_mask(model, room, day, covered)) return room;
  }
  return kNone;
}

RoomChoice choose_room_for_slot(const SchedulingModel& model, const ActivityRef& activity,
                                std::uint64_t day, std::uint64_t period, std::uint32_t duration) {
  // The grid is tested before the rooms, so a block that does not fit answers OutOfGrid even when
  // its activity names no room.
  const DayMask covered = model.block_mask(day, period, duration);
  if (covered == 0) return {RoomChoice::Kind::OutOfGrid};
  const auto candidates = room_candidates(activity);
  if (candidates.empty()) return {RoomChoice::Kind::NoRoom};
  for (Index room : candidates) {
    if (room_free_in_mask(model, room, day, covered)) return {RoomChoice::Kind::Chosen, room};
  }
  // Rooms of the same kind: those sharing a short label with a candidate.
  const auto& rooms = model.rules().project_rooms;
  // The labels are views into the model's project rooms, which stay unchanged during the call. A
  // candidate absent from that list adds no label.
  std::vector<std::string_view> labels;
  for (Index candidate : candidates) {
    const auto found = std::find_if(rooms.begin(), rooms.end(), [&](const ProjectRoom& room) {
      return room.room == candidate;
    });
    if (found != rooms.end()) labels.push_back(found->short_label);
  }
  const auto is_candidate = [&](Index room) {
    return std::find(candidates.begin(), candidates.end(), room) != candidates.end();
  };
  for (const ProjectRoom& room : rooms) {
    if (std::find(labels.begin(), labels.end(), room.short_label) == labels.end()) continue;
    // Candidates have already failed the test above, so only other rooms of the same kind are
    // worth trying.
    if (is_candidate(room.room)) continue;
    if (room_free_in_mask(model, room.room, day, covered)) {
      return {RoomChoice::Kind::Chosen, room.room};
    }
  }
  // Chosen does not promise a free room. If candidates 4 and 7 and their look-alikes are all
  // taken, the answer is 4, and the clash is left to the caller.
  return {RoomChoice::Kind::Chosen, candidates.front()};
}

}  // namespace vorne::scheduler
