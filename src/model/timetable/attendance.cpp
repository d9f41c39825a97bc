/*
 * Gives attendance exceptions, statuses and reasons their JSON entry points, each a thin call into
 * the generic record codec. The record and enum tables in the header decide which keys and names
 * exist and which keys may be absent, so a change of format is made there, not here. The readers
 * of one type differ in the form of their input: text still to be parsed, a parsed value, or an
 * array or object already unpacked from one.
 */
#include "model/timetable/attendance.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_attendance_exception(const AttendanceException& exception, json::CompactWriter& out) {
  write(out, exception);
}
void write_attendance_exception_pretty(const AttendanceException& exception,
                                       json::PrettyWriter& out) {
  write(out, exception);
}
Result<AttendanceException> read_attendance_exception(json::TextReader& reader) {
  return read_text<AttendanceException>(reader);
}
Result<AttendanceException> read_attendance_exception_from_array(const json::Array& elements) {
  return read_record_from_array<AttendanceException>(elements);
}
Result<AttendanceException> read_attendance_exception_from_object(const json::Object& members) {
  return read_record_from_object<AttendanceException>(members);
}
Result<std::vector<AttendanceException>> read_attendance_exception_list(json::TextReader& reader) {
  return read_text<std::vector<AttendanceException>>(reader);
}
Result<std::vector<AttendanceException>> read_attendance_exception_list_value(
    const json::Value& value) {
  return read_from_value<std::vector<AttendanceException>>(value);
}
// Takes the unpacked array, where the reader above takes the value that may hold one.
Result<std::vector<AttendanceException>> read_attendance_exception_list_from_value(
    const json::Array& elements) {
  return read_elements<AttendanceException>(elements);
}

// Writes a key and then its value, so the caller must have an object open in the writer.
void write_attendance_status_field(AttendanceStatus status, json::CompactWriter& out) {
  out.key("status");
  write(out, status);
}
void write_attendance_status_field_pretty(AttendanceStatus status, json::PrettyWriter& out) {
  out.key("status");
  write(out, status);
}
Result<AttendanceStatus> read_attendance_status(json::TextReader& reader) {
  return read_text<AttendanceStatus>(reader);
}
Result<AttendanceStatus> read_attendance_status_value(const json::Value& value) {
  return read_from_value<AttendanceStatus>(value);
}
Result<AttendanceStatus> read_attendance_status_arg(const json::Value& value) {
  return read_from_value<AttendanceStatus>(value);
}

// Unlike the status field writers, this puts out no key; inside an object the caller writes one
// first.
void write_attendance_reason(AttendanceReason reason, json::CompactWriter& out) {
  write(out, reason);
}
void write_attendance_reason_pretty(AttendanceReason reason, json::PrettyWriter& out) {
  write(out, reason);
}
Result<AttendanceReason> read_attendance_reason(json::TextReader& reader) {
  return read_text<AttendanceReason>(reader);
}
Result<std::optional<AttendanceReason>> read_attendance_reason_option(json::TextReader& reader) {
  return read_text<std::optional<AttendanceReason>>(reader);
}
Result<std::optional<AttendanceReason>> read_attendance_reason_value(const json::Value& value) {
  return read_from_value<std::optional<AttendanceReason>>(value);
}

// Pairs with the extern template in the header, which keeps other sources from instantiating this
// codec; without this line they could fail to link.
template struct CompiledRecord<AttendanceException>;

}  // namespace vorne::model
