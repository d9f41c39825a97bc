// `vorne-bench generate`: one full timetable generation, run as the application runs it, with
// what it achieved and where its time went.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/subcommands.hpp"
#include "bench/synthetic_school.hpp"
#include "model/generation_score.hpp"
#include "platform/platform.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::bench {
namespace {

// What the interface asks of generate_timetable.
constexpr std::uint32_t kProductAttempts = 200;
constexpr char kUsage[] =
    "usage: vorne-bench generate FILE|--school NAME [--seed N] [--attempts N] [--budget SECONDS]"
    " [--threads N] [--report]";

struct GenerateOptions {
  std::string file;
  std::string school;
  std::optional<std::uint64_t> seed;  // none: the run seeds from the system, like the product
  std::uint32_t attempts = kProductAttempts;
  // A run that leaves a session unplaced searches until the budget is spent: a quick check
  // lowers it.
  std::uint64_t budget_seconds = scheduler::kSearchBudgetSeconds;
  std::uint32_t threads = 0;  // 0: every core, as the product runs
  bool report = false;        // also print the run's report texts
};

struct GenerationFigures {
  std::size_t placed = 0;
  std::size_t total = 0;
  std::size_t hard = 0;
  std::size_t report_lines = 0;
  model::PenaltyCounters counters;
};

template <class Number>
std::optional<Number> parse_number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

Result<GenerateOptions> parse_options(int argc, char** argv) {
  GenerateOptions options;
  for (int index = 2; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--report") {
      options.report = true;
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
      options.seed = parse_number<std::uint64_t>(value);
      if (!options.seed)
        return Error{"--seed wants a whole number, not `" + std::string(value) + "`"};
    } else if (argument == "--attempts") {
      const auto attempts = parse_number<std::uint32_t>(value);
      if (!attempts || *attempts == 0) {
        return Error{"--attempts wants a whole number from 1, not `" + std::string(value) + "`"};
      }
      options.attempts = *attempts;
    } else if (argument == "--threads") {
      const auto threads = parse_number<std::uint32_t>(value);
      if (!threads) return Error{"--threads wants a whole number, not `" + std::string(value) + "`"};
      options.threads = *threads;
    } else if (argument == "--budget") {
      const auto budget = parse_number<std::uint64_t>(value);
      if (!budget) return Error{"--budget wants a whole number, not `" + std::string(value) + "`"};
      options.budget_seconds = *budget;
    } else {
      return Error{"unknown option " + std::string(argument) + "; " + kUsage};
    }
  }
  if (options.file.empty() == options.school.empty()) return Error{kUsage};
  return options;
}

Result<model::Institution> load_project(const GenerateOptions& options) {
  if (!options.school.empty()) {
    Result<SyntheticSchool> school = try_make_school(options.school, options.seed.value_or(1));
    if (!school.ok()) return school.error();
    return std::move(school).value().project;
  }
  const Result<std::string> text = platform::read_utf8_file(options.file);
  if (!text.ok()) return Error{options.file + ": " + text.error().text};
  Result<model::Institution> project = model::read_institution_json(text.value());
  if (!project.ok()) return Error{options.file + ": " + project.error().text};
  return project;
}

// The scoring hook wants the run's own Placements for its neighbouring-day count, which reads
// only days and sessions, so they are rebuilt from the result without rooms.
std::vector<scheduler::Placement> placements_of(
    const model::Institution& project, const std::vector<scheduler::Occurrence>& occurrences,
    const std::vector<model::PlacedActivity>& placed) {
  std::map<std::pair<std::string_view, std::uint64_t>, std::size_t> occurrence_of;
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    const auto& occurrence = occurrences[index];
    occurrence_of.try_emplace(
        {project.activities[occurrence.activity_index].id, occurrence.block_index}, index);
  }
  std::vector<scheduler::Placement> placements;
  for (const auto& block : placed) {
    const auto found = occurrence_of.find({block.activity_id, block.block_index});
    if (found == occurrence_of.end()) continue;
    placements.push_back({block.start.day, block.start.period, found->second, scheduler::kNone});
  }
  return placements;
}

// Hard counts the hard-rule breaches the report lists, one per text; lock conflicts and the
// room-shortage note, which the report lists too, are in report_lines only.
GenerationFigures figures_of(const model::Institution& project,
                             const model::GenerationResult& result,
                             const scheduler::GenerationScoring& scoring) {
  const auto occurrences = scheduler::expand_occurrences(project.activities);
  GenerationFigures figures;
  figures.placed = result.placements.size();
  figures.total = occurrences.size();
  figures.hard = scoring.hard_violation_texts(project, result.placements).size();
  figures.report_lines = result.diagnostics.size();
  figures.counters = scoring.penalty_totals(project, occurrences,
                                            placements_of(project, occurrences, result.placements),
                                            result.placements);
  return figures;
}

double per_second(double count, double seconds) { return seconds > 0 ? count / seconds : 0; }

void print_figures(const GenerateOptions& options, const GenerationFigures& figures,
                   const model::GenerationResult& result,
                   const scheduler::GenerationStatistics& statistics, double total_seconds) {
  const std::string seed = options.seed ? std::to_string(*options.seed) : std::string("system");
  if (options.school.empty()) {
    std::printf("file=%s seed=%s\n", options.file.c_str(), seed.c_str());
  } else {
    std::printf("school=%s seed=%s\n", options.school.c_str(), seed.c_str());
  }
  std::printf("sessions placed=%zu/%zu report_lines=%zu\n", figures.placed, figures.total,
              figures.report_lines);
  std::printf("hard violations=%zu\n", figures.hard);
  const auto& counters = figures.counters;
  std::printf("penalty total=%u teachers=%u classes=%u gaps=%u preferences=%u\n",
              result.soft_violations, counters.teachers, counters.classes, counters.gaps,
              counters.preferences);
  std::printf("seconds attempts=%.2f repair=%.2f search=%.2f report=%.2f total=%.2f\n",
              statistics.attempts_seconds, statistics.repair_seconds, statistics.search_seconds,
              statistics.report_seconds, total_seconds);
  std::printf("threads=%u\n", statistics.threads);
  std::printf(
      "attempts=%u attempts_per_second=%.1f search_iterations=%llu"
      " iterations_per_second=%.0f\n",
      statistics.attempts, per_second(statistics.attempts, statistics.attempts_seconds),
      static_cast<unsigned long long>(statistics.search_iterations),
      per_second(static_cast<double>(statistics.search_iterations), statistics.search_seconds));
  // Read by other tools: keep its form.
  std::printf("placed=%zu/%zu hard=%zu penalty=%u seconds=%.2f\n", figures.placed, figures.total,
              figures.hard, result.soft_violations, total_seconds);
}

}  // namespace

int run_generate_command(int argc, char** argv) {
  const Result<GenerateOptions> parsed = parse_options(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", parsed.error().text.c_str());
    return 2;
  }
  const GenerateOptions& options = parsed.value();
  const Result<model::Institution> project = load_project(options);
  if (!project.ok()) {
    std::fprintf(stderr, "%s\n", project.error().text.c_str());
    return 2;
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
  request.threads = options.threads;
  // The product turns each report into an event text; the text is made here too and dropped.
  request.progress = [attempts = options.attempts](std::uint32_t current, std::uint32_t total) {
    const auto event = scheduler::write_generation_progress(
        scheduler::full_generation_progress(current, total, attempts));
    static_cast<void>(event);
  };
  request.statistics = &statistics;

  const auto start = std::chrono::steady_clock::now();
  const auto result = scheduler::run_heuristic_generation(project.value(), request, environment);
  const double total_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!result) {
    std::fprintf(stderr, "the run made no timetable\n");
    return 1;
  }
  const GenerationFigures figures = figures_of(project.value(), *result, environment.scoring);
  if (model::soft_violation_total(figures.counters) != result->soft_violations) {
    std::fprintf(stderr, "the penalty counters do not add up to the run's penalty total\n");
  }
  if (options.report) {
    for (const auto& text : result->diagnostics) std::printf("report: %s\n", text.c_str());
    for (std::size_t i = 0; i < result->unplaced_explanations.size(); ++i) {
      std::printf("unplaced: %s: %s\n", result->unplaced_activity_ids[i].c_str(),
                  result->unplaced_explanations[i].c_str());
    }
  }
  print_figures(options, figures, *result, statistics, total_seconds);
  return 0;
}

}  // namespace vorne::bench
