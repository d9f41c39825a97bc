#pragma once

// The exact solver beside a fresh generation whose search has stalled. Some schools leave the
// heuristic search a session or two short for long (year groups whose electives cut across each
// other), where the solver, started from the week the search has so far, finds a complete one in
// seconds. The generation asks (scheduler::HelpFromOutside) and waits a while; the solver runs in
// its own thread and is stopped at the first complete week it reports, which the generation takes
// and polishes as its own, or when the generation no longer needs it. A solver that gives up (it
// failed, or its week did not hold) is started again from the generation's next stall.
//
// The solver reads the project while the generation does: whoever owns the help keeps the
// project unchanged until the help is finished (finish(), or its destruction).

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "exact/solver_location.hpp"
#include "exact/solver_run.hpp"
#include "model/institution.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::exact {

// The longest the generation waits for the solver before it starts again alone, the solver going
// on beside it to the generation's deadline. On the year-group schools the solver mostly finds a
// complete week in 7 to 14 s on two cores, and now and then not in 30.
inline constexpr std::chrono::seconds kLongestWait{20};
// The solver is asked only this far into the generation, at a stall or at the end of a turn of
// the first search still short: before it, a new start of the search itself mostly completes
// sooner than the solver would (year-group schools whose first start stalls within 2 to 5 s with
// a session or two out complete on the next in one or two).
inline constexpr std::chrono::seconds kHelpNotBefore{6};
// A stall that leaves this many sessions out is asked about from kHelpSoonerNotBefore: the
// crossed year groups' first start may stall there with five to nine out, and no new start
// closes that gap sooner than the solver; three or four out, the next start mostly completes.
inline constexpr std::size_t kHelpSoonerOut = 5;
inline constexpr std::chrono::seconds kHelpSoonerNotBefore{4};
// Asks in all, the first included. A solver that fails now and then (a process lost under a heavy
// load) is covered by a second; one that fails every time costs its start three times.
inline constexpr std::size_t kMostAsks = 3;

// What a help did, for the benchmark program.
struct SolverHelpFigures {
  std::size_t asks = 0;
  bool found = false;             // a complete week reached the generation's side
  double seconds_to_found = 0;    // from the last ask to that week
  std::size_t placed_when_asked = 0;  // at the last ask
  // Why the help last gave up, for the benchmark's output; empty when it never did.
  std::string gave_up_because;
};

class SolverHelp {
 public:
  // `seed` seeds the completion of the solver's answer (its own random stream); `deadline` is
  // the generation's own, which the solver is given as its limit (never under its shortest).
  // `timings` are the exact mode's own watch over the solver, which a test may stretch.
  SolverHelp(const model::Institution& project, SolverSearch solver, std::uint64_t seed,
             scheduler::GenerationScoring scoring,
             std::chrono::steady_clock::time_point deadline, SolverTimings timings = {});
  ~SolverHelp();
  SolverHelp(const SolverHelp&) = delete;
  SolverHelp& operator=(const SolverHelp&) = delete;

  // What the generation's request points at.
  scheduler::HelpFromOutside* hooks() { return &hooks_; }
  // Stops the solver if it still runs and waits for its thread; it is not started again.
  void finish();
  SolverHelpFigures figures() const;

 private:
  void start(std::vector<model::PlacedActivity> week);
  // `ask` counts the asks before this one; it varies the completion's random stream.
  void look_for_complete_week(std::vector<model::PlacedActivity> week, std::size_t ask);
  void release();
  // Notes why no week will come, for figures().
  void give_up(std::string because);

  const model::Institution& project_;
  SolverSearch solver_;
  std::uint64_t seed_;
  scheduler::GenerationScoring scoring_;
  std::chrono::steady_clock::time_point deadline_;
  SolverTimings timings_;
  scheduler::HelpFromOutside hooks_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> found_{false};
  std::atomic<bool> gave_up_{false};
  std::atomic<bool> released_{false};  // the generation no longer needs it: never started again
  mutable std::mutex mutex_;  // guards week_ and figures_ (whose `found` is found_)
  std::vector<model::PlacedActivity> week_;
  SolverHelpFigures figures_;
  std::chrono::steady_clock::time_point asked_at_;
  std::thread thread_;
};

}  // namespace vorne::exact
