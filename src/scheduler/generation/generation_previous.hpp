#pragma once

// What a new run keeps of the previous timetable: a locked session keeps the room it had at its
// locked slot, while that room exists; and a completion puts the previous placements back
// wherever they still fit, so only the missing sessions are searched for.

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/institution.hpp"
#include "model/timetable/generation.hpp"
#include "scheduler/model/locked_placement.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

struct PreviousPlacement {
  model::TimeSlot start;
  std::string room_id;
};

// (activity id, block index) -> where the block was and its room; placements without a room are
// left out, and a later placement of the same block replaces an earlier one.
using PreviousPlacementIndex = std::map<std::pair<std::string, std::uint64_t>, PreviousPlacement>;

PreviousPlacementIndex index_previous_placements(
    const std::vector<model::PlacedActivity>& placements);

// Locked Occurrence -> the room it had at its present locked slot, when that room still exists.
// Rooms are the model's indexes: the model must be built from `project`.
PreviousRooms previous_rooms_of_locks(const std::vector<Occurrence>& occurrences,
                                      const model::Institution& project,
                                      const PreviousPlacementIndex& previous,
                                      const SchedulingModel& model);

// The lock rooms a run derives from the project's last generation (none without one).
PreviousRooms lock_rooms_of_project(const std::vector<Occurrence>& occurrences,
                                    const model::Institution& project,
                                    const SchedulingModel& model);

struct SeededTimetable {
  std::vector<Placement> placements;
  std::vector<std::size_t> unplaced;  // every Occurrence not seeded, ascending
};

// The starting timetable of a completion: locks (in the room `existing` gives them at their slot,
// else the last generation's) and option groups, then each existing placement that still fits,
// with its room when it still exists. Room indexes are those of any model built
// from `project`.
SeededTimetable seed_existing_placements(const model::Institution& project,
                                         const std::vector<Occurrence>& occurrences,
                                         const std::vector<model::PlacedActivity>& existing);

}  // namespace vorne::scheduler
