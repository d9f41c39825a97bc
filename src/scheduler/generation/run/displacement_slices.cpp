// The displacement search in slices of counted iterations, on as many copies of a week as the
// run has threads.

#include <algorithm>
#include <limits>
#include <thread>

#include "scheduler/generation/generation_repair.hpp"
#include "scheduler/generation/generation_threads.hpp"
#include "scheduler/generation/rematch.hpp"
#include "scheduler/generation/run/run.hpp"
#include "scheduler/search/displacement/displacement_search.hpp"

namespace vorne::scheduler::run {
namespace {

// Iterations of the displacement search on each thread in one slice (about 1 s at the
// 10,000-14,000 a second it runs on the tight schools); the count alone ends a slice, the clock
// only as the run's budget.
// Every slice starts all threads again from the copy that placed most, and the week search
// gets a turn between two slices: 10,000 took cem-tight-medium seeds 1, 2, 3, 5 and 9 from
// 3.2-45 s to 1.4-18 s; 20,000 and 60,000 were slower on lycee-tight-medium.
constexpr std::uint64_t kDisplacementSlice = 10'000;

}  // namespace

// The displacement search on the run's week for one slice: on as many copies of the week as
// the run has threads, each with its own random stream, for kDisplacementSlice iterations each
// (the ejection repair between two passes), or until one copy places every session. The copy
// with fewest sessions out is kept; of complete ones, the one that needed fewest iterations,
// then the first, so the week kept does not hang on timing unless the slice's time runs out.
// On the tight schools the last one to three sessions out take most of a run, and how long a
// walk needs to place them varies widely from one random stream to another; after
// kFlatSlicesBeforeRuin flat slices the copies start from ruined weeks.
void Run::place_by_displacement(TimePoint deadline, const std::function<bool()>& cancelled) {
  place_by_displacement(project_, deadline, cancelled);
}

// The same under another project's rules (the run's project with a rule added).
void Run::place_by_displacement(const model::Institution& project, TimePoint deadline,
                                const std::function<bool()>& cancelled) {
  if (unplaced_.empty()) return;
  ++statistics_.displacement_slices;
  const SearchLimits limits{deadline, env_.clock, cancelled};
  const std::uint32_t threads = generation_thread_count(request_.threads, kMaxSearchThreads);
  const std::uint64_t seed = env_.random.word();
  std::atomic<std::uint64_t> cutoff{std::numeric_limits<std::uint64_t>::max()};
  std::vector<DisplacedCopy> copies;
  copies.reserve(threads);
  // The last copy takes the run's week itself, which gets the best copy back: one thread
  // copies nothing. A ruined slice keeps the run's week aside instead: it may end worse.
  const bool ruin = flat_slices_ >= kFlatSlicesBeforeRuin;
  const std::size_t before = unplaced_.size();
  const bool from_runners_up = !ruin && &project == &project_ && !runners_up_.empty();
  for (std::uint32_t copy = 0; copy + (ruin ? 0 : 1) < threads; ++copy) {
    if (from_runners_up && copy < runners_up_.size()) {
      const Timetable& week = runners_up_[copy];
      copies.push_back({with_placements(empty_model_, week.placements), week.placements,
                        week.unplaced, GenerationRandom::stream(seed, copy)});
      continue;
    }
    copies.push_back({model_, placements_, unplaced_, GenerationRandom::stream(seed, copy)});
    if (ruin) {
      DisplacedCopy& made = copies.back();
      ruin_around_unplaced(project, occurrences_, made.model, made.placements, made.unplaced,
                           made.random, kRuinDays);
    }
  }
  if (!ruin) {
    copies.push_back({std::move(model_), std::move(placements_), std::move(unplaced_),
                      GenerationRandom::stream(seed, threads - 1)});
  }
  if (from_runners_up) runners_up_.clear();
  const auto work = [&](std::size_t index) {
    DisplacedCopy& copy = copies[index];
    while (!copy.unplaced.empty() && copy.made < kDisplacementSlice && copy.made < cutoff.load() &&
           env_.clock() < deadline && !cancelled()) {
      copy.made += displacement_search(project, occurrences_, copy.model, copy.placements,
                                       copy.unplaced, copy.random, limits,
                                       {kDisplacementSlice - copy.made, &cutoff, copy.made});
      if (copy.unplaced.empty() || cancelled()) break;
      // Stopped at another copy's cutoff: that copy placed everything in fewer iterations.
      // Where this one stopped hangs on timing, so the repair below must not complete it.
      if (copy.made < kDisplacementSlice && copy.made >= cutoff.load()) break;
      rematch_teacher(occurrences_, copy.model, copy.placements, copy.unplaced);
      rematch_room(occurrences_, copy.model, copy.placements, copy.unplaced);
      eject_and_repair(occurrences_, copy.model, copy.placements, copy.unplaced, copy.random);
    }
  };
  if (threads <= 1) {
    work(0);
  } else {
    std::vector<std::jthread> workers;
    for (std::size_t copy = 0; copy < copies.size(); ++copy) workers.emplace_back(work, copy);
  }
  std::size_t best = 0;
  for (std::size_t index = 0; index < copies.size(); ++index) {
    statistics_.search_iterations += copies[index].made;
    const auto rank = [](const DisplacedCopy& copy) {
      return std::pair(copy.unplaced.size(), copy.unplaced.empty() ? copy.made : 0);
    };
    if (rank(copies[index]) < rank(copies[best])) best = index;
  }
  const std::size_t after = copies[best].unplaced.size();
  flat_slices_ = after < before ? 0 : flat_slices_ + 1;
  if (ruin && after > before) return;
  model_ = std::move(copies[best].model);
  placements_ = std::move(copies[best].placements);
  unplaced_ = std::move(copies[best].unplaced);
}

// The displacement search for one slice on a week held apart from the run's.
void Run::displace(FinishedWeek& week, TimePoint deadline, const std::function<bool()>& cancelled) {
  displace(project_, week, deadline, cancelled);
}

// The same under another project's rules, the week's model built from that project.
void Run::displace(const model::Institution& project, FinishedWeek& week, TimePoint deadline,
                   const std::function<bool()>& cancelled) {
  std::swap(week.model, model_);
  std::swap(week.placements, placements_);
  std::swap(week.unplaced, unplaced_);
  std::swap(week.flat_slices, flat_slices_);
  place_by_displacement(project, deadline, cancelled);
  std::swap(week.model, model_);
  std::swap(week.placements, placements_);
  std::swap(week.unplaced, unplaced_);
  std::swap(week.flat_slices, flat_slices_);
}

// The displacement search for one slice under another project's rules; the week comes back
// in a model of the run's own.
void Run::displace_under(const model::Institution& project, FinishedWeek& week, TimePoint deadline,
                         const std::function<bool()>& cancelled) {
  week.model = with_placements(build_scheduling_model(project), week.placements);
  displace(project, week, deadline, cancelled);
  week = displaced_from(week.placements, week.unplaced);
}

}  // namespace vorne::scheduler::run
