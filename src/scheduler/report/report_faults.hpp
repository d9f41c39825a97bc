#pragma once

// The faults of the current timetable, counter by counter (teachers, classes, gaps, preferences):
// every unit of excess of a rule counted once, a hard rule's as a soft one's, and how many of
// them break a hard rule. The penalty weighs a hard unit 1000 and its quality figures stop at 20
// faults; these are the plain counts the timetable page shows.

#include <optional>

#include "model/institution.hpp"
#include "scheduler/report/scoring.hpp"

namespace vorne::scheduler {

struct TimetableFaults {
  PenaltyTotals faults;  // every fault of each counter
  PenaltyTotals hard;    // those that break a hard rule
};

// None without a timetable. Reads the project's last generation as it stands now.
std::optional<TimetableFaults> timetable_faults(const model::Institution& project);

}  // namespace vorne::scheduler
