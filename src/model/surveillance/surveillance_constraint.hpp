/*
 * Models an invigilation rule as a tagged choice: one small struct per kind of rule, gathered in a
 * std::variant and wrapped in a record that gives the rule an id. Below the structs, the record_of
 * and enum_of tables tell the codec how each type looks in JSON, and the declared functions read
 * and write through those tables. Adding a kind therefore means a struct, a place in the variant,
 * a record table, and the pair of extern declaration and instantiation.
 */
#pragma once

// One rule for the invigilation planner: a person kept away from some exam sessions, a
// person's liking or dislike for the sessions of one subject, class or room, a cap on a
// person's sessions in all or per day, or the number of invigilators a class's sessions need.
// The persons, sessions, subjects, classes and rooms named need not exist.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"
#include "model/surveillance/surveillance_exams.hpp"

namespace vorne::model {

// Each variant names its person by `kind` and `id`, except RequiredSurveillants.
struct SurveillanceNotAvailable {
  SurveillantKind kind = SurveillantKind::Teacher;
  std::string id;
  // Order and repeats are kept and count in comparisons: {"s1", "s2"} and {"s2", "s1"} are unequal
  // although they name the same sessions.
  std::vector<std::string> session_ids;
  friend bool operator==(const SurveillanceNotAvailable&,
                         const SurveillanceNotAvailable&) = default;
};
// `prefer` has two states and no neutral one, so indifference is expressed by having no such
// constraint.
struct SurveillanceSubjectPreference {
  SurveillantKind kind = SurveillantKind::Teacher;
  std::string id;
  std::string subject_id;
  bool prefer = false;  // true: favoured, false: avoided
  friend bool operator==(const SurveillanceSubjectPreference&,
                         const SurveillanceSubjectPreference&) = default;
};
// Same shape as the subject preference, but the third field names a student set. The separate type
// keeps an id of one sort from being taken for another.
struct SurveillanceClassPreference {
  SurveillantKind kind = SurveillantKind::Teacher;
  std::string id;
  std::string student_set_id;
  bool prefer = false;
  friend bool operator==(const SurveillanceClassPreference&,
                         const SurveillanceClassPreference&) = default;
};
struct SurveillanceRoomPreference {
  SurveillantKind kind = SurveillantKind::Teacher;
  std::string id;
  // Names one particular room, not a room type.
  std::string room_id;
  bool prefer = false;
  friend bool operator==(const SurveillanceRoomPreference&,
                         const SurveillanceRoomPreference&) = default;
};
// MaxAssignments and MaxPerDay have the same fields; only the variant tells them apart.
struct SurveillanceMaxAssignments {
  SurveillantKind kind = SurveillantKind::Teacher;
  std::string id;
  // Counts sessions over the whole plan. The type sets no lower bound, and 0 is also what a
  // default-built value holds.
  std::uint32_t max = 0;
  friend bool operator==(const SurveillanceMaxAssignments&,
                         const SurveillanceMaxAssignments&) = default;
};
struct SurveillanceMaxPerDay {
  SurveillantKind kind = SurveillantKind::Teacher;
  std::string id;
  // Applies to each day separately: with a max of 2, two sessions on one day and two on the next
  // stay within it, whereas the same number in MaxAssignments would allow two altogether.
  std::uint32_t max = 0;
  friend bool operator==(const SurveillanceMaxPerDay&, const SurveillanceMaxPerDay&) = default;
};
// The rule concerns a student set and not a person, so code handling every alternative cannot
// assume that `kind` and `id` exist.
struct SurveillanceRequiredSurveillants {
  std::string student_set_id;  // a class or a level
  // Number of invigilators needed, not a cap as `max` is in the two structs above.
  std::uint32_t count = 0;
  friend bool operator==(const SurveillanceRequiredSurveillants&,
                         const SurveillanceRequiredSurveillants&) = default;
};

using SurveillanceConstraintKind =
    std::variant<SurveillanceNotAvailable, SurveillanceSubjectPreference,
                 SurveillanceClassPreference, SurveillanceRoomPreference,
                 SurveillanceMaxAssignments, SurveillanceMaxPerDay,
                 SurveillanceRequiredSurveillants>;

// Two names occur at both levels with different meanings. Here `id` identifies the constraint and
// `kind` holds the rule; inside most rules, `id` identifies the person and `kind` says what sort
// of person that is.
struct SurveillanceConstraint {
  std::string id;
  // Default construction picks the first alternative, NotAvailable, with an empty id and no
  // sessions. Reordering the variant would change that default and every index() value.
  SurveillanceConstraintKind kind;
  bool is_hard = false;  // kept for the interface; the planner does not read it
  // The variant compares the active alternative first, then its fields, so a MaxAssignments and a
  // MaxPerDay with equal person and max still differ. Each alternative needs its own operator==
  // for this one to exist.
  friend bool operator==(const SurveillanceConstraint&, const SurveillanceConstraint&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<SurveillanceNotAvailable> = record("NotAvailable",
    field("kind", &SurveillanceNotAvailable::kind, required),
    field("id", &SurveillanceNotAvailable::id, required),
    field("session_ids", &SurveillanceNotAvailable::session_ids, required));

// The record name and the field names are strings independent of the C++ identifiers: renaming a
// member leaves the JSON field name alone, while editing a string changes the format.
template <>
inline constexpr auto record_of<SurveillanceSubjectPreference> = record("SubjectPreference",
    field("kind", &SurveillanceSubjectPreference::kind, required),
    field("id", &SurveillanceSubjectPreference::id, required),
    field("subject_id", &SurveillanceSubjectPreference::subject_id, required),
    field("prefer", &SurveillanceSubjectPreference::prefer, required));

template <>
inline constexpr auto record_of<SurveillanceClassPreference> = record("ClassPreference",
    field("kind", &SurveillanceClassPreference::kind, required),
    field("id", &SurveillanceClassPreference::id, required),
    field("student_set_id", &SurveillanceClassPreference::student_set_id, required),
    field("prefer", &SurveillanceClassPreference::prefer, required));

template <>
inline constexpr auto record_of<SurveillanceRoomPreference> = record("RoomPreference",
    field("kind", &SurveillanceRoomPreference::kind, required),
    field("id", &SurveillanceRoomPreference::id, required),
    field("room_id", &SurveillanceRoomPreference::room_id, required),
    field("prefer", &SurveillanceRoomPreference::prefer, required));

// All fields are required, so the 0 that `max` starts with does not stand in for a missing value
// when reading.
template <>
inline constexpr auto record_of<SurveillanceMaxAssignments> = record("MaxAssignments",
    field("kind", &SurveillanceMaxAssignments::kind, required),
    field("id", &SurveillanceMaxAssignments::id, required),
    field("max", &SurveillanceMaxAssignments::max, required));

// The fields match those of MaxAssignments one for one, so the fields alone cannot tell which rule
// is meant.
template <>
inline constexpr auto record_of<SurveillanceMaxPerDay> = record("MaxPerDay",
    field("kind", &SurveillanceMaxPerDay::kind, required),
    field("id", &SurveillanceMaxPerDay::id, required),
    field("max", &SurveillanceMaxPerDay::max, required));

// In array form the order of this table counts: the student set comes first, then the number, as
// in ["c1", 2].
template <>
inline constexpr auto record_of<SurveillanceRequiredSurveillants> = record("RequiredSurveillants",
    field("student_set_id", &SurveillanceRequiredSurveillants::student_set_id, required),
    field("count", &SurveillanceRequiredSurveillants::count, required));

// Only the variant type and its overall name are passed; the alternatives come from the
// std::variant itself, so there is no second list to keep in step.
template <>
inline constexpr auto enum_of<SurveillanceConstraintKind> =
    data_enum<SurveillanceConstraintKind>("SurveillanceConstraintKind");

// `is_hard` must be present on reading even though the planner ignores it.
template <>
inline constexpr auto record_of<SurveillanceConstraint> = record("SurveillanceConstraint",
    field("id", &SurveillanceConstraint::id, required),
    field("kind", &SurveillanceConstraint::kind, required),
    field("is_hard", &SurveillanceConstraint::is_hard, required));
// clang-format on

void write_surveillance_constraint(const SurveillanceConstraint& constraint,
                                   json::CompactWriter& out);
void write_surveillance_constraint_pretty(const SurveillanceConstraint& constraint,
                                          json::PrettyWriter& out);
Result<SurveillanceConstraint> read_surveillance_constraint(json::TextReader& reader);
Result<SurveillanceConstraint> read_surveillance_constraint_from_array(const json::Array& elements);
Result<SurveillanceConstraint> read_surveillance_constraint_from_object(
    const json::Object& members);
Result<std::vector<SurveillanceConstraint>> read_surveillance_constraint_list(
    json::TextReader& reader);
Result<std::vector<SurveillanceConstraint>> read_surveillance_constraint_list_value(
    const json::Value& value);
Result<std::vector<SurveillanceConstraint>> read_surveillance_constraint_list_from_value(
    const json::Array& elements);

// These functions handle the rule alone, for callers that have no constraint id to go with it.
void write_surveillance_constraint_kind(const SurveillanceConstraintKind& kind,
                                        json::CompactWriter& out);
void write_surveillance_constraint_kind_pretty(const SurveillanceConstraintKind& kind,
                                               json::PrettyWriter& out);
Result<SurveillanceConstraintKind> read_surveillance_constraint_kind(json::TextReader& reader);
Result<SurveillanceConstraintKind> read_surveillance_constraint_kind_value(
    const json::Value& value);
// The argument `kind` of the command that adds an invigilation constraint.
Result<SurveillanceConstraintKind> read_surveillance_constraint_kind_arg(const json::Value& value);

// Compiled once, in surveillance_constraint.cpp.
extern template struct CompiledRecord<SurveillanceNotAvailable>;
extern template struct CompiledRecord<SurveillanceSubjectPreference>;
extern template struct CompiledRecord<SurveillanceClassPreference>;
extern template struct CompiledRecord<SurveillanceRoomPreference>;
extern template struct CompiledRecord<SurveillanceMaxAssignments>;
extern template struct CompiledRecord<SurveillanceMaxPerDay>;
extern template struct CompiledRecord<SurveillanceRequiredSurveillants>;
// The extern declarations stop other sources from instantiating these templates implicitly, so
// each must keep its matching definition.
extern template struct CompiledRecord<SurveillanceConstraint>;

}  // namespace vorne::model
