/*
 * Defines the records of a plan, the tables that tie their members to JSON keys, and the functions
 * that convert them. The records nest by value: a history entry holds a result, which holds the
 * assignments, so copying an entry copies its entire plan. The tables drive both reading and
 * writing, and each member must be listed in its table by hand to appear in the JSON. The table
 * specialisations stand before the codec instantiations that depend on them, and that order must
 * be kept.
 */
#pragma once

// An invigilation plan: who invigilates which exam session, and which sessions still lack
// invigilators; the plans made before it are kept as history entries with their own copy.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "model/codec/pair_codec.hpp"
#include "model/codec/record.hpp"
#include "model/surveillance/surveillance_exams.hpp"

namespace vorne::model {

// Seats one person in one session, so a session with three invigilators takes three assignments
// with the same `session_id`.
struct SurveillanceAssignment {
  std::string session_id;
  // Must change together with `surveillant_id`: an identifier read under the wrong kind would be
  // looked for in the wrong list.
  SurveillantKind surveillant_kind = SurveillantKind::Teacher;
  std::string surveillant_id;  // a Teacher or an AdditionalStaff, as the kind says
  bool locked = false;         // fixed by hand: survives a new plan of its period
  // `locked` takes part in the comparison, so locking an assignment makes it unequal to its former
  // self.
  friend bool operator==(const SurveillanceAssignment&, const SurveillanceAssignment&) = default;
};

// An exam session's identifier and the number of its seats left empty.
using UnderstaffedSession = std::pair<std::string, std::uint32_t>;

struct SurveillanceGenerationResult {
  std::vector<SurveillanceAssignment> assignments;
  // Stored beside the assignments, not computed from them, so code that adds or removes an
  // assignment has to update it as well. For example, a session that requires 3 people and has 1
  // is listed with 2.
  std::vector<UnderstaffedSession> understaffed;
  // Vectors compare element by element in order, so two plans with the same assignments in a
  // different order are unequal.
  friend bool operator==(const SurveillanceGenerationResult&,
                         const SurveillanceGenerationResult&) = default;
};

struct SurveillanceGenerationHistoryEntry {
  std::string id;
  std::uint64_t generated_at = 0;  // Unix seconds; 0 for a clock before 1970
  // Held by value, so later changes to the current plan do not reach the entry.
  SurveillanceGenerationResult result;
  // Compares the identifier and the time as well; to ask whether two entries hold the same plan,
  // compare their `result` members.
  friend bool operator==(const SurveillanceGenerationHistoryEntry&,
                         const SurveillanceGenerationHistoryEntry&) = default;
};

// A person proposed for a seat, with their invigilation load in hours over every period.
struct SurveillantSuggestion {
  SurveillantKind kind = SurveillantKind::Teacher;
  std::string id;
  float hours = 0.0f;
  // `hours` is compared exactly, so two loads summed in a different order can differ in the last
  // bit and make the suggestions unequal.
  friend bool operator==(const SurveillantSuggestion&, const SurveillantSuggestion&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<SurveillanceAssignment> = record("SurveillanceAssignment",
    field("session_id", &SurveillanceAssignment::session_id, required),
    field("surveillant_kind", &SurveillanceAssignment::surveillant_kind, required),
    field("surveillant_id", &SurveillanceAssignment::surveillant_id, required),
    field("locked", &SurveillanceAssignment::locked, defaulted));

// `understaffed` names its codec explicitly because a std::pair has no record table of its own:
// the text codec handles the session identifier and `u32` the count, in that order. The
// assignments need no such argument, as their element type has its table above.
template <>
inline constexpr auto record_of<SurveillanceGenerationResult> =
    record("SurveillanceGenerationResult",
        field("assignments", &SurveillanceGenerationResult::assignments, required),
        field("understaffed", &SurveillanceGenerationResult::understaffed, defaulted,
              list_of(pair_of(TextCodec{}, u32))));

// Nothing here is defaulted, so an entry is read complete or not at all.
template <>
inline constexpr auto record_of<SurveillanceGenerationHistoryEntry> =
    record("SurveillanceGenerationHistoryEntry",
        field("id", &SurveillanceGenerationHistoryEntry::id, required),
        field("generated_at", &SurveillanceGenerationHistoryEntry::generated_at, required),
        field("result", &SurveillanceGenerationHistoryEntry::result, required));

// `kind` and `id` are the short keys of this record, where an assignment uses `surveillant_kind`
// and `surveillant_id`; the two are not interchangeable in JSON.
template <>
inline constexpr auto record_of<SurveillantSuggestion> = record("SurveillantSuggestion",
    field("kind", &SurveillantSuggestion::kind, required),
    field("id", &SurveillantSuggestion::id, required),
    field("hours", &SurveillantSuggestion::hours, required));
// clang-format on

void write_surveillance_assignment(const SurveillanceAssignment& assignment,
                                   json::CompactWriter& out);
void write_surveillance_assignment_pretty(const SurveillanceAssignment& assignment,
                                          json::PrettyWriter& out);
Result<SurveillanceAssignment> read_surveillance_assignment(json::TextReader& reader);
// Depends on the order of the table's fields, so a new field placed between existing ones shifts
// the meaning of the elements after it.
Result<SurveillanceAssignment> read_surveillance_assignment_from_array(const json::Array& elements);
Result<SurveillanceAssignment> read_surveillance_assignment_from_object(
    const json::Object& members);
// An empty JSON array is a valid list and gives an empty vector, not a failure.
Result<std::vector<SurveillanceAssignment>> read_surveillance_assignment_list(
    json::TextReader& reader);
Result<std::vector<SurveillanceAssignment>> read_surveillance_assignment_list_value(
    const json::Value& value);

void write_surveillance_generation_result(const SurveillanceGenerationResult& result,
                                          json::CompactWriter& out);
void write_surveillance_generation_result_pretty(const SurveillanceGenerationResult& result,
                                                 json::PrettyWriter& out);
Result<SurveillanceGenerationResult> read_surveillance_generation_result(json::TextReader& reader);
Result<SurveillanceGenerationResult> read_surveillance_generation_result_from_array(
    const json::Array& elements);
Result<SurveillanceGenerationResult> read_surveillance_generation_result_from_object(
    const json::Object& members);
// null gives no plan.
Result<std::optional<SurveillanceGenerationResult>> read_surveillance_generation_result_option(
    json::TextReader& reader);
// The counterpart for JSON already parsed, with the same distinction between no plan and a failed
// read.
Result<std::optional<SurveillanceGenerationResult>>
read_surveillance_generation_result_option_value(const json::Value& value);

void write_surveillance_generation_history_entry(const SurveillanceGenerationHistoryEntry& entry,
                                                 json::CompactWriter& out);
void write_surveillance_generation_history_entry_pretty(
    const SurveillanceGenerationHistoryEntry& entry, json::PrettyWriter& out);
Result<SurveillanceGenerationHistoryEntry> read_surveillance_generation_history_entry(
    json::TextReader& reader);
Result<SurveillanceGenerationHistoryEntry> read_surveillance_generation_history_entry_from_array(
    const json::Array& elements);
Result<SurveillanceGenerationHistoryEntry> read_surveillance_generation_history_entry_from_object(
    const json::Object& members);
Result<std::vector<SurveillanceGenerationHistoryEntry>>
read_surveillance_generation_history_entry_list(json::TextReader& reader);
Result<std::vector<SurveillanceGenerationHistoryEntry>>
read_surveillance_generation_history_entry_list_value(const json::Value& value);

// Compiled once, in surveillance_plan.cpp.
extern template struct CompiledRecord<SurveillanceAssignment>;
// `extern` keeps each including file from instantiating the codec again; it then relies on the one
// definition at link time, so a record added here needs its matching line in the source file.
extern template struct CompiledRecord<SurveillanceGenerationResult>;
extern template struct CompiledRecord<SurveillanceGenerationHistoryEntry>;
extern template struct CompiledRecord<SurveillantSuggestion>;

}  // namespace vorne::model
