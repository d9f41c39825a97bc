#pragma once

// The one hard feasibility test: may this block of an activity start at (day, period), with this
// room and under this option group, given what is placed? It reads the model only, allocates
// nothing and stops at the first rule that refuses.

#include <cstdint>

#include "scheduler/scheduling_model.hpp"

namespace vorne::scheduler {

// `room` kNone examines no room; `group` kNone claims no option group.
bool can_place(const SchedulingModel& model, const ActivityRef& activity, std::uint32_t duration,
               std::uint64_t day, std::uint64_t period, Index room, Index group);

}  // namespace vorne::scheduler
