/*
 * Loads the project a measuring command runs on, and turns a finished generation into figures and
 * printed lines. A project comes either from a synthetic school or from a JSON file, and a failure
 * travels back as an error value instead of being printed here. figures_of reads the project and
 * the result without changing them; the penalty and the seconds are not among its figures, so the
 * caller hands them to print_last_line. The print functions write plain lines to standard output.
 */
#include "bench/generation_figures.hpp"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "bench/synthetic_school.hpp"
#include "platform/files.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::bench {

Result<model::Institution> load_bench_project(const std::string& file, const std::string& school,
                                              std::optional<std::uint64_t> seed) {
  // A school name wins over a file: when both are given, the file is never opened. The seed
  // matters only on this branch.
  if (!school.empty()) {
    Result<SyntheticSchool> made = try_make_school(school, seed.value_or(1));
    if (!made.ok()) return made.error();
    // Only the project is kept; the rest of the synthetic school, its planted timetable included,
    // is dropped.
    return std::move(made).value().project;
  }
  const Result<std::string> text = platform::read_utf8_file(file);
  // The path is put before the reason, for reading as for parsing, because the error's own text
  // need not say which file it is about.
  if (!text.ok()) return Error{file + ": " + text.error().text};
  Result<model::Institution> project = model::read_institution_json(text.value());
  if (!project.ok()) return Error{file + ": " + project.error().text};
  return project;
}

namespace {
// The scoring hook wants the run's own Placements for its neighbouring-day count, which reads
// only days and sessions, so they are rebuilt from the result without rooms.
std::vector<scheduler::Placement> placements_of(
    const model::Institution& project, const std::vector<scheduler::Occurrence>& occurrences,
    const std::vector<model::PlacedActivity>& placed) {
  // The keys view the id strings held in project.activities, so the project must stay alive and
  // unchanged while this map is in use.
  std::map<std::pair<std::string_view, std::uint64_t>, std::size_t> occurrence_of;
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    const auto& occurrence = occurrences[index];
    // If two occurrences share an activity id and a block index, the first keeps its place, since
    // try_emplace leaves an existing entry alone.
    occurrence_of.try_emplace(
        {project.activities[occurrence.activity_index].id, occurrence.block_index}, index);
  }
  std::vector<scheduler::Placement> placements;
  for (const auto& block : placed) {
    const auto found = occurrence_of.find({block.activity_id, block.block_index});
    // A placed block without a matching occurrence is left out, so the list can be shorter than
    // the result's placements, which figures.placed still counts in full.
    if (found == occurrence_of.end()) continue;
    placements.push_back({block.start.day, block.start.period, found->second, scheduler::kNone});
  }
  return placements;
}

}  // namespace

GenerationFigures figures_of(const model::Institution& project,
                             const model::GenerationResult& result,
                             const scheduler::GenerationScoring& scoring) {
  // One expansion serves both the total and the penalty counters: the rebuilt placements hold
  // indexes into this very list, so the two must be passed on together.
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

void print_source_line(const std::string& file, const std::string& school,
                       std::optional<std::uint64_t> seed) {
  const std::string seed_text = seed ? std::to_string(*seed) : std::string("system");
  if (school.empty()) {
    std::printf("file=%s seed=%s\n", file.c_str(), seed_text.c_str());
  } else {
    std::printf("school=%s seed=%s\n", school.c_str(), seed_text.c_str());
  }
}

void print_report(const model::GenerationResult& result) {
  for (const auto& text : result.diagnostics) std::printf("report: %s\n", text.c_str());
  // The explanations and the activity ids are parallel lists matched by position; the loop follows
  // the explanations, so there must be at least as many ids.
  for (std::size_t i = 0; i < result.unplaced_explanations.size(); ++i) {
    std::printf("unplaced: %s: %s\n", result.unplaced_activity_ids[i].c_str(),
                result.unplaced_explanations[i].c_str());
  }
}

void print_last_line(const GenerationFigures& figures, std::uint32_t penalty, double seconds) {
  // With 118 of 120 sessions placed, no hard breach, a penalty of 35 and 1.234 seconds, this
  // prints "placed=118/120 hard=0 penalty=35 seconds=1.23".
  std::printf("placed=%zu/%zu hard=%zu penalty=%u seconds=%.2f\n", figures.placed, figures.total,
              figures.hard, penalty, seconds);
}

}  // namespace vorne::bench
