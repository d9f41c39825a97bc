/*
 * Rebuilds a starting timetable from an earlier one. Old placements are indexed by activity id and
 * block index, and that lookup gives the locks their rooms. Locks and option groups then go into a
 * fresh model, and the remaining old placements are replayed on it one at a time. Each success is
 * booked in the model, so it narrows what later ones may take and the order of the given list
 * settles conflicts. The `placed` flags run parallel to the occurrences: they prevent a second
 * seeding and yield the unplaced list.
 */
#include "scheduler/generation/generation_previous.hpp"

#include <algorithm>
#include <optional>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/rooms/room_choice.hpp"

namespace vorne::scheduler {
namespace {

bool project_has_room(const model::Institution& project, const std::string& room_id) {
  return std::any_of(project.rooms.begin(), project.rooms.end(),
                     [&](const model::Room& room) { return room.id == room_id; });
}

// Scans for the occurrence with the same activity id and block index. Nothing is found when the
// activity is gone from the project or now has fewer blocks; the caller then drops the old
// placement.
std::optional<std::size_t> occurrence_of(const model::Institution& project,
                                         const std::vector<Occurrence>& occurrences,
                                         const model::PlacedActivity& placed) {
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    const Occurrence& occurrence = occurrences[index];
    if (occurrence.block_index == placed.block_index &&
        project.activities[occurrence.activity_index].id == placed.activity_id) {
      return index;
    }
  }
  return std::nullopt;
}

// Puts one existing placement back when it still fits; answers whether it did.
bool seed_one(const model::Institution& project, const std::vector<Occurrence>& occurrences,
              const model::PlacedActivity& placed, std::size_t index, SchedulingModel& model,
              SeededTimetable& seeded) {
  const Occurrence& occurrence = occurrences[index];
  const ActivityRef& activity = model.activity(occurrence.activity_index);
  const std::uint64_t day = placed.start.day;
  const std::uint64_t period = placed.start.period;
  Index room = kNone;
  // A room id the project no longer holds is treated like a missing one: a room is picked anew for
  // the old slot, and the session still keeps its time.
  if (placed.room_id && project_has_room(project, *placed.room_id)) {
    room = model.room_index(*placed.room_id);
  } else {
    room = pick_preferred_room(model, activity, day, period, occurrence.duration);
  }
  const bool names_rooms = activity.fixed_room != kNone || !activity.preferred_rooms.empty();
  // No room is acceptable only for an activity that names none. With two preferred rooms and
  // neither obtained, the session is refused here; with no fixed or preferred room it goes on with
  // kNone.
  if (room == kNone && names_rooms) return false;
  const Index group = model.group_index(occurrence.group);
  // The last test before the model changes, so every false return leaves the model and `seeded` as
  // they were.
  if (!can_place(model, activity, occurrence.duration, day, period, room, group)) return false;
  place_occurrence(model, activity, occurrence.duration, day, period, room, group);
  seeded.placements.push_back({day, period, index, room});
  return true;
}

}  // namespace

PreviousPlacementIndex index_previous_placements(
    const std::vector<model::PlacedActivity>& placements) {
  PreviousPlacementIndex index;
  for (const auto& placed : placements) {
    if (!placed.room_id) continue;
    index[{placed.activity_id, placed.block_index}] = {placed.start, *placed.room_id};
  }
  return index;
}

PreviousRooms previous_rooms_of_locks(const std::vector<Occurrence>& occurrences,
                                      const model::Institution& project,
                                      const PreviousPlacementIndex& previous,
                                      const SchedulingModel& model) {
  PreviousRooms rooms;
  if (previous.empty()) return rooms;
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    const Occurrence& occurrence = occurrences[index];
    if (!occurrence.lock) continue;
    const auto& activity = project.activities[occurrence.activity_index];
    const auto entry = previous.find({activity.id, occurrence.block_index});
    // The room belongs to the slot as well as the block: a lock moved from period 2 to period 3
    // since then gets no entry, because its old room says nothing about the new hour.
    if (entry == previous.end() || !(entry->second.start == *occurrence.lock)) continue;
    if (!project_has_room(project, entry->second.room_id)) continue;
    rooms[index] = model.room_index(entry->second.room_id);
  }
  return rooms;
}

PreviousRooms lock_rooms_of_project(const std::vector<Occurrence>& occurrences,
                                    const model::Institution& project,
                                    const SchedulingModel& model) {
  if (!project.last_generation) return {};
  return previous_rooms_of_locks(
      occurrences, project, index_previous_placements(project.last_generation->placements), model);
}

SeededTimetable seed_existing_placements(const model::Institution& project,
                                         const std::vector<Occurrence>& occurrences,
                                         const std::vector<model::PlacedActivity>& existing) {
  SchedulingModel model = build_scheduling_model(project);
  SeededTimetable seeded;
  std::vector<bool> placed(occurrences.size(), false);
  // A lock takes the room the timetable given names for it at its slot, as every other session
  // does; else the room the last generation gave it. A room chosen afresh could be one the
  // timetable gives another lesson at that hour, which would then be left out.
  PreviousRooms lock_rooms = lock_rooms_of_project(occurrences, project, model);
  for (const auto& [occurrence, room] :
       previous_rooms_of_locks(occurrences, project, index_previous_placements(existing), model)) {
    lock_rooms[occurrence] = room;
  }
  // Locks and option groups go in before the replay, so that an ordinary old placement cannot take
  // their slots first.
  place_locked_and_groups(occurrences, model, seeded.placements, placed, lock_rooms);
  for (const auto& previous : existing) {
    const auto index = occurrence_of(project, occurrences, previous);
    // The empty result is tested before it is dereferenced. The flag then skips old entries for
    // sessions already put in above, and a second entry for the same block, which would otherwise
    // be booked twice.
    if (!index || placed[*index]) continue;
    if (seed_one(project, occurrences, previous, *index, model, seeded)) placed[*index] = true;
  }
  // Gathers both the sessions whose old slot was refused and those the old timetable never had;
  // walking by index keeps the list ascending.
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    if (!placed[index]) seeded.unplaced.push_back(index);
  }
  return seeded;
}

}  // namespace vorne::scheduler
