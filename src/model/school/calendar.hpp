#pragma once

// The school year's first and last day and the periods without lessons (holidays, feast days,
// public holidays). Dates are texts such as 2025-10-01, compared as texts by the follow-up and
// never parsed or checked here.

#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"

namespace vorne::model {

struct NonTeachingPeriod {
  std::string id;
  std::string label;
  std::string start_date;
  std::string end_date;  // the period covers both ends
  friend bool operator==(const NonTeachingPeriod&, const NonTeachingPeriod&) = default;
};

struct AcademicCalendar {
  std::optional<std::string> year_start_date;
  std::optional<std::string> year_end_date;
  std::vector<NonTeachingPeriod> non_teaching_periods;
  friend bool operator==(const AcademicCalendar&, const AcademicCalendar&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<NonTeachingPeriod> = record("NonTeachingPeriod",
    field("id", &NonTeachingPeriod::id, required),
    field("label", &NonTeachingPeriod::label, required),
    field("start_date", &NonTeachingPeriod::start_date, required),
    field("end_date", &NonTeachingPeriod::end_date, required));

template <>
inline constexpr auto record_of<AcademicCalendar> = record("AcademicCalendar",
    field("year_start_date", &AcademicCalendar::year_start_date, optional),
    field("year_end_date", &AcademicCalendar::year_end_date, optional),
    field("non_teaching_periods", &AcademicCalendar::non_teaching_periods, defaulted));
// clang-format on

void write_academic_calendar(const AcademicCalendar& calendar, json::CompactWriter& out);
void write_academic_calendar_pretty(const AcademicCalendar& calendar, json::PrettyWriter& out);
Result<AcademicCalendar> read_academic_calendar(json::TextReader& reader);
Result<AcademicCalendar> read_academic_calendar_value(const json::Value& value);
Result<AcademicCalendar> read_academic_calendar_from_array(const json::Array& elements);
Result<AcademicCalendar> read_academic_calendar_from_object(const json::Object& members);

void write_non_teaching_period(const NonTeachingPeriod& period, json::CompactWriter& out);
void write_non_teaching_period_pretty(const NonTeachingPeriod& period, json::PrettyWriter& out);
Result<NonTeachingPeriod> read_non_teaching_period(json::TextReader& reader);
Result<NonTeachingPeriod> read_non_teaching_period_from_array(const json::Array& elements);
Result<NonTeachingPeriod> read_non_teaching_period_from_object(const json::Object& members);
Result<std::vector<NonTeachingPeriod>> read_non_teaching_period_list(json::TextReader& reader);
Result<std::vector<NonTeachingPeriod>> read_non_teaching_period_list_value(
    const json::Value& value);
Result<std::vector<NonTeachingPeriod>> read_non_teaching_period_list_from_value(
    const json::Array& elements);

// Compiled once, in calendar.cpp.
extern template struct CompiledRecord<NonTeachingPeriod>;
extern template struct CompiledRecord<AcademicCalendar>;

}  // namespace vorne::model
