#pragma once

// The one hard feasibility test: may this block of an activity start at (day, period), with this
// room and under this option group, given what is placed? It reads the model only, allocates
// nothing and stops at the first rule that refuses.

#include <cstdint>

#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// `room` kNone examines no room; `group` kNone claims no option group.
bool can_place(const SchedulingModel& model, const ActivityRef& activity, std::uint32_t duration,
               std::uint64_t day, std::uint64_t period, Index room, Index group);

// The two halves of can_place. The cell rules look only at the periods the block covers: the
// grid, occupants, unavailable and avoided slots. The day rules measure the days and the week the
// block joins: daily limits, holes, runs, spacing, days worked, activities kept apart. The search
// lets the day rules wait while it moves sessions; the cell rules it never breaks.
bool cells_allow(const SchedulingModel& model, const ActivityRef& activity, std::uint32_t duration,
                 std::uint64_t day, std::uint64_t period, Index room, Index group);
bool day_rules_allow(const SchedulingModel& model, const ActivityRef& activity,
                     std::uint32_t duration, std::uint64_t day, std::uint64_t period);

}  // namespace vorne::scheduler
