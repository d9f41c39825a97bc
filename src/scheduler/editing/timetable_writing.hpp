#pragma once

// Writing moved sessions into the project's timetable. Each session is locked at its new start,
// so later generations place it there first; its placement moves, or is made when it had none;
// and an activity whose every block is now placed leaves the unplaced list, with its
// explanations while the two lists are aligned. The score and the other figures of the
// timetable are left as they were. The caller has judged the start.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/editing/session_groups.hpp"

namespace vorne::scheduler::editing {

// A placed session keeps its room; one placed for the first time takes its activity's room.
// Sessions whose activity is gone are passed over. A project never generated gets an empty
// timetable first.
void place_and_lock_sessions(model::Institution& project, const std::vector<BlockRef>& sessions,
                             std::uint64_t day, std::uint64_t period);

// The same, session i taking `rooms[i]` at its new start.
void place_and_lock_sessions(model::Institution& project, const std::vector<BlockRef>& sessions,
                             std::uint64_t day, std::uint64_t period,
                             const std::vector<std::optional<std::string>>& rooms);

}  // namespace vorne::scheduler::editing
