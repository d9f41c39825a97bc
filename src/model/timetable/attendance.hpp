#pragma once

// The daily follow-up records only what differs from the timetable: one attendance exception
// says that one session (a block of an activity) on one date was not held as planned.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"

namespace vorne::model {

// What happened to the session. A session without exception was held; "Held" is no status.
enum class AttendanceStatus : std::uint8_t { Absent, MadeUp, Cancelled };

enum class AttendanceReason : std::uint8_t {
  PersonalLeave,
  Strike,
  Exam,
  Visit,
  Incident,
  Death,
  Council,
  Holiday,
  Other,
};

struct AttendanceException {
  std::string id;
  std::string activity_id;
  std::uint64_t block_index = 0;  // index into the activity's blocks
  std::string date;               // 2025-10-06, never parsed here
  AttendanceStatus status = AttendanceStatus::Absent;
  std::optional<std::string> makeup_date;
  std::optional<std::string> note;
  std::optional<AttendanceReason> reason;
  // Documents older than this key hold declarations that still await validation.
  bool validated = false;
  friend bool operator==(const AttendanceException&, const AttendanceException&) = default;
};

template <>
inline constexpr auto enum_of<AttendanceStatus> = unit_enum<AttendanceStatus>("AttendanceStatus",
                                                                              "Absent", "MadeUp",
                                                                              "Cancelled");

template <>
inline constexpr auto enum_of<AttendanceReason> =
    unit_enum<AttendanceReason>("AttendanceReason", "PersonalLeave", "Strike", "Exam", "Visit",
                                "Incident", "Death", "Council", "Holiday", "Other");

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<AttendanceException> = record("AttendanceException",
    field("id", &AttendanceException::id, required),
    field("activity_id", &AttendanceException::activity_id, required),
    field("block_index", &AttendanceException::block_index, required, usize),
    field("date", &AttendanceException::date, required),
    field("status", &AttendanceException::status, required),
    field("makeup_date", &AttendanceException::makeup_date, optional),
    field("note", &AttendanceException::note, optional),
    field("reason", &AttendanceException::reason, defaulted),
    field("validated", &AttendanceException::validated, defaulted));
// clang-format on

void write_attendance_exception(const AttendanceException& exception, json::CompactWriter& out);
void write_attendance_exception_pretty(const AttendanceException& exception,
                                       json::PrettyWriter& out);
Result<AttendanceException> read_attendance_exception(json::TextReader& reader);
Result<AttendanceException> read_attendance_exception_from_array(const json::Array& elements);
Result<AttendanceException> read_attendance_exception_from_object(const json::Object& members);
Result<std::vector<AttendanceException>> read_attendance_exception_list(json::TextReader& reader);
Result<std::vector<AttendanceException>> read_attendance_exception_list_value(
    const json::Value& value);
Result<std::vector<AttendanceException>> read_attendance_exception_list_from_value(
    const json::Array& elements);

// The key `status` and the variant's name.
void write_attendance_status_field(AttendanceStatus status, json::CompactWriter& out);
void write_attendance_status_field_pretty(AttendanceStatus status, json::PrettyWriter& out);
Result<AttendanceStatus> read_attendance_status(json::TextReader& reader);
Result<AttendanceStatus> read_attendance_status_value(const json::Value& value);
// The argument `status` of the attendance commands.
Result<AttendanceStatus> read_attendance_status_arg(const json::Value& value);

void write_attendance_reason(AttendanceReason reason, json::CompactWriter& out);
void write_attendance_reason_pretty(AttendanceReason reason, json::PrettyWriter& out);
Result<AttendanceReason> read_attendance_reason(json::TextReader& reader);
// null gives no reason.
Result<std::optional<AttendanceReason>> read_attendance_reason_option(json::TextReader& reader);
Result<std::optional<AttendanceReason>> read_attendance_reason_value(const json::Value& value);

// Compiled once, in attendance.cpp.
extern template struct CompiledRecord<AttendanceException>;

}  // namespace vorne::model
