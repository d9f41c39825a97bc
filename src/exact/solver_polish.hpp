#pragma once

// The exact solver after the quality phase. The walk lowers a fresh week's penalty fast and then
// settles where no chain of swaps gains: the last points need several lessons moved at once
// (a teacher's blocks across days and periods). The solver, started from the walk's week as its
// hint, frees neighbourhoods around it and proves each one's best, so it finds those moves or
// proves there are none. It goes on while it keeps finding better weeks: it is stopped once it
// has gone a few seconds without one (or at a ceiling), and ends sooner by itself once it has
// proven that no lower penalty exists for the rules it is given. A solver stopped so after a
// better week is started again from it, until a run finds nothing lower. Its week is kept only
// when it places every session and the report charges it less than the walk's.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "exact/solver_location.hpp"
#include "exact/solver_run.hpp"
#include "model/institution.hpp"
#include "model/timetable/generation.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::exact {

// A solver run ends once it has gone this many seconds without a better week (its first
// answer, the week it was given, comes at once); the polish, all its runs together, after this
// many seconds in any case.
inline constexpr std::uint32_t kPolishQuietSeconds = 5;
inline constexpr std::uint32_t kLongestPolishSeconds = 20;

struct PolishRequest {
  SolverSearch solver;
  std::uint32_t quiet_seconds = kPolishQuietSeconds;
  std::uint32_t longest_seconds = kLongestPolishSeconds;
  const std::atomic<bool>* cancel = nullptr;  // the generation's own; read, never written
  // Each second of the polish: (seconds so far, seconds it will end at unless the solver finds
  // a better week meanwhile). May be empty.
  std::function<void(std::uint32_t, std::uint32_t)> progress;
  SolverTimings timings;
  // The generation's budget, counted from its start, holds for the polish too: it never goes
  // past this point, and does not start at it. None: its ceiling alone.
  std::optional<std::chrono::steady_clock::time_point> run_ends;
};

// What a polish did, for the benchmark program.
struct PolishFigures {
  bool ran = false;
  std::uint32_t penalty_before = 0;
  std::uint32_t penalty_after = 0;  // the solver's week as the report charges it, if it had one
  bool kept = false;
  double seconds = 0;
  double last_better_seconds = 0;  // when the solver last rewrote its answer
  std::uint32_t passes = 0;        // solver runs, each from the week the one before lowered
};

// Whether a generation's result is one the solver may polish: complete, breaking no hard rule,
// with a penalty left, not stopped by the user, and lowered by the quality phase, on a school
// whose every soft rule the solver weighs. Where the walk found nothing at all to lower, the
// charges are the school's own and out of reach of moves (a real school's 164, proven the least
// there is, which the solver takes 2 s to prove). Where the report charges a soft rule the
// solver leaves out (a teacher's gaps between lessons, days in a row, one-hour blocks, hours in
// a row), the solver lowers its own measure while the report's rises. Either way polishing would
// only add its seconds.
bool worth_polishing(const model::Institution& project, const model::GenerationResult& week,
                     const scheduler::GenerationStatistics& run,
                     const scheduler::GenerationScoring& scoring);

// The solver's week when it is complete and charged less than `week`; none otherwise (no solver,
// a failed run, nothing lower). A cancel stops the solver, whose best week so far still counts.
// `random` serves the completion of its answer.
std::optional<model::GenerationResult> polish_with_solver(
    const model::Institution& project, const model::GenerationResult& week,
    const PolishRequest& request, scheduler::GenerationRandom& random,
    const scheduler::GenerationScoring& scoring, PolishFigures* figures = nullptr);

}  // namespace vorne::exact
