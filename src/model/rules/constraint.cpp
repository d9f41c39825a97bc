/*
 * Offers named reading and writing functions for single constraints, lists of them, and bare
 * kinds, all resting on the generic codecs. The compact and pretty writers differ only in the
 * writer type passed in, so both layouts follow the same field table.
 */
#include "model/rules/constraint.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_constraint(const Constraint& constraint, json::CompactWriter& out) {
  write(out, constraint);
}
void write_constraint_pretty(const Constraint& constraint, json::PrettyWriter& out) {
  write(out, constraint);
}
Result<Constraint> read_constraint(json::TextReader& reader) {
  return read_text<Constraint>(reader);
}
Result<Constraint> read_constraint_from_array(const json::Array& elements) {
  return read_record_from_array<Constraint>(elements);
}
Result<Constraint> read_constraint_from_object(const json::Object& members) {
  return read_record_from_object<Constraint>(members);
}
Result<std::vector<Constraint>> read_constraint_list(json::TextReader& reader) {
  return read_text<std::vector<Constraint>>(reader);
}
Result<std::vector<Constraint>> read_constraint_list_value(const json::Value& value) {
  return read_from_value<std::vector<Constraint>>(value);
}
// Takes the array already unwrapped, whereas `read_constraint_list_value` takes any parsed value
// and has to deal with one that is not an array.
Result<std::vector<Constraint>> read_constraint_list_from_value(const json::Array& elements) {
  return read_elements<Constraint>(elements);
}

// Writes the kind alone, without the `id` and `is_hard` that surround it in a constraint.
void write_constraint_kind(const ConstraintKind& kind, json::CompactWriter& out) {
  write(out, kind);
}
void write_constraint_kind_pretty(const ConstraintKind& kind, json::PrettyWriter& out) {
  write(out, kind);
}
Result<ConstraintKind> read_constraint_kind(json::TextReader& reader) {
  return read_text<ConstraintKind>(reader);
}
Result<ConstraintKind> read_constraint_kind_value(const json::Value& value) {
  return read_from_value<ConstraintKind>(value);
}

// Must stay paired with the `extern template` line in the header, which stops includers from
// instantiating these members implicitly.
template struct CompiledRecord<Constraint>;

}  // namespace vorne::model
