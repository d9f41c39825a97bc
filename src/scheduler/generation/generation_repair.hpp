#pragma once

// The ejection repair: a short randomised local search on the state of a run. Each iteration
// takes a random unplaced session, lifts a random movable placed session out of the model, puts
// the unplaced one where it now fits, and places the lifted one elsewhere; when the lifted one
// fits nowhere the two swap roles. The number of unplaced sessions never grows.

#include <cstddef>
#include <vector>

#include "scheduler/generation/generation_random.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

inline constexpr std::size_t kMaxRepairIterations = 200;

// Changes the model, the Placement list and the unplaced list (Occurrence indices, repeats
// allowed) in place, keeping them consistent after every iteration.
void eject_and_repair(const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                      std::vector<Placement>& placements, std::vector<std::size_t>& unplaced,
                      GenerationRandom& random);

}  // namespace vorne::scheduler
