#pragma once

// Settling the rooms of a final timetable: a lesson that shares a room with an earlier one at
// the same period moves to another room it may use (directly, or by moving the one lesson in
// the way), and class lessons without a room of their own get a room of the shared pool. Only
// rooms change: no lesson changes its slot or becomes placed or unplaced, locked ones included.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// (room, day, period) to the placements that hold the room there, kept current by every change.
using RoomHolders =
    std::map<std::tuple<Index, std::uint64_t, std::uint64_t>, std::vector<std::size_t>>;

// Changes rooms of `placements` in place, then replaces `model` by one rebuilt from the project
// and the final placements. Answers the room shortage note, or nothing.
std::vector<std::string> repair_rooms(const model::Institution& project,
                                      const std::vector<Occurrence>& occurrences,
                                      SchedulingModel& model, std::vector<Placement>& placements);

// The rooms a placement may be given, in order of preference: its activity's own rooms, then
// rooms of the same kind; for a class lesson naming no room, the pool rooms by name.
std::vector<Index> eligible_rooms(const model::Institution& project,
                                  const std::vector<Occurrence>& occurrences,
                                  const SchedulingModel& model,
                                  const std::unordered_set<std::string>& pool,
                                  std::size_t placement_index,
                                  const std::vector<Placement>& placements);

}  // namespace vorne::scheduler
