#include "exact/solver_polish.hpp"

#include <algorithm>
#include <stop_token>
#include <thread>
#include <utility>

#include "exact/completion.hpp"
#include "exact/problem_building.hpp"
#include "exact/problem_rules.hpp"

namespace vorne::exact {
namespace {

using Clock = std::chrono::steady_clock;

bool breaks_no_hard_rule(const model::Institution& project, const model::GenerationResult& week,
                         const scheduler::GenerationScoring& scoring) {
  return scoring.hard_violation_texts(project, week.placements).empty();
}

bool complete_and_legal(const model::Institution& project, const model::GenerationResult& week,
                        const scheduler::GenerationScoring& scoring) {
  return !week.cancelled && week.unplaced_activity_ids.empty() && !week.placements.empty() &&
         breaks_no_hard_rule(project, week, scoring);
}

}  // namespace

bool worth_polishing(const model::Institution& project, const model::GenerationResult& week,
                     const scheduler::GenerationStatistics& run,
                     const scheduler::GenerationScoring& scoring) {
  const bool walk_gained = run.quality_end_penalty < run.quality_start_penalty;
  return week.soft_violations > 0 && walk_gained && solver_weighs_every_soft_rule(project) &&
         complete_and_legal(project, week, scoring);
}

std::optional<model::GenerationResult> polish_with_solver(
    const model::Institution& project, const model::GenerationResult& week,
    const PolishRequest& request, scheduler::GenerationRandom& random,
    const scheduler::GenerationScoring& scoring, PolishFigures* figures) {
  const Clock::time_point begun = Clock::now();
  PolishFigures local;
  PolishFigures& out = figures ? *figures : local;
  out = {.ran = true, .penalty_before = week.soft_violations};

  // The polish stops the solver at its own end (SIGTERM, on which it writes the best week it
  // has): once it has gone `quiet_seconds` without a better week (a rewritten answer), or at the
  // ceiling. The generation's cancel stops it too. Its own limit is the ceiling, never under its
  // shortest.
  const Clock::duration quiet = std::chrono::seconds(request.quiet_seconds);
  const Clock::time_point ceiling =
      begun + std::chrono::seconds(std::max(request.longest_seconds, request.quiet_seconds));
  std::atomic<Clock::rep> last_better{begun.time_since_epoch().count()};
  const auto last_better_at = [&] { return Clock::time_point(Clock::duration(last_better.load())); };
  const auto ends_at = [&] { return std::min(ceiling, last_better_at() + quiet); };
  std::atomic<bool> stop{false};
  std::jthread watch([&](std::stop_token finished) {
    while (!finished.stop_requested() && Clock::now() < ends_at() &&
           !(request.cancel && request.cancel->load())) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop.store(true);
  });

  const auto whole_seconds = [&](Clock::time_point at) {
    return static_cast<std::uint32_t>(
        std::chrono::ceil<std::chrono::seconds>(at - begun).count());
  };
  ExactRequest solving;
  solving.solver = request.solver;
  solving.timings = request.timings;
  solving.cancel = &stop;
  solving.polishing = true;
  // The first answer seen is the week it was given, written as it starts.
  bool given_seen = false;
  solving.answer_rewritten = [&] {
    if (std::exchange(given_seen, true)) {
      last_better.store(Clock::now().time_since_epoch().count());
    }
  };
  std::uint32_t reported = 0;
  solving.progress = [&](const scheduler::GenerationProgress&) {
    const auto seconds = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - begun).count());
    if (request.progress && seconds > reported) {
      reported = seconds;
      request.progress(seconds, std::max(seconds, whole_seconds(ends_at())));
    }
  };
  if (request.progress) request.progress(0, whole_seconds(ends_at()));

  const exchange::Problem problem = build_exact_problem(project, std::nullopt, week.placements,
                                                        false);
  Result<std::pair<SolverOutput, bool>> solved = solve_in_private_folder(
      problem, solving, std::max(whole_seconds(ceiling), kSmallestSolverLimit));
  watch.request_stop();
  watch.join();
  out.seconds = std::chrono::duration<double>(Clock::now() - begun).count();
  out.last_better_seconds = std::chrono::duration<double>(last_better_at() - begun).count();
  // Stopped at its end or by the user's « Arrêter et garder le meilleur résultat », the solver
  // has written the best week it had: it counts as much as one it ended on by itself.
  if (!solved.ok() || solved.value().first.placements.empty()) return std::nullopt;

  model::GenerationResult polished = complete_from_solver_result(
      project, solved.value().first.placements, false, {}, random, scoring);
  // A week the completion had to mend is not the solver's: its note would puzzle the user.
  if (!complete_and_legal(project, polished, scoring) || refused_starts(polished) > 0) {
    return std::nullopt;
  }
  out.penalty_after = polished.soft_violations;
  if (polished.soft_violations >= week.soft_violations) return std::nullopt;
  out.kept = true;
  return polished;
}

}  // namespace vorne::exact
