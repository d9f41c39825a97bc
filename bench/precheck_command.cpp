// `vorne-bench precheck`: the pre-generation pass run as the precheck_generation command runs
// it, with the findings of each check and the time of the feasibility list and of the whole
// pass; and the scan of a generated timetable of the same school.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/generation_figures.hpp"
#include "bench/subcommands.hpp"
#include "bench/synthetic_school.hpp"
#include "precheck/precheck.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kUsage[] =
    "usage: vorne-bench precheck FILE|--school NAME [--seed N] [--rounds N] [--attempts N]"
    " [--list]";

struct PrecheckOptions {
  std::string file;
  std::string school;
  std::uint64_t seed = 1;
  std::uint32_t rounds = 21;    // timed runs of each pass; the median is printed
  std::uint32_t attempts = 20;  // of the generation whose timetable the scan reads
  bool list = false;            // also print every finding
};

// Reads from index 2, after the program and subcommand names. A word without dashes is the project
// file, of which there may be one; `--list` stands alone, and the other options take the next
// argument as their value. A repeated option keeps its last value.
Result<PrecheckOptions> read_options(int argc, char** argv) {
  PrecheckOptions options;
  for (int index = 2; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--list") {
      options.list = true;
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
      continue;
    }
    // Checked before the number is read, so a misspelt option is reported as unknown and not as a
    // bad number.
    if (argument != "--seed" && argument != "--rounds" && argument != "--attempts") {
      return Error{"unknown option " + std::string(argument) + "; " + kUsage};
    }
    const auto number = parse_number<std::uint64_t>(value);
    const bool counted = argument != "--seed";  // rounds and attempts: from 1
    // Zero is allowed only for the seed. The limit of 1,000,000 also lets rounds and attempts fit
    // the 32-bit fields they are cast to, and at least one round is what `median_ms` relies on.
    if (!number || (counted && (*number == 0 || *number > 1'000'000))) {
      return Error{std::string(argument) + " wants a whole number, not `" + std::string(value) +
                   "`"};
    }
    if (argument == "--seed") options.seed = *number;
    if (argument == "--rounds") options.rounds = static_cast<std::uint32_t>(*number);
    if (argument == "--attempts") options.attempts = static_cast<std::uint32_t>(*number);
  }
  // The two are equal when both are empty or both are given; exactly one source must be named.
  if (options.file.empty() == options.school.empty()) return Error{kUsage};
  return options;
}

// A synthetic school, with a timetable from a seeded generation, or a project file as it is.
Result<model::Institution> project_to_check(const PrecheckOptions& options) {
  Result<model::Institution> loaded =
      load_bench_project(options.file, options.school, options.seed);
  // A failed load returns here with its error. A file also returns here, keeping the timetable it
  // holds, if there is one.
  if (!loaded.ok() || options.school.empty()) return loaded;
  model::Institution project = std::move(loaded).value();
  // The seed that made the school also drives the generation. The search is bounded by time as
  // well as by attempts, so a slow machine may stop before the attempts are used up.
  scheduler::GenerationRandom random(options.seed);
  scheduler::GenerationEnvironment environment{random, scheduler::steady_generation_clock(),
                                               scheduler::product_generation_scoring()};
  project.last_generation = scheduler::run_heuristic_generation(
      project, {.attempts = options.attempts, .budget_seconds = 5}, environment);
  return project;
}

// The median time of `rounds` runs, in milliseconds.
template <class Work>
double median_ms(std::uint32_t rounds, Work&& work) {
  // Needs at least one round, since an empty list has no middle. With 21 times it takes index 10,
  // the true median; with 20 it also takes index 10, the upper of the two middle ones.
  std::vector<double> times;
  for (std::uint32_t round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

std::size_t count_critical(const std::vector<precheck::Issue>& issues) {
  return std::count_if(issues.begin(), issues.end(),
                       [](const auto& issue) { return issue.severity == precheck::kCritical; });
}

}  // namespace

int run_precheck_command(int argc, char** argv) {
  const Result<PrecheckOptions> parsed = read_options(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", parsed.error().text.c_str());
    return 2;
  }
  const PrecheckOptions& options = parsed.value();
  const Result<model::Institution> loaded = project_to_check(options);
  if (!loaded.ok()) {
    std::fprintf(stderr, "%s\n", loaded.error().text.c_str());
    return 2;
  }
  const model::Institution& project = loaded.value();
  const std::size_t sessions = scheduler::expand_occurrences(project.activities).size();

  std::vector<precheck::PrecheckCheckCount> counts;
  // Run once outside the timing to get the findings and the count for each check. The timed runs
  // below leave the counts out, so they measure the pass alone.
  const std::vector<precheck::Issue> issues = precheck::collect_precheck_issues(project, &counts);
  // The model is built and freed in each round, and the cast marks its result as dropped on
  // purpose.
  const double feasibility_ms = median_ms(
      options.rounds, [&] { static_cast<void>(precheck::build_precheck_model(project)); });
  const double pass_ms = median_ms(
      options.rounds, [&] { static_cast<void>(precheck::collect_precheck_issues(project)); });

  print_source_line(options.file, options.school, options.seed);
  std::printf("sessions=%zu classes=%zu teachers=%zu rounds=%u\n", sessions,
              precheck::class_student_sets(project.student_sets).size(), project.teachers.size(),
              options.rounds);
  for (const auto& count : counts) {
    // The name is printed by length, since a view need not end with a null character; `%.*s` takes
    // that length as an `int`, hence the cast.
    std::printf("check %2u %-40.*s findings=%zu\n", count.number,
                static_cast<int>(count.name.size()), count.name.data(), count.findings);
  }
  if (options.list) {
    for (const auto& issue : issues) {
      std::printf("issue: %s | %s | %s\n", issue.severity.c_str(), issue.category.c_str(),
                  issue.message.c_str());
    }
  }
  // A synthetic school has been given a timetable by now, while a project file may hold none; the
  // scan line is then left out and the rest is printed as usual.
  if (project.last_generation) {
    const auto& timetable = *project.last_generation;
    // The scan runs once for its count, then again for each timed round.
    const std::size_t scanned = precheck::scan_timetable_issues(project).size();
    const double scan_ms = median_ms(
        options.rounds, [&] { static_cast<void>(precheck::scan_timetable_issues(project)); });
    std::printf("scan_ms=%.3f scan_issues=%zu placed=%zu unplaced=%zu\n", scan_ms, scanned,
                timetable.placements.size(), timetable.unplaced_activity_ids.size());
  }
  std::printf("feasibility_ms=%.3f\n", feasibility_ms);
  // Read by other tools: keep its form.
  std::printf("precheck_ms=%.3f issues=%zu critical=%zu sessions=%zu\n", pass_ms, issues.size(),
              count_critical(issues), sessions);
  return 0;
}

}  // namespace vorne::bench
