#pragma once

// One exact run: a heuristic warm start, the problem written into a private folder, the solver
// started as a child process, its progress relayed while the cancel flag and its time are
// watched, and its answer completed into a checked timetable. The run reads the project and never
// changes it; the folder and the solver are gone when it returns, whatever happened.
//
// Stopping the solver, on a cancel or when it runs 30 s past its limit: SIGTERM to its process
// group, so it can write the best timetable it has, then SIGKILL one second later. After a
// cancel, a missing or half-written result counts as no answer.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#include "exact/solver_exchange.hpp"
#include "exact/solver_location.hpp"
#include "exchange/solver_problem.hpp"
#include "model/institution.hpp"
#include "model/timetable/generation.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::exact {

inline constexpr std::uint32_t kShortestLimit = 20;  // seconds the command gives the solver
inline constexpr std::uint32_t kLongestLimit = 1800;
inline constexpr std::uint32_t kWarmStartAttempts = 30;
// The warm start also searches, a tenth of the limit within these bounds, so that the solver
// mostly starts from a complete week; that time is taken off the solver's limit. Where the
// search finds a legal week it does so within a second on the bench schools; where it does not,
// its week is so far from legal that the solver frees nearly all of it, so a longer search only
// delays the solver.
inline constexpr std::uint32_t kWarmStartShortestSearch = 2;
inline constexpr std::uint32_t kWarmStartLongestSearch = 5;
inline constexpr std::uint32_t kSmallestSolverLimit = 10;  // as written on the command line
inline constexpr std::string_view kProblemFileName = "probleme.json";
inline constexpr std::string_view kResultFileName = "resultat.json";
inline constexpr std::string_view kInterruptionNote =
    "Résolution exacte interrompue : meilleur résultat trouvé jusque-là.";

struct SolverTimings {
  std::chrono::milliseconds poll{200};              // longest wait between two looks at the flag
  std::chrono::milliseconds stop_grace{1000};       // from SIGTERM to SIGKILL
  std::chrono::milliseconds overrun_grace{30'000};  // past the limit before the solver is stopped
};

// Where a run spent its time, for the benchmark program.
struct ExactStatistics {
  double warm_start_seconds = 0;
  std::size_t warm_start_placed = 0;     // sessions the warm start placed
  std::uint32_t warm_start_penalty = 0;  // its soft_violations, 1000 for each hard breach
  double problem_build_seconds = 0;
  double problem_write_seconds = 0;  // the text made and written to its file
  double solver_seconds = 0;         // from the start of the solver to its end
  double result_read_seconds = 0;
  double completion_seconds = 0;
};

struct ExactRequest {
  std::uint32_t limit_seconds = 20;
  bool minimal_change = false;
  SolverSearch solver;
  std::function<void(const scheduler::GenerationProgress&)> progress;  // may be empty
  const std::atomic<bool>* cancel = nullptr;  // owned by the caller; read, never written
  SolverTimings timings;
  ExactStatistics* statistics = nullptr;  // may be null
  // Called when a progress line finds another answer in the file than at the last one: the
  // solver found a better week (or its first). May be empty; called on the relay's thread.
  std::function<void()> answer_rewritten;
  // The generation's polish, which ends the solver at its own quiet end: the solver is told
  // either way in its environment (exchange::kSolverPolishingVariable).
  bool polishing = false;
};

// Seconds of search the warm start is given under a limit.
std::uint64_t warm_start_search_seconds(std::uint32_t limit_seconds);

// The completed timetable, or the French text of what prevented it (or the system's or the
// JSON reader's own text). The environment's random source serves the warm start and the repair
// of the completion, its scoring the report.
Result<model::GenerationResult> run_exact_solver(const model::Institution& project,
                                                 const ExactRequest& request,
                                                 scheduler::GenerationEnvironment& environment);

// From the problem to the solver's answer, inside a private folder removed on every path out:
// the answer, and whether the request's cancel flag stopped the solver.
Result<std::pair<SolverOutput, bool>> solve_in_private_folder(const exchange::Problem& problem,
                                                              const ExactRequest& request,
                                                              std::uint32_t limit_seconds);

}  // namespace vorne::exact
