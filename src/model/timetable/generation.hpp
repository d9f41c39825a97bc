#pragma once

// A generated weekly timetable and its report: the placed blocks, the blocks left unplaced with
// their explanations, the penalty total, the score, the report lines, whether the run was
// cancelled, the quality breakdown, and the history of past results kept for restoring.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"
#include "model/school/time_grid.hpp"

namespace vorne::model {

// One block of an activity on the grid. Nothing here is checked against the project: the
// commands that use a result deal with blocks, slots and rooms that no longer exist.
struct PlacedActivity {
  std::string activity_id;
  std::uint64_t block_index = 0;  // index into the activity's blocks
  TimeSlot start;                 // the block's first period
  std::optional<std::string> room_id;
  friend bool operator==(const PlacedActivity&, const PlacedActivity&) = default;
};

// Four sub-scores from 0 to 100, one per penalty counter.
struct QualityBreakdown {
  double teachers = 0.0;
  double classes = 0.0;
  double gaps = 0.0;
  double preferences = 0.0;
  friend bool operator==(const QualityBreakdown&, const QualityBreakdown&) = default;
};

struct GenerationResult {
  std::vector<PlacedActivity> placements;
  // One entry per unplaced block, so an activity may be listed more than once.
  std::vector<std::string> unplaced_activity_ids;
  std::uint32_t soft_violations = 0;  // the sum of the four penalty counters
  double score = 0.0;                 // percentage of blocks placed
  std::vector<std::string> diagnostics;
  // Entry i explains entry i of unplaced_activity_ids; reading does not enforce the alignment.
  std::vector<std::string> unplaced_explanations;
  bool cancelled = false;
  std::optional<QualityBreakdown> quality_breakdown;  // none for a cancelled run
  friend bool operator==(const GenerationResult&, const GenerationResult&) = default;
};

// A timetable that was in force until another replaced it: its placements still count the dates
// before `replaced_on`, from the previous replacement's date on (see the follow-up).
struct ReplacedTimetable {
  std::string replaced_on;  // 2026-01-05: the first date of the timetable that followed
  std::vector<PlacedActivity> placements;
  friend bool operator==(const ReplacedTimetable&, const ReplacedTimetable&) = default;
};

struct GenerationHistoryEntry {
  std::string id;
  std::uint64_t generated_at = 0;  // Unix seconds; 0 for a clock before 1970
  GenerationResult result;         // never a cancelled one
  friend bool operator==(const GenerationHistoryEntry&, const GenerationHistoryEntry&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<PlacedActivity> = record("PlacedActivity",
    field("activity_id", &PlacedActivity::activity_id, required),
    field("block_index", &PlacedActivity::block_index, required, usize),
    field("start", &PlacedActivity::start, required),
    field("room_id", &PlacedActivity::room_id, optional));

template <>
inline constexpr auto record_of<QualityBreakdown> = record("QualityBreakdown",
    field("teachers", &QualityBreakdown::teachers, required),
    field("classes", &QualityBreakdown::classes, required),
    field("gaps", &QualityBreakdown::gaps, required),
    field("preferences", &QualityBreakdown::preferences, required));

template <>
inline constexpr auto record_of<GenerationResult> = record("GenerationResult",
    field("placements", &GenerationResult::placements, required),
    field("unplaced_activity_ids", &GenerationResult::unplaced_activity_ids, required),
    field("soft_violations", &GenerationResult::soft_violations, required),
    field("score", &GenerationResult::score, required),
    field("diagnostics", &GenerationResult::diagnostics, defaulted),
    field("unplaced_explanations", &GenerationResult::unplaced_explanations, defaulted),
    field("cancelled", &GenerationResult::cancelled, defaulted),
    field("quality_breakdown", &GenerationResult::quality_breakdown, defaulted));

template <>
inline constexpr auto record_of<ReplacedTimetable> = record("ReplacedTimetable",
    field("replaced_on", &ReplacedTimetable::replaced_on, required),
    field("placements", &ReplacedTimetable::placements, required));

template <>
inline constexpr auto record_of<GenerationHistoryEntry> = record("GenerationHistoryEntry",
    field("id", &GenerationHistoryEntry::id, required),
    field("generated_at", &GenerationHistoryEntry::generated_at, required),
    field("result", &GenerationHistoryEntry::result, required));
// clang-format on

void write_placed_activity(const PlacedActivity& placed, json::CompactWriter& out);
void write_placed_activity_pretty(const PlacedActivity& placed, json::PrettyWriter& out);
Result<PlacedActivity> read_placed_activity(json::TextReader& reader);
Result<PlacedActivity> read_placed_activity_from_array(const json::Array& elements);
Result<PlacedActivity> read_placed_activity_from_object(const json::Object& members);
Result<std::vector<PlacedActivity>> read_placed_activity_list(json::TextReader& reader);
Result<std::vector<PlacedActivity>> read_placed_activity_list_value(const json::Value& value);
Result<std::vector<PlacedActivity>> read_placed_activity_list_from_value(
    const json::Array& elements);

void write_quality_breakdown(const QualityBreakdown& breakdown, json::CompactWriter& out);
void write_quality_breakdown_pretty(const QualityBreakdown& breakdown, json::PrettyWriter& out);
Result<QualityBreakdown> read_quality_breakdown(json::TextReader& reader);
Result<QualityBreakdown> read_quality_breakdown_from_array(const json::Array& elements);
Result<QualityBreakdown> read_quality_breakdown_from_object(const json::Object& members);
// null gives no breakdown.
Result<std::optional<QualityBreakdown>> read_quality_breakdown_option(json::TextReader& reader);
Result<std::optional<QualityBreakdown>> read_quality_breakdown_option_value(
    const json::Value& value);

void write_generation_result(const GenerationResult& result, json::CompactWriter& out);
void write_generation_result_pretty(const GenerationResult& result, json::PrettyWriter& out);
Result<GenerationResult> read_generation_result(json::TextReader& reader);
Result<GenerationResult> read_generation_result_from_array(const json::Array& elements);
Result<GenerationResult> read_generation_result_from_object(const json::Object& members);
// null gives no result.
Result<std::optional<GenerationResult>> read_generation_result_option(json::TextReader& reader);
Result<std::optional<GenerationResult>> read_generation_result_option_value(
    const json::Value& value);
// The answer of the generation commands: the compact result alone, nothing around it.
std::string write_generation_result_answer(const GenerationResult& result);

void write_generation_history_entry(const GenerationHistoryEntry& entry, json::CompactWriter& out);
void write_generation_history_entry_pretty(const GenerationHistoryEntry& entry,
                                           json::PrettyWriter& out);
Result<GenerationHistoryEntry> read_generation_history_entry(json::TextReader& reader);
Result<GenerationHistoryEntry> read_generation_history_entry_from_array(
    const json::Array& elements);
Result<GenerationHistoryEntry> read_generation_history_entry_from_object(
    const json::Object& members);
Result<std::vector<GenerationHistoryEntry>> read_generation_history_entry_list(
    json::TextReader& reader);
Result<std::vector<GenerationHistoryEntry>> read_generation_history_entry_list_value(
    const json::Value& value);
Result<std::vector<GenerationHistoryEntry>> read_generation_history_entry_list_from_value(
    const json::Array& elements);

// Compiled once, in generation.cpp.
extern template struct CompiledRecord<PlacedActivity>;
extern template struct CompiledRecord<QualityBreakdown>;
extern template struct CompiledRecord<GenerationResult>;
extern template struct CompiledRecord<GenerationHistoryEntry>;
extern template struct CompiledRecord<ReplacedTimetable>;

}  // namespace vorne::model
