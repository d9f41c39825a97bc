#pragma once

// What the school plans the invigilation of its examinations with: the series of examinations
// (evaluation periods), each examination of one class (exam sessions), the people who
// invigilate without teaching (additional staff), and the examined disciplines that are not
// timetable subjects. Identifiers are not looked up and dates and times not parsed here.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"

namespace vorne::model {

// Which list a surveillant's identifier points into: the teachers or the additional staff.
enum class SurveillantKind : std::uint8_t { Teacher, Staff };

struct EvaluationPeriod {
  std::string id;
  std::string name;
  std::string notes;
  friend bool operator==(const EvaluationPeriod&, const EvaluationPeriod&) = default;
};

struct SurveillanceSession {
  std::string id;  // made by the interface, kept by the backend
  std::string period_id;
  std::string subject_id;  // a Subject or a SurveillanceDiscipline
  std::string student_set_id;
  std::string date;        // 2025-06-12
  std::string start_time;  // 08:00
  float duration_hours = 0.0f;
  std::string room_id;
  std::uint32_t required_surveillants = 1;
  friend bool operator==(const SurveillanceSession&, const SurveillanceSession&) = default;
};

struct AdditionalStaff {
  std::string id;
  std::string name;
  friend bool operator==(const AdditionalStaff&, const AdditionalStaff&) = default;
};

// The same shape as AdditionalStaff, but failure texts name the record being read.
struct SurveillanceDiscipline {
  std::string id;
  std::string name;
  friend bool operator==(const SurveillanceDiscipline&, const SurveillanceDiscipline&) = default;
};

template <>
inline constexpr auto enum_of<SurveillantKind> = unit_enum<SurveillantKind>("SurveillantKind",
                                                                            "Teacher", "Staff");

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<EvaluationPeriod> = record("EvaluationPeriod",
    field("id", &EvaluationPeriod::id, required),
    field("name", &EvaluationPeriod::name, required),
    field("notes", &EvaluationPeriod::notes, defaulted));

template <>
inline constexpr auto record_of<SurveillanceSession> = record("SurveillanceSession",
    field("id", &SurveillanceSession::id, required),
    field("period_id", &SurveillanceSession::period_id, required),
    field("subject_id", &SurveillanceSession::subject_id, required),
    field("student_set_id", &SurveillanceSession::student_set_id, required),
    field("date", &SurveillanceSession::date, required),
    field("start_time", &SurveillanceSession::start_time, required),
    field("duration_hours", &SurveillanceSession::duration_hours, required),
    field("room_id", &SurveillanceSession::room_id, required),
    field("required_surveillants", &SurveillanceSession::required_surveillants, defaulted));

template <>
inline constexpr auto record_of<AdditionalStaff> = record("AdditionalStaff",
    field("id", &AdditionalStaff::id, required),
    field("name", &AdditionalStaff::name, required));

template <>
inline constexpr auto record_of<SurveillanceDiscipline> = record("SurveillanceDiscipline",
    field("id", &SurveillanceDiscipline::id, required),
    field("name", &SurveillanceDiscipline::name, required));
// clang-format on

void write_evaluation_period(const EvaluationPeriod& period, json::CompactWriter& out);
void write_evaluation_period_pretty(const EvaluationPeriod& period, json::PrettyWriter& out);
Result<EvaluationPeriod> read_evaluation_period(json::TextReader& reader);
Result<EvaluationPeriod> read_evaluation_period_from_array(const json::Array& elements);
Result<EvaluationPeriod> read_evaluation_period_from_object(const json::Object& members);
Result<std::vector<EvaluationPeriod>> read_evaluation_period_list(json::TextReader& reader);
Result<std::vector<EvaluationPeriod>> read_evaluation_period_list_value(const json::Value& value);

void write_surveillance_session(const SurveillanceSession& session, json::CompactWriter& out);
void write_surveillance_session_pretty(const SurveillanceSession& session, json::PrettyWriter& out);
Result<SurveillanceSession> read_surveillance_session(json::TextReader& reader);
Result<SurveillanceSession> read_surveillance_session_from_array(const json::Array& elements);
Result<SurveillanceSession> read_surveillance_session_from_object(const json::Object& members);
Result<std::vector<SurveillanceSession>> read_surveillance_session_list(json::TextReader& reader);
// Also the argument `sessions` of the bulk command.
Result<std::vector<SurveillanceSession>> read_surveillance_session_list_value(
    const json::Value& value);
// The argument `session`: an object or an array.
Result<SurveillanceSession> read_surveillance_session_arg(const json::Value& value);

void write_additional_staff(const AdditionalStaff& staff, json::CompactWriter& out);
void write_additional_staff_pretty(const AdditionalStaff& staff, json::PrettyWriter& out);
Result<AdditionalStaff> read_additional_staff(json::TextReader& reader);
Result<AdditionalStaff> read_additional_staff_from_array(const json::Array& elements);
Result<AdditionalStaff> read_additional_staff_from_object(const json::Object& members);
Result<std::vector<AdditionalStaff>> read_additional_staff_list(json::TextReader& reader);
Result<std::vector<AdditionalStaff>> read_additional_staff_list_value(const json::Value& value);

void write_surveillance_discipline(const SurveillanceDiscipline& discipline,
                                   json::CompactWriter& out);
void write_surveillance_discipline_pretty(const SurveillanceDiscipline& discipline,
                                          json::PrettyWriter& out);
Result<SurveillanceDiscipline> read_surveillance_discipline(json::TextReader& reader);
Result<SurveillanceDiscipline> read_surveillance_discipline_from_array(const json::Array& elements);
Result<SurveillanceDiscipline> read_surveillance_discipline_from_object(
    const json::Object& members);
Result<std::vector<SurveillanceDiscipline>> read_surveillance_discipline_list(
    json::TextReader& reader);
Result<std::vector<SurveillanceDiscipline>> read_surveillance_discipline_list_value(
    const json::Value& value);

// The key and the variant's name, for the records and answers that name a surveillant.
void write_surveillant_kind_field(std::string_view key, SurveillantKind kind,
                                  json::CompactWriter& out);
void write_surveillant_kind_field_pretty(std::string_view key, SurveillantKind kind,
                                         json::PrettyWriter& out);
Result<SurveillantKind> read_surveillant_kind(json::TextReader& reader);
Result<SurveillantKind> read_surveillant_kind_value(const json::Value& value);
// The arguments `kind`, `kindA` and `kindB` of the assignment commands.
Result<SurveillantKind> read_surveillant_kind_arg(const json::Value& value);

// Compiled once, in surveillance_exams.cpp.
extern template struct CompiledRecord<EvaluationPeriod>;
extern template struct CompiledRecord<SurveillanceSession>;
extern template struct CompiledRecord<AdditionalStaff>;
extern template struct CompiledRecord<SurveillanceDiscipline>;

}  // namespace vorne::model
