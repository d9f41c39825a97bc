/*
 * Converts invigilation constraints between C++ values and JSON, both as complete records and as
 * the bare rule they carry. The functions bind the shared codec templates to one type each;
 * choosing among the seven kinds of rule is left to the codec of the variant, so nothing here
 * branches on the kind.
 */
#include "model/surveillance/surveillance_constraint.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_surveillance_constraint(const SurveillanceConstraint& constraint,
                                   json::CompactWriter& out) {
  write(out, constraint);
}
void write_surveillance_constraint_pretty(const SurveillanceConstraint& constraint,
                                          json::PrettyWriter& out) {
  write(out, constraint);
}
Result<SurveillanceConstraint> read_surveillance_constraint(json::TextReader& reader) {
  return read_text<SurveillanceConstraint>(reader);
}
Result<SurveillanceConstraint> read_surveillance_constraint_from_array(
    const json::Array& elements) {
  return read_record_from_array<SurveillanceConstraint>(elements);
}
Result<SurveillanceConstraint> read_surveillance_constraint_from_object(
    const json::Object& members) {
  return read_record_from_object<SurveillanceConstraint>(members);
}
Result<std::vector<SurveillanceConstraint>> read_surveillance_constraint_list(
    json::TextReader& reader) {
  return read_text<std::vector<SurveillanceConstraint>>(reader);
}
Result<std::vector<SurveillanceConstraint>> read_surveillance_constraint_list_value(
    const json::Value& value) {
  return read_from_value<std::vector<SurveillanceConstraint>>(value);
}
// Expects the elements of a parsed array; a JSON value not yet known to be an array belongs to
// read_surveillance_constraint_list_value.
Result<std::vector<SurveillanceConstraint>> read_surveillance_constraint_list_from_value(
    const json::Array& elements) {
  return read_elements<SurveillanceConstraint>(elements);
}

// Writes the rule without the constraint's own `id` and `is_hard`, which exist only on the
// enclosing record.
void write_surveillance_constraint_kind(const SurveillanceConstraintKind& kind,
                                        json::CompactWriter& out) {
  write(out, kind);
}
void write_surveillance_constraint_kind_pretty(const SurveillanceConstraintKind& kind,
                                               json::PrettyWriter& out) {
  write(out, kind);
}
Result<SurveillanceConstraintKind> read_surveillance_constraint_kind(json::TextReader& reader) {
  return read_text<SurveillanceConstraintKind>(reader);
}
Result<SurveillanceConstraintKind> read_surveillance_constraint_kind_value(
    const json::Value& value) {
  return read_from_value<SurveillanceConstraintKind>(value);
}
// Converts exactly as read_surveillance_constraint_kind_value does, under a name of its own for
// the command's argument.
Result<SurveillanceConstraintKind> read_surveillance_constraint_kind_arg(const json::Value& value) {
  return read_from_value<SurveillanceConstraintKind>(value);
}

// Each alternative of the variant has its own line, followed by the enclosing record. A new kind
// of rule needs a line here and its extern declaration in the header.
template struct CompiledRecord<SurveillanceNotAvailable>;
template struct CompiledRecord<SurveillanceSubjectPreference>;
template struct CompiledRecord<SurveillanceClassPreference>;
template struct CompiledRecord<SurveillanceRoomPreference>;
template struct CompiledRecord<SurveillanceMaxAssignments>;
template struct CompiledRecord<SurveillanceMaxPerDay>;
template struct CompiledRecord<SurveillanceRequiredSurveillants>;
template struct CompiledRecord<SurveillanceConstraint>;

}  // namespace vorne::model
