#pragma once

// Recording a block in the model and taking it out again. Neither tests anything: the feasibility
// test and the callers decide where a block may go. Occupancy counts occupants, so removing one of
// two blocks that share a cell leaves the cell taken.

#include <cstdint>
#include <vector>

#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// Records the block at (day, period) with its room (kNone: no room) and option group (kNone:
// none). A block that does not fit the grid leaves the model unchanged.
void place_occurrence(SchedulingModel& model, const ActivityRef& activity, std::uint32_t duration,
                      std::uint64_t day, std::uint64_t period, Index room, Index group);

// The model's index of each Occurrence's option group (kNone without one), in Occurrence order:
// the searches place blocks at every step and look the group up here rather than by its name.
std::vector<Index> occurrence_groups(const SchedulingModel& model,
                                     const std::vector<Occurrence>& occurrences);

// Removes what place_occurrence recorded with the same arguments.
void unplace_occurrence(SchedulingModel& model, const ActivityRef& activity, std::uint32_t duration,
                        std::uint64_t day, std::uint64_t period, Index room);

}  // namespace vorne::scheduler
