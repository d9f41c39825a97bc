#pragma once

// Recording a block in the model and taking it out again. Neither tests anything: the feasibility
// test and the callers decide where a block may go. Occupancy counts occupants, so removing one of
// two blocks that share a cell leaves the cell taken.

#include <cstdint>

#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// Records the block at (day, period) with its room (kNone: no room) and option group (kNone:
// none). A block that does not fit the grid leaves the model unchanged.
void place_occurrence(SchedulingModel& model, const ActivityRef& activity, std::uint32_t duration,
                      std::uint64_t day, std::uint64_t period, Index room, Index group);

// Removes what place_occurrence recorded with the same arguments.
void unplace_occurrence(SchedulingModel& model, const ActivityRef& activity, std::uint32_t duration,
                        std::uint64_t day, std::uint64_t period, Index room);

}  // namespace vorne::scheduler
