#pragma once

// Taking a session out can break a rule for the sessions it leaves behind: a class's day may then
// hold more holes than allowed, or a teacher's lessons may come too close together once the one
// between them is gone. Placing is always tested; removing is tested here.

#include <cstddef>
#include <vector>

#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// With the `removed` Placements already taken out of the model, whether every unlocked Placement
// of `placements` (except those at the `skipped` positions) on the same day as one of them,
// sharing a teacher or an occupied student set with it, still passes the feasibility test.
bool removal_keeps_rules(SchedulingModel& model, const std::vector<Occurrence>& occurrences,
                         const std::vector<Placement>& placements,
                         const std::vector<Placement>& removed,
                         const std::vector<std::size_t>& skipped = {});

}  // namespace vorne::scheduler
