/*
 * Gives the parts of a generated timetable their JSON entry points: placements, quality
 * breakdowns, whole results and history entries. Each function hands its type to the generic
 * codec, which works from the record tables in the header. The types nest, a history entry holding
 * a result and a result holding placements and perhaps a breakdown, so a changed table also
 * changes the JSON of the types around it. Nothing is checked here beyond what the codec does with
 * those tables.
 */
#include "model/timetable/generation.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_placed_activity(const PlacedActivity& placed, json::CompactWriter& out) {
  write(out, placed);
}
void write_placed_activity_pretty(const PlacedActivity& placed, json::PrettyWriter& out) {
  write(out, placed);
}
Result<PlacedActivity> read_placed_activity(json::TextReader& reader) {
  return read_text<PlacedActivity>(reader);
}
// For a caller that has already found the value to be an array; the object form has its own reader
// below.
Result<PlacedActivity> read_placed_activity_from_array(const json::Array& elements) {
  return read_record_from_array<PlacedActivity>(elements);
}
Result<PlacedActivity> read_placed_activity_from_object(const json::Object& members) {
  return read_record_from_object<PlacedActivity>(members);
}
Result<std::vector<PlacedActivity>> read_placed_activity_list(json::TextReader& reader) {
  return read_text<std::vector<PlacedActivity>>(reader);
}
Result<std::vector<PlacedActivity>> read_placed_activity_list_value(const json::Value& value) {
  return read_from_value<std::vector<PlacedActivity>>(value);
}
// Reads each element as one placement; the caller has already unpacked the array from its value.
Result<std::vector<PlacedActivity>> read_placed_activity_list_from_value(
    const json::Array& elements) {
  return read_elements<PlacedActivity>(elements);
}

void write_quality_breakdown(const QualityBreakdown& breakdown, json::CompactWriter& out) {
  write(out, breakdown);
}
void write_quality_breakdown_pretty(const QualityBreakdown& breakdown, json::PrettyWriter& out) {
  write(out, breakdown);
}
// All four sub-scores are marked required in the table, unlike the breakdown as a whole, which a
// result may lack.
Result<QualityBreakdown> read_quality_breakdown(json::TextReader& reader) {
  return read_text<QualityBreakdown>(reader);
}
Result<QualityBreakdown> read_quality_breakdown_from_array(const json::Array& elements) {
  return read_record_from_array<QualityBreakdown>(elements);
}
Result<QualityBreakdown> read_quality_breakdown_from_object(const json::Object& members) {
  return read_record_from_object<QualityBreakdown>(members);
}
Result<std::optional<QualityBreakdown>> read_quality_breakdown_option(json::TextReader& reader) {
  return read_text<std::optional<QualityBreakdown>>(reader);
}
// Same target type as the text reader above, but starts from a value already parsed.
Result<std::optional<QualityBreakdown>> read_quality_breakdown_option_value(
    const json::Value& value) {
  return read_from_value<std::optional<QualityBreakdown>>(value);
}

void write_generation_result(const GenerationResult& result, json::CompactWriter& out) {
  write(out, result);
}
void write_generation_result_pretty(const GenerationResult& result, json::PrettyWriter& out) {
  write(out, result);
}
// The table marks the diagnostics, explanations, cancelled flag and breakdown as defaulted. A
// document with just placements, unplaced ids, soft violations and score therefore reads as not
// cancelled and without a breakdown.
Result<GenerationResult> read_generation_result(json::TextReader& reader) {
  return read_text<GenerationResult>(reader);
}
Result<GenerationResult> read_generation_result_from_array(const json::Array& elements) {
  return read_record_from_array<GenerationResult>(elements);
}
Result<GenerationResult> read_generation_result_from_object(const json::Object& members) {
  return read_record_from_object<GenerationResult>(members);
}
Result<std::optional<GenerationResult>> read_generation_result_option(json::TextReader& reader) {
  return read_text<std::optional<GenerationResult>>(reader);
}
Result<std::optional<GenerationResult>> read_generation_result_option_value(
    const json::Value& value) {
  return read_from_value<std::optional<GenerationResult>>(value);
}
// Builds and returns the whole text itself, where the writers above append to a writer the caller
// owns.
std::string write_generation_result_answer(const GenerationResult& result) {
  return to_compact_json(result);
}

void write_generation_history_entry(const GenerationHistoryEntry& entry, json::CompactWriter& out) {
  write(out, entry);
}
void write_generation_history_entry_pretty(const GenerationHistoryEntry& entry,
                                           json::PrettyWriter& out) {
  write(out, entry);
}
// The nested result is read through its own table, so its defaulted keys may be absent here too,
// while id, time and result themselves are required.
Result<GenerationHistoryEntry> read_generation_history_entry(json::TextReader& reader) {
  return read_text<GenerationHistoryEntry>(reader);
}
Result<GenerationHistoryEntry> read_generation_history_entry_from_array(
    const json::Array& elements) {
  return read_record_from_array<GenerationHistoryEntry>(elements);
}
Result<GenerationHistoryEntry> read_generation_history_entry_from_object(
    const json::Object& members) {
  return read_record_from_object<GenerationHistoryEntry>(members);
}
Result<std::vector<GenerationHistoryEntry>> read_generation_history_entry_list(
    json::TextReader& reader) {
  return read_text<std::vector<GenerationHistoryEntry>>(reader);
}
Result<std::vector<GenerationHistoryEntry>> read_generation_history_entry_list_value(
    const json::Value& value) {
  return read_from_value<std::vector<GenerationHistoryEntry>>(value);
}
// Takes the unpacked array, where the reader above takes the value that may hold one.
Result<std::vector<GenerationHistoryEntry>> read_generation_history_entry_list_from_value(
    const json::Array& elements) {
  return read_elements<GenerationHistoryEntry>(elements);
}

// These definitions match the extern templates in the header, one for one. A record added there
// needs its line here as well, or sources that use its codec could fail to link.
template struct CompiledRecord<PlacedActivity>;
template struct CompiledRecord<QualityBreakdown>;
template struct CompiledRecord<GenerationResult>;
template struct CompiledRecord<GenerationHistoryEntry>;
// This record has no read or write function of its own here; the line supplies its codec to other
// sources that read or write it as part of something else.
template struct CompiledRecord<ReplacedTimetable>;

}  // namespace vorne::model
