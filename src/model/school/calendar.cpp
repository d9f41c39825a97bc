/*
 * JSON entry points for the school year and its periods without lessons. As with the activities,
 * each function only selects a generic template by type, and the tables in the header define the
 * fields. A calendar holds its periods as a nested list, and the period functions also let one
 * period or a bare list be read alone.
 */
#include "model/school/calendar.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_academic_calendar(const AcademicCalendar& calendar, json::CompactWriter& out) {
  write(out, calendar);
}
void write_academic_calendar_pretty(const AcademicCalendar& calendar, json::PrettyWriter& out) {
  write(out, calendar);
}
Result<AcademicCalendar> read_academic_calendar(json::TextReader& reader) {
  return read_text<AcademicCalendar>(reader);
}
Result<AcademicCalendar> read_academic_calendar_value(const json::Value& value) {
  return read_from_value<AcademicCalendar>(value);
}
// Places 0 and 1 are the year's start and end, and neither has a default: an unset date is written
// as null so that the periods stay at place 2.
Result<AcademicCalendar> read_academic_calendar_from_array(const json::Array& elements) {
  return read_record_from_array<AcademicCalendar>(elements);
}
Result<AcademicCalendar> read_academic_calendar_from_object(const json::Object& members) {
  return read_record_from_object<AcademicCalendar>(members);
}

void write_non_teaching_period(const NonTeachingPeriod& period, json::CompactWriter& out) {
  write(out, period);
}
void write_non_teaching_period_pretty(const NonTeachingPeriod& period, json::PrettyWriter& out) {
  write(out, period);
}
Result<NonTeachingPeriod> read_non_teaching_period(json::TextReader& reader) {
  return read_text<NonTeachingPeriod>(reader);
}
// All four fields are required, so an array with fewer than four elements does not make a period.
Result<NonTeachingPeriod> read_non_teaching_period_from_array(const json::Array& elements) {
  return read_record_from_array<NonTeachingPeriod>(elements);
}
Result<NonTeachingPeriod> read_non_teaching_period_from_object(const json::Object& members) {
  return read_record_from_object<NonTeachingPeriod>(members);
}
Result<std::vector<NonTeachingPeriod>> read_non_teaching_period_list(json::TextReader& reader) {
  return read_text<std::vector<NonTeachingPeriod>>(reader);
}
Result<std::vector<NonTeachingPeriod>> read_non_teaching_period_list_value(
    const json::Value& value) {
  return read_from_value<std::vector<NonTeachingPeriod>>(value);
}
// Reads the elements one type at a time as periods, for callers that already hold the array and
// not the value around it.
Result<std::vector<NonTeachingPeriod>> read_non_teaching_period_list_from_value(
    const json::Array& elements) {
  return read_elements<NonTeachingPeriod>(elements);
}

// Pairs with the header's extern template lines; a record type added there needs its line here
// too.
template struct CompiledRecord<NonTeachingPeriod>;
template struct CompiledRecord<AcademicCalendar>;

}  // namespace vorne::model
