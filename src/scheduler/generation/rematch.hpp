#pragma once

// Re-placement by matching: the movable blocks that share the teacher list (or the room list) of
// an unplaced block are taken out and placed again together by maximum bipartite matching against
// the grid's slots (or slot-and-room cells). The new arrangement is kept only when it places at
// least as many of them as before, and at least one. Locked blocks and option-group blocks never
// move.

#include <cstddef>
#include <optional>
#include <vector>

#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// `unplaced` holds Occurrence indices, in the caller's order; both functions change it, the
// Placement list and the model.
void rematch_teacher(const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                     std::vector<Placement>& placements, std::vector<std::size_t>& unplaced);
void rematch_room(const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                  std::vector<Placement>& placements, std::vector<std::size_t>& unplaced);

// [fixed room] when there is one; otherwise the preferred rooms sorted by their id texts
// (repeats kept); none when the activity names no room.
std::optional<std::vector<Index>> rooms_of_activity(const SchedulingModel& model,
                                                    const ActivityRef& activity);

}  // namespace vorne::scheduler
