// `vorne-bench exact`: one run of the exact mode as generate_exact makes it, with where its
// time went.

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bench/generation_figures.hpp"
#include "bench/impossible_variants.hpp"
#include "bench/subcommands.hpp"
#include "exact/exact.hpp"
#include "json/json.hpp"
#include "platform/platform.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::bench {
namespace {

constexpr char kUsage[] =
    "usage: vorne-bench exact FILE|--school NAME [--seconds N] [--solver PATH] [--seed N]"
    " [--impossible days|unavailable|monday-mornings] [--minimal-change] [--report]";

// Once parse_options succeeds, exactly one of `file` and `school` is filled, and the functions
// below rely on it to know where the project comes from.
struct ExactOptions {
  std::string file;
  std::string school;
  std::optional<std::uint64_t> seed;  // none: the run seeds from the system, like the product
  std::uint32_t seconds = 120;        // what the exact dialog offers first
  std::string solver;                 // empty: found as the application finds it
  std::string impossible;             // a variant of the school that has no complete week
  bool report = false;                // also print the run's report texts
  bool minimal_change = false;        // keep the file's current timetable as much as possible
};

// Reading starts at index 2 because argv[1] holds the subcommand's name. The first problem ends
// the reading, and its text becomes the error that run_exact_command prints.
Result<ExactOptions> parse_options(int argc, char** argv) {
  ExactOptions options;
  for (int index = 2; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--report") {
      options.report = true;
      continue;
    }
    if (argument == "--minimal-change") {
      options.minimal_change = true;
      continue;
    }
    if (!argument.starts_with("--")) {
      // Only one bare argument is accepted, the project file; a second one is refused rather than
      // replacing the first.
      if (!options.file.empty()) return Error{kUsage};
      options.file = argument;
      continue;
    }
    // From here on each option takes a value, so this test comes before the name is looked at and
    // keeps the ++index below inside argv. An option in last place is therefore reported as
    // lacking its value, even when its name is unknown.
    if (index + 1 == argc) return Error{"missing value after " + std::string(argument)};
    const std::string_view value = argv[++index];
    if (argument == "--school") {
      options.school = value;
    } else if (argument == "--impossible") {
      options.impossible = value;
    } else if (argument == "--solver") {
      options.solver = value;
    } else if (argument == "--seed") {
      options.seed = parse_number<std::uint64_t>(value);
      // parse_number gives a value only when the whole text is a number, so "42" is accepted and
      // "42s" is refused instead of being cut to 42.
      if (!options.seed)
        return Error{"--seed wants a whole number, not `" + std::string(value) + "`"};
    } else if (argument == "--seconds") {
      const auto seconds = parse_number<std::uint32_t>(value);
      if (!seconds)
        return Error{"--seconds wants a whole number, not `" + std::string(value) + "`"};
      options.seconds = *seconds;
    } else {
      return Error{"unknown option " + std::string(argument) + "; " + kUsage};
    }
  }
  // The two sides are equal when both are empty or both are filled; either way there is not
  // exactly one project to run.
  if (options.file.empty() == options.school.empty()) return Error{kUsage};
  return options;
}

// The solver's own account of its run, which VORNE's solver writes where
// VORNE_SOLVER_STATISTICS points (another solver may write nothing).
void print_solver_statistics(const std::filesystem::path& path) {
  const Result<std::string> text = platform::read_file(path);
  // A missing or unreadable account only leaves the solver's lines out; the run itself has
  // succeeded and its other figures are still printed.
  if (!text.ok()) return;
  const Result<json::Value> parsed = json::parse_value(text.value());
  if (!parsed.ok()) return;
  // The JSON value keeps floating, unsigned and negative numbers apart, so each form is tried in
  // turn. A key that is absent or holds something else gives -1, which shows in the output as a
  // figure the solver did not supply.
  const auto number = [&](std::string_view key) {
    const json::Value* value = parsed.value().find(key);
    if (value == nullptr) return -1.0;
    if (const double* d = value->as_float()) return *d;
    if (const std::uint64_t* u = value->as_unsigned()) return static_cast<double>(*u);
    if (const std::int64_t* i = value->as_negative()) return static_cast<double>(*i);
    return -1.0;
  };
  // An absent key and a value that is not a boolean both read as "no", so "yes" appears only when
  // the solver wrote true.
  const auto flag = [&](std::string_view key) {
    const json::Value* value = parsed.value().find(key);
    return value != nullptr && value->as_boolean() != nullptr && *value->as_boolean() ? "yes"
                                                                                      : "no";
  };
  // An absent, non-text or empty name is printed as "-", which keeps a word after found_by= for
  // whoever splits the line at its spaces.
  const json::Value* found_by = parsed.value().find("found_by");
  std::printf(
      "solver first_complete=%.3f encode=%.3f phase1=%.3f phase2=%.3f variables=%.0f"
      " clauses=%.0f peak_mb=%.0f\n",
      number("first_complete_seconds"), number("encode_seconds"), number("phase1_seconds"),
      number("phase2_seconds"), number("variables"), number("clauses"), number("peak_megabytes"));
  std::printf(
      "solver found_by=%s first_penalty=%.0f final_penalty=%.0f proven_impossible=%s"
      " proven_optimal=%s\n",
      found_by != nullptr && found_by->as_string() != nullptr && !found_by->as_string()->empty()
          ? found_by->as_string()->c_str()
          : "-",
      number("first_penalty"), number("final_penalty"), flag("proven_impossible"),
      flag("proven_optimal"));
}

void print_figures(const ExactOptions& options, const exact::ExactStatistics& statistics,
                   const GenerationFigures& figures, const model::GenerationResult& result,
                   std::size_t events, double total_seconds) {
  print_source_line(options.file, options.school, options.seed);
  if (!options.impossible.empty()) std::printf("impossible=%s\n", options.impossible.c_str());
  std::printf(
      "seconds warm_start=%.3f problem_build=%.3f problem_write=%.3f solver=%.3f"
      " result_read=%.3f completion=%.3f\n",
      statistics.warm_start_seconds, statistics.problem_build_seconds,
      statistics.problem_write_seconds, statistics.solver_seconds, statistics.result_read_seconds,
      statistics.completion_seconds);
  // Sums of the separate times above: a build of 0.200 s and a write of 0.050 s show here as
  // 0.250.
  std::printf("problem built and written=%.3f result read and completed=%.3f\n",
              statistics.problem_build_seconds + statistics.problem_write_seconds,
              statistics.result_read_seconds + statistics.completion_seconds);
  std::printf(
      "warm_start placed=%zu penalty=%u progress_events=%zu report_lines=%zu cancelled=%s\n",
      statistics.warm_start_placed, statistics.warm_start_penalty, events, figures.report_lines,
      result.cancelled ? "yes" : "no");
  const auto& counters = figures.counters;
  std::printf("penalty total=%u teachers=%u classes=%u gaps=%u preferences=%u\n",
              result.soft_violations, counters.teachers, counters.classes, counters.gaps,
              counters.preferences);
  std::printf("refused=%zu notes=%zu first_note=%s\n", exact::refused_starts(result),
              result.diagnostics.size(),
              result.diagnostics.empty() ? "-" : result.diagnostics.front().c_str());
  print_last_line(figures, result.soft_violations, total_seconds);
}

// How the result stands against the timetable it would replace: sessions at the same start, at
// another one, and no longer placed.
void print_changes(const model::Institution& project, const model::GenerationResult& result) {
  // Without a current timetable in the project there is nothing to compare, and the line is left
  // out.
  if (!project.last_generation) return;
  // The key pairs the activity with its block index because one activity can have several
  // sessions, each with a start of its own.
  std::map<std::pair<std::string, std::uint64_t>, model::TimeSlot> after;
  for (const model::PlacedActivity& placed : result.placements) {
    after[{placed.activity_id, placed.block_index}] = placed.start;
  }
  // Each session placed before falls in exactly one of the three counts, so they add up to
  // placed_before. With 30 sessions before, 25 at the same start, 3 elsewhere and 2 missing, the
  // line shows kept=25 moved=3 dropped=2. Sessions placed only by the new run appear in
  // placed_after alone.
  std::size_t kept = 0, moved = 0, dropped = 0;
  for (const model::PlacedActivity& before : project.last_generation->placements) {
    const auto found = after.find({before.activity_id, before.block_index});
    if (found == after.end()) {
      ++dropped;
    } else if (found->second == before.start) {
      ++kept;
    } else {
      ++moved;
    }
  }
  std::printf("against_current kept=%zu moved=%zu dropped=%zu placed_before=%zu placed_after=%zu\n",
              kept, moved, dropped, project.last_generation->placements.size(),
              result.placements.size());
}

}  // namespace

// Exit status 2 means the command line, the project or the variant could not be used, 1 that the
// temporary folder or the run failed, and 0 that a result was printed.
int run_exact_command(int argc, char** argv) {
  const Result<ExactOptions> parsed = parse_options(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", parsed.error().text.c_str());
    return 2;
  }
  const ExactOptions& options = parsed.value();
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

  // Nothing in this command raises the flag. The request below keeps pointers to it and to
  // `statistics`, and its progress function a reference to `events`, so all three must live until
  // the run has returned.
  std::atomic<bool> cancel{false};
  std::size_t events = 0;
  exact::ExactStatistics statistics;
  exact::ExactRequest request;
  // A limit outside the accepted range is brought to the nearest bound without a message, so the
  // run may last for another time than --seconds asked.
  request.limit_seconds = std::clamp(options.seconds, exact::kShortestLimit, exact::kLongestLimit);
  request.minimal_change = options.minimal_change;
  // A path given with --solver takes the place of the usual search, whose first step is the folder
  // this program runs from.
  request.solver = options.solver.empty()
                       ? exact::solver_search_of_this_program(platform::running_program_folder())
                       : exact::SolverSearch{std::nullopt, options.solver};
  // The product turns each progress line into an event text; it is made here too and dropped.
  request.progress = [&events](const scheduler::GenerationProgress& progress) {
    static_cast<void>(scheduler::write_generation_progress(progress));
    ++events;
  };
  request.cancel = &cancel;
  request.statistics = &statistics;
  // With --seed the random source starts from the given number; without it, two runs on the same
  // project start from different ones.
  scheduler::GenerationRandom random = options.seed
                                           ? scheduler::GenerationRandom(*options.seed)
                                           : scheduler::GenerationRandom::from_operating_system();
  scheduler::GenerationEnvironment environment{random, scheduler::steady_generation_clock(),
                                               scheduler::product_generation_scoring()};

  // The solver inherits the variable and leaves its account of the run in this folder.
  Result<platform::PrivateFolder> folder = platform::PrivateFolder::create("vorne-bench-exact-");
  if (!folder.ok()) {
    std::fprintf(stderr, "%s\n", folder.error().text.c_str());
    return 1;
  }
  // The variable must be set before run_exact_solver starts the solver, since a child process
  // receives the environment as it stands at its start. `folder` stays in scope until the command
  // returns, so the file can still be read after the run.
  const std::filesystem::path statistics_path = folder.value().path() / "statistics.json";
  ::setenv("VORNE_SOLVER_STATISTICS", statistics_path.c_str(), 1);

  // Only the run is timed: loading the project, making the variant and computing the figures stay
  // outside. The steady clock does not jump when the system time is changed.
  const auto start = std::chrono::steady_clock::now();
  const Result<model::GenerationResult> result =
      exact::run_exact_solver(project.value(), request, environment);
  const double total_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!result.ok()) {
    std::fprintf(stderr, "%s\n", result.error().text.c_str());
    return 1;
  }
  const GenerationFigures figures =
      figures_of(project.value(), result.value(), environment.scoring);
  if (options.report) print_report(result.value());
  print_solver_statistics(statistics_path);
  // The project still holds the timetable it had before the run, because the new one is kept apart
  // in `result`; storing it in the project before this call would make every session count as
  // kept.
  print_changes(project.value(), result.value());
  print_figures(options, statistics, figures, result.value(), events, total_seconds);
  return 0;
}

}  // namespace vorne::bench
