#pragma once

// Locked blocks go to their locked start before anything else, each with a room. A lock is a
// command, not a wish: it is placed without the feasibility test, so two locks may clash (the
// report explains it later). Only a lock that leaves the grid or covers a break stays unplaced.
//
// Room preference: the room it had at that very slot before, a room shared out by matching among
// locks that compete for preferred rooms, its first free listed room, the forgiving room choice.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// Occurrence index -> the room its block had at its locked start in the previous timetable.
using PreviousRooms = std::unordered_map<std::size_t, Index>;

// Passes 0 (previous rooms), matching, then passes 1 (listed rooms) and 2 (forgiving choice).
// `placed` has one flag per Occurrence; Placements are appended in the order they are made.
void place_locked_and_groups(const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                             std::vector<Placement>& placements, std::vector<bool>& placed,
                             const PreviousRooms& previous_rooms);

// Runs the passes numbered from `first_pass` up to, not including, `end_pass`.
void place_locked_occurrences(const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                              std::vector<Placement>& placements, std::vector<bool>& placed,
                              const PreviousRooms& previous_rooms, int first_pass, int end_pass);

}  // namespace vorne::scheduler
