// `vorne-bench generate`: one full timetable generation, run as the application runs it, with
// what it achieved and where its time went.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench/generation_figures.hpp"
#include "bench/impossible_variants.hpp"
#include "bench/subcommands.hpp"
#include "bench/synthetic_school.hpp"
#include "exact/exact.hpp"
#include "model/timetable/generation_score.hpp"
#include "platform/platform.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::bench {
namespace {

// What the interface asks of generate_timetable.
constexpr std::uint32_t kProductAttempts = 200;
constexpr char kUsage[] =
    "usage: vorne-bench generate FILE|--school NAME [--seed N] [--attempts N] [--budget SECONDS]"
    " [--quality SECONDS] [--threads N] [--cancel-after MS] [--impossible VARIANT] [--complete]"
    " [--report] [--alone] [--solver PATH] [--polish SECONDS] [--polish-ceiling SECONDS]";

// The defaults describe a full run as the product makes it, so a command line that only names the
// project measures the product's behaviour. After parse_options succeeds, exactly one of `file`
// and `school` is filled.
struct GenerateOptions {
  std::string file;
  std::string school;
  std::optional<std::uint64_t> seed;  // none: the run seeds from the system, like the product
  std::uint32_t attempts = kProductAttempts;
  // A run that leaves a session unplaced searches until the budget is spent: a quick check
  // lowers it.
  std::uint64_t budget_seconds = scheduler::kSearchBudgetSeconds;
  // The quality phase's ceiling, as generate_timetable sets it; 0 leaves it out (the week the
  // run had before it).
  std::uint64_t quality_seconds = scheduler::kQualitySeconds;
  std::uint32_t threads = 0;  // 0: every core, as the product runs
  // Set: the cancel flag is raised this many milliseconds into the run, and the time the run
  // takes to return after it is printed.
  std::optional<std::uint64_t> cancel_after_ms;
  bool report = false;        // also print the run's report texts
  // A variant of the school where some sessions fit nowhere (impossible_variants.hpp).
  std::string impossible;
  // Measure « Compléter » instead: the best of the attempts alone (no search) is the current
  // timetable, then the completion runs from it as complete_timetable runs it, and its figures
  // are printed.
  bool complete = false;
  // As « Générer », a new timetable gets the exact solver beside its search once the search
  // stalls (exact/solver_help.hpp); --alone leaves the solver out, --solver names the program.
  bool alone = false;
  std::string solver;
  // Then the solver polishes the week until it has gone this many seconds without a better one
  // (exact/solver_polish.hpp), at most --polish-ceiling seconds; 0 leaves it out, as --alone does.
  std::uint32_t polish_seconds = exact::kPolishQuietSeconds;
  std::uint32_t polish_ceiling = exact::kLongestPolishSeconds;
};

// Arguments are read from index 2, after the program and subcommand names. Options without a value
// are handled first, then the bare file name; what remains is an option followed by its value.
Result<GenerateOptions> parse_options(int argc, char** argv) {
  GenerateOptions options;
  for (int index = 2; index < argc; ++index) {
    const std::string_view argument = argv[index];
    // The nested conditional yields the chosen member itself, not a copy, so the single assignment
    // sets that flag. Another flag has to be added both to this test and to the selection below
    // it.
    if (argument == "--report" || argument == "--complete" || argument == "--alone") {
      (argument == "--report" ? options.report
       : argument == "--complete" ? options.complete
                                  : options.alone) = true;
      continue;
    }
    if (!argument.starts_with("--")) {
      if (!options.file.empty()) return Error{kUsage};
      options.file = argument;
      continue;
    }
    if (index + 1 == argc) return Error{"missing value after " + std::string(argument)};
    const std::string_view value = argv[++index];
    if (argument == "--school") {
      options.school = value;
    } else if (argument == "--seed") {
      // The target type is unsigned and the whole text must be used, so "7" is accepted while
      // "-7", "7s" and a number too large for 64 bits are refused.
      options.seed = parse_number<std::uint64_t>(value);
      if (!options.seed)
        return Error{"--seed wants a whole number, not `" + std::string(value) + "`"};
    } else if (argument == "--attempts") {
      const auto attempts = parse_number<std::uint32_t>(value);
      // A run needs at least one attempt, so 0 is refused here, whereas for --threads, --quality
      // and --polish 0 is accepted and has a meaning of its own.
      if (!attempts || *attempts == 0) {
        return Error{"--attempts wants a whole number from 1, not `" + std::string(value) + "`"};
      }
      options.attempts = *attempts;
    } else if (argument == "--threads") {
      const auto threads = parse_number<std::uint32_t>(value);
      if (!threads) return Error{"--threads wants a whole number, not `" + std::string(value) + "`"};
      options.threads = *threads;
    } else if (argument == "--cancel-after") {
      // The parsed value goes straight into the option. A failure leaves it empty but returns at
      // once, so an empty value later can only mean that --cancel-after was not given.
      options.cancel_after_ms = parse_number<std::uint64_t>(value);
      if (!options.cancel_after_ms) {
        return Error{"--cancel-after wants a whole number, not `" + std::string(value) + "`"};
      }
    } else if (argument == "--quality") {
      const auto quality = parse_number<std::uint64_t>(value);
      if (!quality) return Error{"--quality wants a whole number, not `" + std::string(value) + "`"};
      options.quality_seconds = *quality;
    } else if (argument == "--impossible") {
      options.impossible = value;
    } else if (argument == "--polish") {
      const auto polish = parse_number<std::uint32_t>(value);
      if (!polish) return Error{"--polish wants a whole number, not `" + std::string(value) + "`"};
      options.polish_seconds = *polish;
    } else if (argument == "--polish-ceiling") {
      const auto ceiling = parse_number<std::uint32_t>(value);
      if (!ceiling) {
        return Error{"--polish-ceiling wants a whole number, not `" + std::string(value) + "`"};
      }
      options.polish_ceiling = *ceiling;
    } else if (argument == "--solver") {
      options.solver = value;
    } else if (argument == "--budget") {
      const auto budget = parse_number<std::uint64_t>(value);
      if (!budget) return Error{"--budget wants a whole number, not `" + std::string(value) + "`"};
      options.budget_seconds = *budget;
    } else {
      return Error{"unknown option " + std::string(argument) + "; " + kUsage};
    }
  }
  // Fails when both are empty and when both are filled, leaving exactly one source for the
  // project.
  if (options.file.empty() == options.school.empty()) return Error{kUsage};
  return options;
}

// The switch has no default branch, so a compiler that warns about unhandled enumerators can point
// out one added later. The final return covers a value outside the enumeration.
const char* search_end_name(scheduler::SearchEnd end) {
  switch (end) {
    case scheduler::SearchEnd::NotRun: return "none";
    case scheduler::SearchEnd::Complete: return "complete";
    case scheduler::SearchEnd::Clock: return "clock";
    case scheduler::SearchEnd::Unplaceable: return "unplaceable";
    case scheduler::SearchEnd::LongStall: return "long_stall";
    case scheduler::SearchEnd::HelpedFromOutside: return "helped";
  }
  return "?";
}

// A phase that did not run has lasted 0 seconds; its rate is then 0 rather than a division by
// zero. Otherwise 200 attempts in 4 seconds give 50.
double per_second(double count, double seconds) { return seconds > 0 ? count / seconds : 0; }

// The figures come from three places: `figures` is computed afterwards from the finished
// timetable, `result` carries the run's own penalty total, and `statistics` was filled while the
// run went on. The casts to unsigned long long match %llu on platforms where 64-bit counts have
// another type.
void print_figures(const GenerateOptions& options, const GenerationFigures& figures,
                   const model::GenerationResult& result,
                   const scheduler::GenerationStatistics& statistics, double total_seconds) {
  print_source_line(options.file, options.school, options.seed);
  std::printf("sessions placed=%zu/%zu report_lines=%zu\n", figures.placed, figures.total,
              figures.report_lines);
  std::printf("hard violations=%zu\n", figures.hard);
  const auto& counters = figures.counters;
  std::printf("penalty total=%u teachers=%u classes=%u gaps=%u preferences=%u\n",
              result.soft_violations, counters.teachers, counters.classes, counters.gaps,
              counters.preferences);
  std::printf(
      "seconds attempts=%.2f repair=%.2f search=%.2f quality=%.2f report=%.2f total=%.2f\n",
      statistics.attempts_seconds, statistics.repair_seconds, statistics.search_seconds,
      statistics.quality_seconds, statistics.report_seconds, total_seconds);
  std::printf("threads=%u\n", statistics.threads);
  std::printf(
      "search_turns=%llu displacement_slices=%llu week_rule_turns=%llu rebuild_rounds=%llu"
      " restarts=%llu\n",
      static_cast<unsigned long long>(statistics.search_turns),
      static_cast<unsigned long long>(statistics.displacement_slices),
      static_cast<unsigned long long>(statistics.week_rule_turns),
      static_cast<unsigned long long>(statistics.rebuild_rounds),
      static_cast<unsigned long long>(statistics.restarts));
  std::printf("search_end=%s unplaceable_units=%llu\n", search_end_name(statistics.search_end),
              static_cast<unsigned long long>(statistics.unplaceable_units));
  std::printf(
      "attempts=%u attempts_per_second=%.1f search_iterations=%llu"
      " iterations_per_second=%.0f\n",
      statistics.attempts, per_second(statistics.attempts, statistics.attempts_seconds),
      static_cast<unsigned long long>(statistics.search_iterations),
      per_second(static_cast<double>(statistics.search_iterations), statistics.search_seconds));
  std::printf("quality rounds=%llu iterations=%llu penalty_before=%llu penalty_after=%llu\n",
              static_cast<unsigned long long>(statistics.quality_rounds),
              static_cast<unsigned long long>(statistics.quality_iterations),
              static_cast<unsigned long long>(statistics.quality_start_penalty),
              static_cast<unsigned long long>(statistics.quality_end_penalty));
  // The values are joined by commas on one line, as in "quality trace=40,35,31"; a run without a
  // trace prints no such line.
  if (!statistics.quality_trace.empty()) {
    std::printf("quality trace=");
    for (std::size_t round = 0; round < statistics.quality_trace.size(); ++round) {
      std::printf("%s%llu", round == 0 ? "" : ",",
                  static_cast<unsigned long long>(statistics.quality_trace[round]));
    }
    std::printf("\n");
  }
  print_last_line(figures, result.soft_violations, total_seconds);
}

// The current timetable a completion starts from: the best of the attempts, searched no further.
Status start_from_attempts(model::Institution& project, const GenerateOptions& options,
                           scheduler::GenerationEnvironment& environment) {
  // Only the attempts and the threads are set. Statistics in particular are not asked for, so
  // those printed at the end describe the completion alone and not this preparation.
  scheduler::GenerationRequest request;
  request.attempts = options.attempts;
  request.threads = options.threads;
  auto made = scheduler::run_heuristic_generation(project, request, environment);
  if (!made) return Error{"the attempts made no timetable"};
  // The total is the placed sessions plus the unplaced ones. It has to be printed before the move
  // below, which empties `made`.
  std::printf("current placed=%zu/%zu\n", made->placements.size(),
              made->placements.size() + made->unplaced_activity_ids.size());
  project.last_generation = std::move(*made);
  return {};
}

// The solver the help and the polish start: the one beside this program, or --solver's.
exact::SolverSearch help_solver(const GenerateOptions& options) {
  return options.solver.empty()
             ? exact::solver_search_of_this_program(platform::running_program_folder())
             : exact::SolverSearch{std::nullopt, options.solver};
}

}  // namespace

// Loads the project, runs the heuristic generation with or without the solver's help, may polish
// the result, then prints the figures. Status 2 stands for a command line, project or variant that
// cannot be used, 1 for a run without a timetable, 0 for printed figures.
int run_generate_command(int argc, char** argv) {
  const Result<GenerateOptions> parsed = parse_options(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", parsed.error().text.c_str());
    return 2;
  }
  const GenerateOptions& options = parsed.value();
  Result<model::Institution> project =
      load_bench_project(options.file, options.school, options.seed);
  if (!project.ok()) {
    std::fprintf(stderr, "%s\n", project.error().text.c_str());
    return 2;
  }
  if (!options.impossible.empty()) {
    if (const Status made = make_impossible(project.value(), options.impossible); !made.ok()) {
      std::fprintf(stderr, "%s\n", made.error().text.c_str());
      return 2;
    }
  }

  scheduler::GenerationRandom random = options.seed
                                           ? scheduler::GenerationRandom(*options.seed)
                                           : scheduler::GenerationRandom::from_operating_system();
  scheduler::GenerationEnvironment environment{random, scheduler::steady_generation_clock(),
                                               scheduler::product_generation_scoring()};
  scheduler::GenerationStatistics statistics;
  scheduler::GenerationRequest request;
  request.attempts = options.attempts;
  request.budget_seconds = options.budget_seconds;
  request.quality_seconds = options.quality_seconds;
  request.quality_run_seconds = scheduler::kQualityRunSeconds;
  request.threads = options.threads;
  // The product turns each report into an event text; the text is made here too and dropped.
  request.progress = [attempts = options.attempts](std::uint32_t current, std::uint32_t total) {
    const auto event = scheduler::write_generation_progress(
        scheduler::full_generation_progress(current, total, attempts));
    static_cast<void>(event);
  };
  // The function captures nothing, and the polish below receives it as well, so both phases report
  // their progress through it.
  request.quality_progress = [](std::uint32_t current, std::uint32_t total) {
    static_cast<void>(scheduler::write_generation_progress(
        scheduler::quality_progress(current, total)));
  };
  request.statistics = &statistics;
  if (options.complete) {
    // This runs before the clock starts and before the cancelling thread exists, so the
    // preparation neither counts in the total time nor can be cancelled.
    if (const Status started = start_from_attempts(project.value(), options, environment);
        !started.ok()) {
      std::fprintf(stderr, "%s\n", started.error().text.c_str());
      return 1;
    }
    // As complete_timetable asks: one attempt's worth, the current timetable's placements, no
    // quality phase.
    request.attempts = 1;
    // last_generation can be read without a test because start_from_attempts has just filled it.
    // These assignments come after the general ones on purpose: --attempts then applies to the
    // starting timetable only, and --quality has no effect on a completion.
    request.existing = project.value().last_generation->placements;
    request.quality_seconds = 0;
    request.quality_run_seconds = 0;
  }

  // Both atomics are declared before the thread that writes to them. Locals are destroyed in
  // reverse order and a jthread joins when destroyed, so they outlive the thread on any way out of
  // the function.
  std::atomic<bool> cancel{false};
  request.cancel = &cancel;
  std::atomic<std::int64_t> cancelled_at{0};  // steady-clock ticks when the flag was raised
  std::jthread canceller;
  if (options.cancel_after_ms) {
    canceller = std::jthread([&, delay = *options.cancel_after_ms](std::stop_token stop) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
      // Sleeping in steps of one millisecond lets the thread notice a stop request quickly. With
      // --cancel-after 60000 and a run of 5 seconds, the command ends soon after the run instead
      // of waiting for the full minute.
      while (!stop.stop_requested() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (stop.stop_requested()) return;
      // The time is stored before the flag is raised, so the measured delay includes the whole
      // reaction, and whoever sees the flag raised also finds the time in place.
      cancelled_at = std::chrono::steady_clock::now().time_since_epoch().count();
      cancel = true;
    });
  }

  const auto start = std::chrono::steady_clock::now();
  // The same end time goes to the help and to the polish, so the polish does not get a fresh
  // budget counted from its own start.
  const auto run_ends = start + std::chrono::seconds(options.budget_seconds);
  std::optional<exact::SolverHelp> help;
  // A completion and --alone leave `help` empty. The later tests on `help` rely on that to skip
  // the polish and the help's figures too.
  if (!options.complete && !options.alone) {
    help.emplace(
        project.value(), help_solver(options),
        // Its own random source: the run draws what it would draw alone.
        options.seed ? *options.seed : scheduler::GenerationRandom::from_operating_system().word(),
        environment.scoring, run_ends);
    request.help = help->hooks();
  }
  auto result = scheduler::run_heuristic_generation(project.value(), request, environment);
  // Called before the end time is taken, so whatever it costs to finish the help is part of the
  // total.
  if (help) help->finish();
  exact::PolishFigures polished;
  // The order matters: `result` is tested before worth_polishing reads through it. A run already
  // cancelled goes straight to its figures, with the week it had reached.
  if (help && result && options.polish_seconds > 0 && !cancel.load() &&
      exact::worth_polishing(project.value(), *result, statistics, environment.scoring)) {
    exact::PolishRequest polish{.solver = help_solver(options),
                                .quiet_seconds = options.polish_seconds,
                                .longest_seconds = options.polish_ceiling,
                                .cancel = &cancel,
                                .progress = request.quality_progress,
                                .run_ends = run_ends};
    // No value means the polish has nothing to put in place of the week, and the result of the run
    // stays as it was.
    if (auto better = exact::polish_with_solver(project.value(), *result, polish, random,
                                                environment.scoring, &polished)) {
      result = std::move(better);
    }
  }
  // Taken before the cancelling thread is joined, so waiting for that thread does not count in the
  // run's time.
  const auto end = std::chrono::steady_clock::now();
  const double total_seconds = std::chrono::duration<double>(end - start).count();
  // Assigning an empty jthread asks the old thread to stop and joins it. After this line nothing
  // can write `cancelled_at` any more, and the test below reads its final value.
  canceller = {};
  // Zero means the flag was never raised. Otherwise the line gives the time from the flag to the
  // end: raised at 500 ms, with a run ending at 512 ms, it prints cancel_ms=12.0. It comes before
  // the test on `result`, so it appears even when the run made no timetable.
  if (cancelled_at != 0) {
    const std::chrono::steady_clock::duration raised(cancelled_at.load());
    std::printf("cancel_ms=%.1f\n",
                std::chrono::duration<double, std::milli>(end.time_since_epoch() - raised).count());
  }
  if (!result) {
    std::fprintf(stderr, "the run made no timetable\n");
    return 1;
  }
  const GenerationFigures figures = figures_of(project.value(), *result, environment.scoring);
  // The penalty is known twice, from the run's own total and from the counters computed on the
  // finished timetable. A difference is reported on stderr only; the figures are still printed and
  // the exit status stays 0.
  if (model::soft_violation_total(figures.counters) != result->soft_violations) {
    std::fprintf(stderr, "the penalty counters do not add up to the run's penalty total\n");
  }
  if (options.report) print_report(*result);
  if (help) {
    const exact::SolverHelpFigures helped = help->figures();
    std::printf("solver_help asks=%zu placed_when_asked=%zu found=%s seconds_to_found=%.2f\n",
                helped.asks, helped.placed_when_asked, helped.found ? "yes" : "no",
                helped.seconds_to_found);
    if (!helped.gave_up_because.empty()) {
      std::printf("solver_help gave_up=\"%s\"\n", helped.gave_up_because.c_str());
    }
  }
  // `polished` is filled by polish_with_solver alone, so this line is left out when the polish was
  // skipped.
  if (polished.ran) {
    std::printf(
        "solver_polish before=%u after=%u kept=%s seconds=%.2f last_better=%.2f passes=%u\n",
        polished.penalty_before, polished.penalty_after, polished.kept ? "yes" : "no",
        polished.seconds, polished.last_better_seconds, polished.passes);
  }
  print_figures(options, figures, *result, statistics, total_seconds);
  return 0;
}

}  // namespace vorne::bench
