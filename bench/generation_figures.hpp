#pragma once

// What the measuring commands share: the project they run on, and the figures of the timetable a
// run made.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/result.hpp"
#include "model/institution.hpp"
#include "model/timetable/generation.hpp"
#include "model/timetable/generation_score.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::bench {

template <class Number>
std::optional<Number> parse_number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A project file, or the synthetic school of that name (with `seed`, 1 when none).
Result<model::Institution> load_bench_project(const std::string& file, const std::string& school,
                                              std::optional<std::uint64_t> seed);

struct GenerationFigures {
  std::size_t placed = 0;
  std::size_t total = 0;
  std::size_t hard = 0;
  std::size_t report_lines = 0;
  model::PenaltyCounters counters;
};

// Hard counts the hard-rule breaches the report lists, one per text; lock conflicts and the
// room-shortage note, which the report lists too, are in report_lines only.
GenerationFigures figures_of(const model::Institution& project,
                             const model::GenerationResult& result,
                             const scheduler::GenerationScoring& scoring);

// The first line of a measuring command: what it ran on ("school=… seed=…" or "file=… seed=…").
void print_source_line(const std::string& file, const std::string& school,
                       std::optional<std::uint64_t> seed);

// The report's texts ("report: …"), then each unplaced session's explanation ("unplaced: …").
void print_report(const model::GenerationResult& result);

// The last line, read by other tools: `placed=P/T hard=H penalty=X seconds=S`. Keep its form.
void print_last_line(const GenerationFigures& figures, std::uint32_t penalty, double seconds);

}  // namespace vorne::bench
