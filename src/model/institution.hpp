#pragma once

// The project document: the whole school in one record. Every project file, the session file,
// each backup and each school-year file is one Institution in the pretty layout; most command
// answers are the same document in the compact layout. Of its 24 keys eight are required; the
// sixteen others take defaults, so documents written before a key existed still load.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"
#include "model/rules/constraint.hpp"
#include "model/school/activity.hpp"
#include "model/school/calendar.hpp"
#include "model/school/institution_info.hpp"
#include "model/school/room.hpp"
#include "model/school/student_set.hpp"
#include "model/school/subject.hpp"
#include "model/school/teacher.hpp"
#include "model/school/time_grid.hpp"
#include "model/school/vacation.hpp"
#include "model/surveillance/surveillance_constraint.hpp"
#include "model/surveillance/surveillance_exams.hpp"
#include "model/surveillance/surveillance_plan.hpp"
#include "model/surveillance/surveillance_settings.hpp"
#include "model/timetable/attendance.hpp"
#include "model/timetable/generation.hpp"

namespace vorne::model {

struct Institution {
  std::string name;
  InstitutionInfo info;
  TimeGrid time_grid;
  std::vector<Teacher> teachers;
  std::vector<Subject> subjects;
  std::vector<Room> rooms;
  std::vector<StudentSet> student_sets;
  std::vector<Activity> activities;
  std::vector<Constraint> constraints;
  std::vector<Vacation> vacations;
  std::optional<GenerationResult> last_generation;  // the current timetable
  AcademicCalendar calendar;
  std::vector<AttendanceException> attendance_exceptions;
  std::vector<EvaluationPeriod> evaluation_periods;
  std::vector<SurveillanceSession> surveillance_sessions;
  std::vector<AdditionalStaff> additional_staff;
  std::vector<SurveillanceDiscipline> surveillance_disciplines;
  SurveillanceSettings surveillance_settings;
  // The interface's exam templates: free values that the backend never looks inside.
  std::vector<json::Value> surveillance_templates;
  std::vector<SurveillanceConstraint> surveillance_constraints;
  std::optional<SurveillanceGenerationResult> last_surveillance_generation;  // the current plan
  std::vector<SurveillanceGenerationHistoryEntry> surveillance_generation_history;
  std::vector<GenerationHistoryEntry> generation_history;  // newest last
  // The timetables in force before the current one, oldest first, each until the date its
  // successor took over; only those that still count a date of the school year are kept.
  std::vector<ReplacedTimetable> replaced_timetables;
  friend bool operator==(const Institution&, const Institution&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<Institution> = record("Institution",
    field("name", &Institution::name, required),
    field("info", &Institution::info, defaulted),
    field("time_grid", &Institution::time_grid, required),
    field("teachers", &Institution::teachers, required),
    field("subjects", &Institution::subjects, required),
    field("rooms", &Institution::rooms, required),
    field("student_sets", &Institution::student_sets, required),
    field("activities", &Institution::activities, required),
    field("constraints", &Institution::constraints, required),
    field("vacations", &Institution::vacations, defaulted),
    field("last_generation", &Institution::last_generation, defaulted),
    field("calendar", &Institution::calendar, defaulted),
    field("attendance_exceptions", &Institution::attendance_exceptions, defaulted),
    field("evaluation_periods", &Institution::evaluation_periods, defaulted),
    field("surveillance_sessions", &Institution::surveillance_sessions, defaulted),
    field("additional_staff", &Institution::additional_staff, defaulted),
    field("surveillance_disciplines", &Institution::surveillance_disciplines, defaulted),
    field("surveillance_settings", &Institution::surveillance_settings, defaulted),
    field("surveillance_templates", &Institution::surveillance_templates, defaulted),
    field("surveillance_constraints", &Institution::surveillance_constraints, defaulted),
    field("last_surveillance_generation", &Institution::last_surveillance_generation, defaulted),
    field("surveillance_generation_history", &Institution::surveillance_generation_history,
          defaulted),
    field("generation_history", &Institution::generation_history, defaulted),
    field("replaced_timetables", &Institution::replaced_timetables, defaulted));
// clang-format on

void write_institution(const Institution& project, json::CompactWriter& out);
// The bytes of a project file: "{", members two spaces deep, "}" and no line feed after it.
std::string write_institution_pretty(const Institution& project);
// The answer of every command that answers with the whole project.
std::string write_institution_answer(const Institution& project);
// null when there is no project.
std::string write_optional_institution_answer(const std::optional<Institution>& project);

// A whole file's text: one document, then only spaces, tabs, line feeds and carriage returns.
// A failure keeps nothing of the document and carries its line and column.
Result<Institution> read_institution_json(std::string_view text);
// One document, object or array form, at the reader's position.
Result<Institution> read_institution(json::TextReader& reader);

// The argument `institution`: an object or an array of 9 to 24 values; failures have no position.
Result<Institution> read_institution_arg(const json::Value& value);
Result<Institution> read_institution_from_object(const json::Object& members);
Result<Institution> read_institution_from_array(const json::Array& elements);

// The exam templates: any array of any values (the argument `templates` too).
Result<std::vector<json::Value>> read_template_list(json::TextReader& reader);
Result<std::vector<json::Value>> read_template_list_value(const json::Value& value);

// Compiled once, in institution.cpp.
extern template struct CompiledRecord<Institution>;

}  // namespace vorne::model
