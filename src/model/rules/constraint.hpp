#pragma once

// A scheduling rule of the project: its id (made by the interface and kept as given), its kind
// with the kind's own fields, and whether it must hold (hard) or is only a preference (soft).

#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"
#include "model/rules/constraint_kinds.hpp"

namespace vorne::model {

struct Constraint {
  std::string id;
  ConstraintKind kind;
  bool is_hard = true;
  friend bool operator==(const Constraint&, const Constraint&) = default;
};

// No field has a default: a constraint always says whether it is hard.
// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<Constraint> = record("Constraint",
    field("id", &Constraint::id, required),
    field("kind", &Constraint::kind, required),
    field("is_hard", &Constraint::is_hard, required));
// clang-format on

void write_constraint(const Constraint& constraint, json::CompactWriter& out);
void write_constraint_pretty(const Constraint& constraint, json::PrettyWriter& out);
Result<Constraint> read_constraint(json::TextReader& reader);
Result<Constraint> read_constraint_from_array(const json::Array& elements);
Result<Constraint> read_constraint_from_object(const json::Object& members);
Result<std::vector<Constraint>> read_constraint_list(json::TextReader& reader);
Result<std::vector<Constraint>> read_constraint_list_value(const json::Value& value);
Result<std::vector<Constraint>> read_constraint_list_from_value(const json::Array& elements);

// A kind is always the one-member object {"Kind": {fields}}; a bare name is refused. From text
// the fields may also come as an array; from a parsed value only as an object.
void write_constraint_kind(const ConstraintKind& kind, json::CompactWriter& out);
void write_constraint_kind_pretty(const ConstraintKind& kind, json::PrettyWriter& out);
Result<ConstraintKind> read_constraint_kind(json::TextReader& reader);
Result<ConstraintKind> read_constraint_kind_value(const json::Value& value);

// Compiled once, in constraint.cpp.
extern template struct CompiledRecord<Constraint>;

}  // namespace vorne::model
