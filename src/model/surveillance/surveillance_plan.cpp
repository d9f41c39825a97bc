/*
 * Reads and writes invigilation plans, their assignments and the history of earlier plans as JSON.
 * The functions forward to generic codec templates, and the records nest, so reading one history
 * entry also applies the tables of the plan inside it and of that plan's assignments. A failure at
 * any depth reaches the caller through the one Result returned.
 */
#include "model/surveillance/surveillance_plan.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

using Assignment = SurveillanceAssignment;
using Plan = SurveillanceGenerationResult;
using HistoryEntry = SurveillanceGenerationHistoryEntry;

void write_surveillance_assignment(const Assignment& assignment, json::CompactWriter& out) {
  write(out, assignment);
}
void write_surveillance_assignment_pretty(const Assignment& assignment, json::PrettyWriter& out) {
  write(out, assignment);
}
// Without `locked` the assignment reads as not locked; the other three keys must be present.
Result<Assignment> read_surveillance_assignment(json::TextReader& reader) {
  return read_text<Assignment>(reader);
}
// Position decides the field: `["s1","Staff","a7",true]` is session, kind, surveillant, locked.
Result<Assignment> read_surveillance_assignment_from_array(const json::Array& elements) {
  return read_record_from_array<Assignment>(elements);
}
Result<Assignment> read_surveillance_assignment_from_object(const json::Object& members) {
  return read_record_from_object<Assignment>(members);
}
Result<std::vector<Assignment>> read_surveillance_assignment_list(json::TextReader& reader) {
  return read_text<std::vector<Assignment>>(reader);
}
Result<std::vector<Assignment>> read_surveillance_assignment_list_value(const json::Value& value) {
  return read_from_value<std::vector<Assignment>>(value);
}

void write_surveillance_generation_result(const Plan& result, json::CompactWriter& out) {
  write(out, result);
}
void write_surveillance_generation_result_pretty(const Plan& result, json::PrettyWriter& out) {
  write(out, result);
}
// A plan without `understaffed` reads with an empty list, but one without `assignments` fails,
// even if it has none to give.
Result<Plan> read_surveillance_generation_result(json::TextReader& reader) {
  return read_text<Plan>(reader);
}
Result<Plan> read_surveillance_generation_result_from_array(const json::Array& elements) {
  return read_record_from_array<Plan>(elements);
}
Result<Plan> read_surveillance_generation_result_from_object(const json::Object& members) {
  return read_record_from_object<Plan>(members);
}
// There are three outcomes: a failure, a success holding no plan, and a success holding one.
// Callers must check the Result before the optional, or a broken text could pass for an absent
// plan.
Result<std::optional<Plan>> read_surveillance_generation_result_option(json::TextReader& reader) {
  return read_text<std::optional<Plan>>(reader);
}
Result<std::optional<Plan>> read_surveillance_generation_result_option_value(
    const json::Value& value) {
  return read_from_value<std::optional<Plan>>(value);
}

void write_surveillance_generation_history_entry(const HistoryEntry& entry,
                                                 json::CompactWriter& out) {
  write(out, entry);
}
void write_surveillance_generation_history_entry_pretty(const HistoryEntry& entry,
                                                        json::PrettyWriter& out) {
  write(out, entry);
}
// All three keys are required, so an entry lacking `generated_at` fails instead of being dated 0.
Result<HistoryEntry> read_surveillance_generation_history_entry(json::TextReader& reader) {
  return read_text<HistoryEntry>(reader);
}
Result<HistoryEntry> read_surveillance_generation_history_entry_from_array(
    const json::Array& elements) {
  return read_record_from_array<HistoryEntry>(elements);
}
Result<HistoryEntry> read_surveillance_generation_history_entry_from_object(
    const json::Object& members) {
  return read_record_from_object<HistoryEntry>(members);
}
Result<std::vector<HistoryEntry>> read_surveillance_generation_history_entry_list(
    json::TextReader& reader) {
  return read_text<std::vector<HistoryEntry>>(reader);
}
Result<std::vector<HistoryEntry>> read_surveillance_generation_history_entry_list_value(
    const json::Value& value) {
  return read_from_value<std::vector<HistoryEntry>>(value);
}

// SurveillantSuggestion has no named functions in this file, yet it is instantiated here too,
// since the header declares it extern like the others.
template struct CompiledRecord<SurveillanceAssignment>;
template struct CompiledRecord<SurveillanceGenerationResult>;
template struct CompiledRecord<SurveillanceGenerationHistoryEntry>;
template struct CompiledRecord<SurveillantSuggestion>;

}  // namespace vorne::model
