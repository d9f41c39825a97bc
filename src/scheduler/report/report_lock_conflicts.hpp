#pragma once

// Locked sessions go to their slots without the feasibility test, and the exact mode brings a
// whole timetable back from outside, so a final timetable can hold collisions. One French text
// per collision: a teacher, class or room used twice in a period, two blocks meant for different
// days on one day, and a locked session on a slot its teacher or class cannot take.

#include <string>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// Texts without repeats, in ascending byte order. `model` only names the placements' rooms.
std::vector<std::string> lock_conflict_texts(const model::Institution& project,
                                             const std::vector<Occurrence>& occurrences,
                                             const SchedulingModel& model,
                                             const std::vector<Placement>& placements);

}  // namespace vorne::scheduler
