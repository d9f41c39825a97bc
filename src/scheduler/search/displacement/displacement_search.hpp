#pragma once

// The displacement search: the time-boxed phase of a run. Each iteration takes a random unplaced
// session and puts it at its cheapest start, displacing the movable sessions that conflict with
// it there; they join the unplaced list and are fought for later. The cost counts idle periods,
// a random term, a price per displaced session that grows with how often it was displaced, and
// short-lived tabu marks against putting a session straight back. The search may get worse on
// its way; it remembers its best state (fewest unplaced) and returns to it at the end. A session
// of an option group that cannot join its placed partners moves the whole group elsewhere, and a
// lesson may displace a whole option group (every partner of that block, none locked, each
// counted as a displaced session), which then meets again later at a start where all its
// members fit. Before the single ejection, an iteration looks for an ejection chain that places
// its target and leaves nobody out (lessons displaced one or two at a time, each placed again
// further down the chain, or an option group in the way meeting again whole); then, for a lesson
// over many sets whose sets are never free together, a layout of those sets' lessons over a few
// hours again that leaves one hour free for all of them.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/generation/generation_random.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// The cancellation is looked at once every this many iterations.
inline constexpr std::uint64_t kCancelCheckInterval = 32;

struct SearchLimits {
  std::chrono::steady_clock::time_point deadline;
  GenerationClock clock;
  std::function<bool()> is_cancelled;  // may be empty: never cancelled
};

// How many iterations a search may make (the common-hour layouts' placements counted in, see
// Search::work), beside its limits of time and cancellation. Searches
// running side by side may share `cutoff`: each counts its iterations from `counted` (those its
// lane made before this call), stops once it reaches the cutoff, and lowers the cutoff to its
// count when it places every session, so the first to complete (by iterations, not by the clock)
// is known whatever the timing.
struct SearchSteps {
  std::uint64_t iterations = std::numeric_limits<std::uint64_t>::max();
  std::atomic<std::uint64_t>* cutoff = nullptr;
  std::uint64_t counted = 0;
};

// Changes the model, the Placement list and the unplaced list in place. Locked entries are taken
// out of the unplaced list and not put back: the run lists lost locked sessions itself. Answers
// the number of iterations made, counted as SearchSteps counts them.
std::uint64_t displacement_search(const model::Institution& project,
                                  const std::vector<Occurrence>& occurrences,
                                  SchedulingModel& model, std::vector<Placement>& placements,
                                  std::vector<std::size_t>& unplaced, GenerationRandom& random,
                                  const SearchLimits& limits, const SearchSteps& steps = {});

// A large step for a displacement that has stopped placing: for each lesson left out, its
// classes' movable lessons on `days` of the days it may start on and on one day where its class
// has a usable free period, drawn at random, join the unplaced list (those whose absence breaks
// a rule for the sessions beside them stay). The displacement search then lays those days out
// again.
void ruin_around_unplaced(const model::Institution& project,
                          const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                          std::vector<Placement>& placements, std::vector<std::size_t>& unplaced,
                          GenerationRandom& random, std::size_t days);

}  // namespace vorne::scheduler
