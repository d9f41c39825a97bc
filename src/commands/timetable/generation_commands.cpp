#include "commands/timetable/generation_commands.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "exact/exact.hpp"
#include "platform/clock.hpp"
#include "platform/uuid.hpp"

namespace vorne::commands {
namespace {

using ProgressPayload = std::function<scheduler::GenerationProgress(std::uint32_t, std::uint32_t)>;

scheduler::GenerationRandom random_for_run(const AppHandle& app) {
  return app.generation_random ? app.generation_random()
                               : scheduler::GenerationRandom::from_operating_system();
}

constexpr const char* kAlreadyRunning = "Une génération est déjà en cours.";

// The one generation of the program: held for a whole run, refused to a second run meanwhile.
class GenerationSlot {
 public:
  explicit GenerationSlot(std::atomic<bool>& running)
      : running_(running), held_(!running.exchange(true)) {}
  GenerationSlot(const GenerationSlot&) = delete;
  GenerationSlot& operator=(const GenerationSlot&) = delete;
  ~GenerationSlot() {
    if (held_) running_.store(false);
  }
  bool held() const { return held_; }

 private:
  std::atomic<bool>& running_;
  bool held_;
};

// A run that was asked to stop says so, wherever the stop met it: in its attempts, in its
// search, or in the outside solver. Its figures of quality would be those of a cut-short run.
void mark_if_stopped(std::optional<model::GenerationResult>& made,
                     const GenerationCancelFlag& flag) {
  if (!made || !flag.load()) return;
  made->cancelled = true;
  made->quality_breakdown.reset();
}

// Makes the run's result the current timetable; the one it replaces stays in force up to
// yesterday for the follow-up.
model::GenerationResult keep_run(AppHandle& app, model::Institution& project,
                                 std::optional<model::GenerationResult> made) {
  std::vector<model::PlacedActivity> before = scheduler::placements_in_force(project);
  const std::uint64_t now = app.clock();
  model::GenerationResult kept =
      scheduler::keep_generation_result(project, std::move(made), platform::new_uuid_v4(), now);
  scheduler::keep_replaced_timetable(project, std::move(before), platform::local_date(now));
  return kept;
}

void show_quality_progress(AppHandle& app, std::uint32_t current, std::uint32_t total) {
  app.emit("generation-progress",
           scheduler::write_generation_progress(scheduler::quality_progress(current, total)));
}

// A new timetable's last points are the solver's to find (solver_polish.hpp). Its seconds are
// shown as more of the quality phase, counted on from the walk's last one.
void polish_new_timetable(AppHandle& app, const model::Institution& project,
                          const GenerationCancelFlag& flag, std::uint32_t quality_shown,
                          std::chrono::steady_clock::time_point run_ends,
                          scheduler::GenerationEnvironment& environment,
                          model::GenerationResult& made) {
  exact::PolishRequest polish{.solver = exact::solver_search_of_this_program(app.program_folder),
                              .cancel = &flag,
                              .progress =
                                  [&](std::uint32_t current, std::uint32_t total) {
                                    show_quality_progress(app, quality_shown + current,
                                                          quality_shown + total);
                                  },
                              .run_ends = run_ends};
  if (auto polished = exact::polish_with_solver(project, made, polish, environment.random,
                                                environment.scoring)) {
    made = std::move(*polished);
  }
}

// Where a run starts: from new attempts, or from the current timetable's placements.
enum class Start { Attempts, CurrentTimetable };

// Clears a cancel left from before, then runs under the lock and keeps what the run made.
Result<model::GenerationResult> run_and_keep(AppHandle& app, state::AppState& state,
                                             GenerationCancelFlag& flag, Start start,
                                             scheduler::GenerationRequest request,
                                             const ProgressPayload& payload) {
  const GenerationSlot slot(app.generation_running);
  if (!slot.held()) return Error{kAlreadyRunning};
  flag.store(false);
  return state.change([&](model::Institution& project) -> Result<model::GenerationResult> {
    if (start == Start::CurrentTimetable) {
      request.existing = project.last_generation ? project.last_generation->placements
                                                 : std::vector<model::PlacedActivity>{};
    }
    request.budget_seconds = scheduler::kSearchBudgetSeconds;
    request.threads = app.generation_threads;
    request.cancel = &flag;
    request.progress = [&](std::uint32_t current, std::uint32_t total) {
      app.emit("generation-progress",
               scheduler::write_generation_progress(payload(current, total)));
    };
    // A new timetable is polished once complete; a completion keeps the sessions the user had
    // where they stand, so it stops at the first complete week.
    std::uint32_t quality_shown = 0;  // the walk's last second shown
    if (start == Start::Attempts) {
      request.quality_seconds = scheduler::kQualitySeconds;
      request.quality_run_seconds = scheduler::kQualityRunSeconds;
      request.quality_progress = [&](std::uint32_t current, std::uint32_t total) {
        quality_shown = current;
        show_quality_progress(app, current, total);
      };
    }
    scheduler::GenerationRandom random = random_for_run(app);
    scheduler::GenerationEnvironment environment{random, scheduler::steady_generation_clock(),
                                                 scheduler::product_generation_scoring()};
    scheduler::GenerationStatistics statistics;  // whether the quality phase gained
    request.statistics = &statistics;
    // The run's budget, from now, holds for its helper and its polish alike.
    const auto run_ends =
        std::chrono::steady_clock::now() + std::chrono::seconds(scheduler::kSearchBudgetSeconds);
    // A new timetable whose search stalls gets the exact solver beside it (solver_help.hpp),
    // finished before the project is changed. Its random source is its own, so the run draws
    // what it would draw alone.
    std::optional<exact::SolverHelp> help;
    if (start == Start::Attempts) {
      help.emplace(project, exact::solver_search_of_this_program(app.program_folder),
                   random_for_run(app).word(), environment.scoring, run_ends);
      request.help = help->hooks();
    }
    std::optional<model::GenerationResult> made =
        scheduler::run_heuristic_generation(project, request, environment);
    if (help) help->finish();
    if (start == Start::Attempts && made && !flag.load() &&
        exact::worth_polishing(project, *made, statistics, environment.scoring)) {
      polish_new_timetable(app, project, flag, quality_shown, run_ends, environment, *made);
    }
    mark_if_stopped(made, flag);
    return keep_run(app, project, std::move(made));
  });
}

}  // namespace

Result<model::GenerationResult> generate_timetable(AppHandle* app, state::AppState* state,
                                                   GenerationCancelFlag* flag,
                                                   std::uint32_t max_iterations) {
  return run_and_keep(*app, *state, *flag, Start::Attempts, {.attempts = max_iterations},
                      [max_iterations](std::uint32_t current, std::uint32_t total) {
                        return scheduler::full_generation_progress(current, total, max_iterations);
                      });
}

Result<model::GenerationResult> complete_timetable(AppHandle* app, state::AppState* state,
                                                   GenerationCancelFlag* flag) {
  return run_and_keep(*app, *state, *flag, Start::CurrentTimetable, {.attempts = 1},
                      scheduler::completion_progress);
}

Result<model::GenerationResult> generate_exact(AppHandle* app, state::AppState* state,
                                               GenerationCancelFlag* flag, std::uint32_t seconds,
                                               bool minimal_change) {
  const GenerationSlot slot(app->generation_running);
  if (!slot.held()) return Error{kAlreadyRunning};
  flag->store(false);
  return state->change([&](model::Institution& project) -> Result<model::GenerationResult> {
    exact::ExactRequest request;
    request.limit_seconds = std::clamp(seconds, exact::kShortestLimit, exact::kLongestLimit);
    request.minimal_change = minimal_change;
    request.solver = exact::solver_search_of_this_program(app->program_folder);
    request.progress = [app](const scheduler::GenerationProgress& progress) {
      app->emit("generation-progress", scheduler::write_generation_progress(progress));
    };
    request.cancel = flag;
    scheduler::GenerationRandom random = random_for_run(*app);
    scheduler::GenerationEnvironment environment{random, scheduler::steady_generation_clock(),
                                                 scheduler::product_generation_scoring()};
    Result<model::GenerationResult> made = exact::run_exact_solver(project, request, environment);
    if (!made.ok()) return made.error();
    std::optional<model::GenerationResult> kept = std::move(made).value();
    mark_if_stopped(kept, *flag);
    return keep_run(*app, project, std::move(kept));
  });
}

Status cancel_generation(GenerationCancelFlag* flag) {
  flag->store(true);
  return {};
}

Result<model::Institution> restore_generation(AppHandle* app, state::AppState* state,
                                              std::string history_id) {
  return state->change([&](model::Institution& project) -> Result<model::Institution> {
    std::vector<model::PlacedActivity> before = scheduler::placements_in_force(project);
    scheduler::restore_from_history(project, history_id);
    scheduler::keep_replaced_timetable(project, std::move(before),
                                       platform::local_date(app->clock()));
    return project;
  });
}

}  // namespace vorne::commands
