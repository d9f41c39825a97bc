#pragma once

// Why a session stayed unplaced, in one French sentence. A locked session is explained by the
// first reason its lock fails; any other session by the two reasons that blocked the most of the
// week's starts (each start counted once per reason), and up to three starts where it would fit
// now. Reads the model holding the final timetable and changes nothing.

#include <cstddef>
#include <string>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

std::string explain_unplaced(const model::Institution& project,
                             const std::vector<Occurrence>& occurrences,
                             const SchedulingModel& model, std::size_t occurrence_index);

}  // namespace vorne::scheduler
