#pragma once

// What the interface sends when it imports class timetables read from files: the courses of one
// class, already mapped onto the project's grid, and one class of a batch. Both are only read
// from command arguments. Every field but the chosen teacher is required: nothing is defaulted,
// so a half-read file never imports a course at slot 0.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"

namespace vorne::model {

struct ImportedSession {
  std::uint64_t day = 0;       // index into the grid's days
  std::uint64_t period = 0;    // index of the first period, breaks counted
  std::uint32_t duration = 0;  // consecutive periods
  std::string subject_name;    // as read from the file, or a project subject's name
  std::string teacher_name;    // may be empty
  // The project teacher the user chose when several share the written name; the name alone
  // cannot tell two namesakes apart.
  std::optional<std::string> teacher_id;
  friend bool operator==(const ImportedSession&, const ImportedSession&) = default;
};

struct ImportClassJob {
  std::string student_set_id;  // the class that receives the courses
  std::vector<ImportedSession> sessions;
  friend bool operator==(const ImportClassJob&, const ImportClassJob&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<ImportedSession> = record("ImportedSession",
    field("day", &ImportedSession::day, required),
    field("period", &ImportedSession::period, required),
    field("duration", &ImportedSession::duration, required),
    field("subject_name", &ImportedSession::subject_name, required),
    field("teacher_name", &ImportedSession::teacher_name, required),
    field("teacher_id", &ImportedSession::teacher_id, defaulted));

template <>
inline constexpr auto record_of<ImportClassJob> = record("ImportClassJob",
    field("student_set_id", &ImportClassJob::student_set_id, required),
    field("sessions", &ImportClassJob::sessions, required));
// clang-format on

Result<std::vector<ImportedSession>> read_imported_session_list_value(const json::Value& value);
Result<std::vector<ImportClassJob>> read_import_class_job_list_value(const json::Value& value);

// Compiled once, in timetable_import.cpp.
extern template struct CompiledRecord<ImportedSession>;
extern template struct CompiledRecord<ImportClassJob>;

}  // namespace vorne::model
