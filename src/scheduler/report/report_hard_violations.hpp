#pragma once

// One French sentence for every breach of a hard rule that a finished timetable still holds,
// whatever placed its sessions (attempts, locks, the previous timetable or the exact mode). The
// tables and thresholds are those of the penalty scoring: a hard rule is reported where it is
// charged, except the daily maximum of periods and the single-period rule, which are charged only.

#include <string>
#include <vector>

#include "model/institution.hpp"
#include "model/timetable/generation.hpp"

namespace vorne::scheduler {

// By compiled rule in order, the texts of one rule together; days in grid order.
std::vector<std::string> hard_violation_texts(const model::Institution& project,
                                              const std::vector<model::PlacedActivity>& placements,
                                              const std::vector<std::string>& day_names);

}  // namespace vorne::scheduler
