/*
 * Gives the JSON forms of four exam records and of the surveillant kind plain, named entry points.
 * Each function hands its argument to a generic codec template, and the `record_of` and `enum_of`
 * tables of the header say which keys exist and which may be absent, so a field is changed there
 * rather than here. Writers append to a writer the caller owns; readers start from text or from
 * JSON already parsed, and report failure through Result. The calls share no state and need no
 * order among themselves.
 */
#include "model/surveillance/surveillance_exams.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

// The type of `out` selects the compact or the pretty form; the fields come from the same table
// either way, so both forms stay in step.
void write_evaluation_period(const EvaluationPeriod& period, json::CompactWriter& out) {
  write(out, period);
}
void write_evaluation_period_pretty(const EvaluationPeriod& period, json::PrettyWriter& out) {
  write(out, period);
}
// `{"id":"p1","name":"June"}` gives a period with empty `notes`, because the table marks that
// field defaulted, while a text without `name` fails.
Result<EvaluationPeriod> read_evaluation_period(json::TextReader& reader) {
  return read_text<EvaluationPeriod>(reader);
}
// Array elements carry no names, so they are matched by their position in the table:
// `["p1","June",""]` is id, name, notes. Reordering the table would change what such arrays mean.
Result<EvaluationPeriod> read_evaluation_period_from_array(const json::Array& elements) {
  return read_record_from_array<EvaluationPeriod>(elements);
}
// Members are matched by key here, so unlike the array form this one does not depend on the
// table's order.
Result<EvaluationPeriod> read_evaluation_period_from_object(const json::Object& members) {
  return read_record_from_object<EvaluationPeriod>(members);
}
// One Result covers the whole list: the caller gets either the full vector or a failure, with no
// status for a single element.
Result<std::vector<EvaluationPeriod>> read_evaluation_period_list(json::TextReader& reader) {
  return read_text<std::vector<EvaluationPeriod>>(reader);
}
Result<std::vector<EvaluationPeriod>> read_evaluation_period_list_value(const json::Value& value) {
  return read_from_value<std::vector<EvaluationPeriod>>(value);
}

void write_surveillance_session(const SurveillanceSession& session, json::CompactWriter& out) {
  write(out, session);
}
void write_surveillance_session_pretty(const SurveillanceSession& session,
                                       json::PrettyWriter& out) {
  write(out, session);
}
// Date and start time come back as the text they were, so a successful read says nothing about
// whether they form a real date or hour.
Result<SurveillanceSession> read_surveillance_session(json::TextReader& reader) {
  return read_text<SurveillanceSession>(reader);
}
Result<SurveillanceSession> read_surveillance_session_from_array(const json::Array& elements) {
  return read_record_from_array<SurveillanceSession>(elements);
}
Result<SurveillanceSession> read_surveillance_session_from_object(const json::Object& members) {
  return read_record_from_object<SurveillanceSession>(members);
}
Result<std::vector<SurveillanceSession>> read_surveillance_session_list(json::TextReader& reader) {
  return read_text<std::vector<SurveillanceSession>>(reader);
}
Result<std::vector<SurveillanceSession>> read_surveillance_session_list_value(
    const json::Value& value) {
  return read_from_value<std::vector<SurveillanceSession>>(value);
}
// Makes the same call as the elements of a session list would need one by one, but for a single
// session that arrives as an already parsed value.
Result<SurveillanceSession> read_surveillance_session_arg(const json::Value& value) {
  return read_from_value<SurveillanceSession>(value);
}

void write_additional_staff(const AdditionalStaff& staff, json::CompactWriter& out) {
  write(out, staff);
}
void write_additional_staff_pretty(const AdditionalStaff& staff, json::PrettyWriter& out) {
  write(out, staff);
}
Result<AdditionalStaff> read_additional_staff(json::TextReader& reader) {
  return read_text<AdditionalStaff>(reader);
}
Result<AdditionalStaff> read_additional_staff_from_array(const json::Array& elements) {
  return read_record_from_array<AdditionalStaff>(elements);
}
Result<AdditionalStaff> read_additional_staff_from_object(const json::Object& members) {
  return read_record_from_object<AdditionalStaff>(members);
}
Result<std::vector<AdditionalStaff>> read_additional_staff_list(json::TextReader& reader) {
  return read_text<std::vector<AdditionalStaff>>(reader);
}
Result<std::vector<AdditionalStaff>> read_additional_staff_list_value(const json::Value& value) {
  return read_from_value<std::vector<AdditionalStaff>>(value);
}

void write_surveillance_discipline(const SurveillanceDiscipline& discipline,
                                   json::CompactWriter& out) {
  write(out, discipline);
}
void write_surveillance_discipline_pretty(const SurveillanceDiscipline& discipline,
                                          json::PrettyWriter& out) {
  write(out, discipline);
}
// `{"id":"x","name":"y"}` reads equally well as a discipline or as additional staff, and nothing
// in the JSON tells them apart, so the caller must pick the right reader.
Result<SurveillanceDiscipline> read_surveillance_discipline(json::TextReader& reader) {
  return read_text<SurveillanceDiscipline>(reader);
}
Result<SurveillanceDiscipline> read_surveillance_discipline_from_array(
    const json::Array& elements) {
  return read_record_from_array<SurveillanceDiscipline>(elements);
}
Result<SurveillanceDiscipline> read_surveillance_discipline_from_object(
    const json::Object& members) {
  return read_record_from_object<SurveillanceDiscipline>(members);
}
Result<std::vector<SurveillanceDiscipline>> read_surveillance_discipline_list(
    json::TextReader& reader) {
  return read_text<std::vector<SurveillanceDiscipline>>(reader);
}
Result<std::vector<SurveillanceDiscipline>> read_surveillance_discipline_list_value(
    const json::Value& value) {
  return read_from_value<std::vector<SurveillanceDiscipline>>(value);
}

// Writes one member of an object that the caller has already opened and will close; this function
// does neither.
void write_surveillant_kind_field(std::string_view key, SurveillantKind kind,
                                  json::CompactWriter& out) {
  // The key has to go out before its value, as JSON puts the name first.
  out.key(key);
  write(out, kind);
}
void write_surveillant_kind_field_pretty(std::string_view key, SurveillantKind kind,
                                         json::PrettyWriter& out) {
  out.key(key);
  write(out, kind);
}
// The kind travels as the name `Teacher` or `Staff` from the enum table, so renaming an entry
// there changes the stored format.
Result<SurveillantKind> read_surveillant_kind(json::TextReader& reader) {
  return read_text<SurveillantKind>(reader);
}
Result<SurveillantKind> read_surveillant_kind_value(const json::Value& value) {
  return read_from_value<SurveillantKind>(value);
}
Result<SurveillantKind> read_surveillant_kind_arg(const json::Value& value) {
  return read_from_value<SurveillantKind>(value);
}

// These definitions match the `extern template` declarations of the header. Dropping one would
// leave other translation units with unresolved symbols.
template struct CompiledRecord<EvaluationPeriod>;
template struct CompiledRecord<SurveillanceSession>;
template struct CompiledRecord<AdditionalStaff>;
template struct CompiledRecord<SurveillanceDiscipline>;

}  // namespace vorne::model
