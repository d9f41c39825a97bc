// The quality phase of a run: once the week is complete and breaks no hard rule, walks on every
// thread lower its penalty (QualityWalk) in rounds; after each round every walk goes on from the
// lowest week met, and that week is kept.

#include <algorithm>
#include <memory>
#include <thread>

#include "scheduler/generation/generation_threads.hpp"
#include "scheduler/generation/run/quality_deadline.hpp"
#include "scheduler/generation/run/quality_plateau.hpp"
#include "scheduler/generation/run/run.hpp"
#include "scheduler/quality/penalty_ledger.hpp"
#include "scheduler/quality/penalty_rules.hpp"
#include "scheduler/quality/quality_walk.hpp"

namespace vorne::scheduler::run {
namespace {

// Iterations of every walk in a round, between two looks at which walk leads. Shorter rounds
// bring the walks back to the lowest week more often, which is what lowers the penalty most.
constexpr std::uint64_t kQualityRoundIterations = 10'000;
// The phase ends at its plateau (quality_plateau.hpp), after this many rounds in a row in which
// no walk went below the lowest penalty met, or after kQualityRounds in all: counts, so that
// where it ends never hangs on the clock (its seconds are only a ceiling).
constexpr std::size_t kQualityStallRounds = 5;
constexpr std::size_t kQualityRounds = 400;
// More walks than this add little: they repeat each other.
constexpr std::uint64_t kMaxQualityWalks = 8;

// One thread's walk: its own copy of the week and its own random stream.
struct QualityLane {
  QualityLane(const SchedulingModel& week, GenerationRandom stream) : model(week), random(stream) {}
  SchedulingModel model;
  GenerationRandom random;
  std::unique_ptr<QualityWalk> walk;
};

}  // namespace

void Run::improve_quality() {
  if (request_.quality_seconds == 0 || cancelled_ || !unplaced_.empty()) return;
  if (owed(model_, placements_, unplaced_) > 0) return;
  const TimePoint phase_start = env_.clock();
  // A week the exact solver brought took long to come (outside_help.cpp), and comes rougher than
  // the search's: the phase gets its own seconds whatever the run's.
  const bool helped = statistics_.search_end == SearchEnd::HelpedFromOutside;
  const TimePoint deadline =
      quality_deadline({start_, phase_start, request_.quality_seconds,
                        helped ? 0 : request_.quality_run_seconds, request_.budget_seconds});
  // The progress counts in the seconds this phase may take, whole, at least one.
  const auto total = static_cast<std::uint32_t>(std::clamp<std::int64_t>(
      std::chrono::ceil<std::chrono::seconds>(deadline - phase_start).count(), 1,
      static_cast<std::int64_t>(request_.quality_seconds)));
  const auto stop = [&, cancel = request_.cancel] {
    return env_.clock() >= deadline || is_cancelled(cancel);
  };
  if (stop()) return;
  const PenaltyRules rules(project_, occurrences_, model_.days());
  // A week the report finds breaking a hard rule (a clash of locks) is left as it stands, and one
  // without penalty has nothing to gain.
  const PenaltyLedger start(rules, placements_);
  if (start.hard_excess() > 0 || start.total() == 0) return;
  report_quality_progress(phase_start, total);
  const std::uint64_t seed = env_.random.word();
  const std::uint32_t threads = generation_thread_count(request_.threads, kMaxQualityWalks);
  statistics_.threads = std::max(statistics_.threads, threads);
  std::vector<std::unique_ptr<QualityLane>> lanes;
  for (std::uint32_t lane = 0; lane < threads; ++lane) {
    lanes.push_back(std::make_unique<QualityLane>(model_, GenerationRandom::stream(seed, lane)));
    lanes.back()->walk = std::make_unique<QualityWalk>(facts(), rules, lanes.back()->model,
                                                      placements_, lanes.back()->random);
  }
  const std::int64_t start_penalty = lanes.front()->walk->penalty();
  std::int64_t lowest = start_penalty;
  std::vector<Placement> lowest_week = placements_;
  std::size_t stalled = 0;
  std::vector<std::uint64_t>& trace = statistics_.quality_trace;
  trace.assign(1, static_cast<std::uint64_t>(start_penalty));
  for (std::size_t round = 0; round < kQualityRounds && stalled < kQualityStallRounds &&
                              lowest > 0 && !quality_plateaued(trace);
       ++round) {
    if (stop()) break;
    std::vector<std::uint64_t> made(lanes.size(), 0);
    const auto work = [&](std::size_t lane) {
      // Every walk but in the first round goes on from the lowest week met.
      if (round > 0) lanes[lane]->walk->adopt(lowest_week);
      made[lane] = lanes[lane]->walk->run(kQualityRoundIterations, stop);
    };
    if (lanes.size() == 1) {
      work(0);
    } else {
      std::vector<std::jthread> workers;
      for (std::size_t lane = 0; lane < lanes.size(); ++lane) workers.emplace_back(work, lane);
    }
    ++statistics_.quality_rounds;
    // The leader is the lowest walk, the first of equals, whichever thread finished first.
    std::size_t leader = 0;
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
      statistics_.quality_iterations += made[lane];
      if (lanes[lane]->walk->best_penalty() < lanes[leader]->walk->best_penalty()) leader = lane;
    }
    const std::int64_t reached = lanes[leader]->walk->best_penalty();
    if (reached < lowest) {
      lowest = reached;
      lowest_week = lanes[leader]->walk->best_placements();
      stalled = 0;
    } else {
      ++stalled;
    }
    trace.push_back(static_cast<std::uint64_t>(lowest));
    report_quality_progress(phase_start, total);
  }
  statistics_.quality_start_penalty = static_cast<std::uint64_t>(start_penalty);
  statistics_.quality_end_penalty = static_cast<std::uint64_t>(lowest);
  if (lowest >= start_penalty) return;
  // Every move kept the week complete and owing nothing; the feasibility test has the last word,
  // as it has on every week a search hands back.
  QualityLane& kept = *lanes.front();
  kept.walk->adopt(lowest_week);
  SearchWeek week(occurrences_, facts().units, kept.model, lowest_week, {});
  if (!every_session_accepted(facts(), week)) return;
  placements_ = std::move(lowest_week);
  model_ = std::move(kept.model);
}

void Run::report_quality_progress(TimePoint phase_start, std::uint32_t total) const {
  if (!request_.quality_progress) return;
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(env_.clock() - phase_start);
  const std::uint64_t seconds = std::clamp<std::uint64_t>(
      static_cast<std::uint64_t>(std::max<std::int64_t>(elapsed.count(), 0)), 0, total);
  request_.quality_progress(static_cast<std::uint32_t>(seconds), total);
}

}  // namespace vorne::scheduler::run
