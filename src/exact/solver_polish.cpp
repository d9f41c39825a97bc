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

namespace {

// The polish's clock, across its passes: the progress counts from the polish's start against
// its planned end, and the ceiling holds for all the passes together.
struct PolishClock {
  const PolishRequest& request;
  Clock::time_point begun;
  Clock::time_point ceiling;
  std::uint32_t reported = 0;

  std::uint32_t whole_seconds(Clock::time_point at) const {
    return static_cast<std::uint32_t>(std::chrono::ceil<std::chrono::seconds>(at - begun).count());
  }
  // A pass's start: the seconds so far, against the end it plans.
  void start(Clock::time_point planned_end) const {
    if (request.progress) request.progress(reported, whole_seconds(planned_end));
  }
  void report(Clock::time_point planned_end) {
    if (!request.progress) return;
    const auto seconds = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - begun).count());
    if (seconds > reported) {
      reported = seconds;
      request.progress(seconds, std::max(seconds, whole_seconds(planned_end)));
    }
  }
};

struct Pass {
  std::optional<model::GenerationResult> lower;  // complete, legal and charged less than its start
  std::uint32_t penalty = 0;  // the solver's week as the report charges it, if it had one
  bool went_quiet = false;    // stopped for want of a better week, not by the ceiling or a cancel
  Clock::time_point last_better;
};

// One solver run from `week`, stopped once it has gone the quiet seconds without a better week
// (a rewritten answer), at the ceiling or at the generation's cancel; on SIGTERM it writes the
// best week it has. One that ends by itself has proven its week the best there is, or failed.
Pass solver_pass(const model::Institution& project, const model::GenerationResult& week,
                 Clock::time_point begun, PolishClock& clock, scheduler::GenerationRandom& random,
                 const scheduler::GenerationScoring& scoring) {
  const PolishRequest& request = clock.request;
  const Clock::duration quiet = std::chrono::seconds(request.quiet_seconds);
  std::atomic<Clock::rep> last_better{begun.time_since_epoch().count()};
  const auto last_better_at = [&] { return Clock::time_point(Clock::duration(last_better.load())); };
  const auto ends_at = [&] { return std::min(clock.ceiling, last_better_at() + quiet); };
  const auto cancelled = [&] { return request.cancel && request.cancel->load(); };
  std::atomic<bool> stop{false};
  std::jthread watch([&](std::stop_token finished) {
    while (!finished.stop_requested() && Clock::now() < ends_at() && !cancelled()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop.store(true);
  });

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
  solving.progress = [&](const scheduler::GenerationProgress&) { clock.report(ends_at()); };
  clock.start(ends_at());

  const exchange::Problem problem = build_exact_problem(project, std::nullopt, week.placements,
                                                        false);
  const auto limit = static_cast<std::uint32_t>(
      std::chrono::ceil<std::chrono::seconds>(clock.ceiling - begun).count());
  Result<std::pair<SolverOutput, bool>> solved =
      solve_in_private_folder(problem, solving, std::max(limit, kSmallestSolverLimit));
  watch.request_stop();
  watch.join();
  Pass pass;
  pass.last_better = last_better_at();
  // Stopped at its end or by the user's « Arrêter et garder le meilleur résultat », the solver
  // has written the best week it had: it counts as much as one it ended on by itself.
  if (!solved.ok() || solved.value().first.placements.empty()) return pass;
  pass.went_quiet = solved.value().second && !cancelled() && Clock::now() < clock.ceiling;

  model::GenerationResult polished = complete_from_solver_result(
      project, solved.value().first.placements, false, {}, random, scoring);
  // A week the completion had to mend is not the solver's: its note would puzzle the user.
  if (!complete_and_legal(project, polished, scoring) || refused_starts(polished) > 0) {
    return pass;
  }
  pass.penalty = polished.soft_violations;
  if (polished.soft_violations < week.soft_violations) pass.lower = std::move(polished);
  return pass;
}

}  // namespace

std::optional<model::GenerationResult> polish_with_solver(
    const model::Institution& project, const model::GenerationResult& week,
    const PolishRequest& request, scheduler::GenerationRandom& random,
    const scheduler::GenerationScoring& scoring, PolishFigures* figures) {
  const Clock::time_point begun = Clock::now();
  PolishFigures local;
  PolishFigures& out = figures ? *figures : local;
  out = {};
  Clock::time_point ceiling =
      begun + std::chrono::seconds(std::max(request.longest_seconds, request.quiet_seconds));
  if (request.run_ends) ceiling = std::min(ceiling, *request.run_ends);
  if (ceiling <= begun) return std::nullopt;
  out = {.ran = true, .penalty_before = week.soft_violations};
  PolishClock clock{request, begun, ceiling};

  // A solver that went quiet after a better week is started again from that week: a fresh
  // solver, its neighbourhoods small again around the new week and its first whole-week call
  // soon, often finds the next step that the first had stopped finding, or proves at once that
  // there is none. The polish ends with a pass that finds nothing lower.
  std::optional<model::GenerationResult> best;
  Clock::time_point last_better = begun;
  for (bool again = true; again;) {
    Pass pass = solver_pass(project, best ? *best : week, best ? Clock::now() : begun, clock,
                            random, scoring);
    ++out.passes;
    if (!best) out.penalty_after = pass.penalty;
    again = pass.lower && pass.went_quiet && pass.lower->soft_violations > 0;
    if (pass.lower) {
      last_better = pass.last_better;
      out.penalty_after = pass.lower->soft_violations;
      best = std::move(pass.lower);
    }
  }
  out.seconds = std::chrono::duration<double>(Clock::now() - begun).count();
  out.last_better_seconds = std::chrono::duration<double>(last_better - begun).count();
  out.kept = best.has_value();
  return best;
}

}  // namespace vorne::exact
