#include "exact/solver_help.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "exact/completion.hpp"
#include "exact/problem_building.hpp"
#include "exact/solver_run.hpp"

namespace vorne::exact {
namespace {

using Clock = std::chrono::steady_clock;

// The solver's limit: the whole seconds left to the generation's deadline, never under what the
// solver accepts.
std::uint32_t seconds_left(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - Clock::now());
  return static_cast<std::uint32_t>(std::max<std::int64_t>(left.count(), kSmallestSolverLimit));
}

}  // namespace

SolverHelp::SolverHelp(const model::Institution& project, SolverSearch solver,
                       std::uint64_t seed, scheduler::GenerationScoring scoring,
                       Clock::time_point deadline, SolverTimings timings)
    : project_(project),
      solver_(std::move(solver)),
      seed_(seed),
      scoring_(std::move(scoring)),
      deadline_(deadline),
      timings_(timings) {
  hooks_.stalled = [this](std::vector<model::PlacedActivity> week) { start(std::move(week)); };
  hooks_.found = &found_;
  hooks_.gave_up = &gave_up_;
  hooks_.done = [this] { release(); };
  hooks_.not_before = kHelpNotBefore;
  hooks_.not_before_when_far = kHelpSoonerNotBefore;
  hooks_.far_out = kHelpSoonerOut;
  hooks_.longest_wait = kLongestWait;
  hooks_.most_asks = kMostAsks;
  hooks_.week = [this] {
    std::lock_guard lock(mutex_);
    return week_;
  };
}

SolverHelp::~SolverHelp() { finish(); }

void SolverHelp::finish() {
  release();
  if (thread_.joinable()) thread_.join();
}

void SolverHelp::release() {
  released_.store(true);
  stop_.store(true);
}

SolverHelpFigures SolverHelp::figures() const {
  std::lock_guard lock(mutex_);
  SolverHelpFigures figures = figures_;
  figures.found = found_.load();
  return figures;
}

// A first ask, or a new one once the solver has given up: its thread has then ended or is about
// to, and `gave_up` is cleared before the generation looks at it again.
void SolverHelp::start(std::vector<model::PlacedActivity> week) {
  if (released_.load() || found_.load()) return;
  if (thread_.joinable()) {
    if (!gave_up_.load()) return;
    thread_.join();
    gave_up_.store(false);
    stop_.store(false);
  }
  std::size_t ask = 0;
  {
    std::lock_guard lock(mutex_);
    ask = figures_.asks++;
    figures_.placed_when_asked = week.size();
  }
  asked_at_ = Clock::now();
  thread_ = std::thread([this, week = std::move(week), ask]() mutable {
    look_for_complete_week(std::move(week), ask);
    if (!found_.load()) gave_up_.store(true);
  });
}

// The solver starts from the stalled week as its hint and is stopped by the progress line that
// reports every session placed; its answer then goes through the exact mode's own completion,
// which checks every session against the project's rules.
void SolverHelp::look_for_complete_week(std::vector<model::PlacedActivity> week, std::size_t ask) {
  const exchange::Problem problem = build_exact_problem(project_, std::nullopt, week, false);
  ExactRequest request;
  request.solver = solver_;
  request.timings = timings_;
  // The first complete week reported stops the solver, as the generation's end does.
  request.cancel = &stop_;
  bool reported_complete = false;
  request.progress = [&](const scheduler::GenerationProgress& progress) {
    if (progress.placed && progress.placed_total && *progress.placed == *progress.placed_total &&
        *progress.placed_total > 0) {
      reported_complete = true;
      stop_.store(true);
    }
  };
  Result<std::pair<SolverOutput, bool>> solved =
      solve_in_private_folder(problem, request, seconds_left(deadline_));
  if (!solved.ok()) return give_up("the solver failed: " + solved.error().text);
  const auto& [answer, stopped] = solved.value();
  // Stopped by the generation's end, the answer is no longer wanted.
  if (stopped && !reported_complete) return;
  if (answer.placements.empty()) return give_up("the solver's answer holds no week");
  scheduler::GenerationRandom random(seed_ + ask);
  model::GenerationResult result =
      complete_from_solver_result(project_, answer.placements, false, {}, random, scoring_);
  if (!result.unplaced_activity_ids.empty()) {
    return give_up("the completion left " + std::to_string(result.unplaced_activity_ids.size()) +
                   " of the solver's sessions out");
  }
  std::lock_guard lock(mutex_);
  week_ = std::move(result.placements);
  figures_.seconds_to_found = std::chrono::duration<double>(Clock::now() - asked_at_).count();
  found_.store(true);
}

void SolverHelp::give_up(std::string because) {
  std::lock_guard lock(mutex_);
  figures_.gave_up_because = std::move(because);
}

}  // namespace vorne::exact
