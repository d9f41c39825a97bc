#pragma once

// The school year's bounds, its non-teaching periods and the attendance exceptions of the daily
// follow-up. The edits check no date or reference, and nothing touches the timetable; the two
// checks below say which dates contradict themselves, and the commands run them first. An add
// appends with a new UUID and answers the id; an update or delete whose id no record has does
// nothing.

#include <optional>
#include <string>
#include <string_view>

#include "json/result.hpp"
#include "model/institution.hpp"

namespace vorne::records {

// Dates are "YYYY-MM-DD" texts and compare as texts. A year may leave either bound empty, but
// its end may not come before its start; a non-teaching period may last one day, not less. The
// texts name the fields of the calendar dialog, as it refuses the same dates with them.
Status check_year_bounds(const std::optional<std::string>& year_start_date,
                         const std::optional<std::string>& year_end_date);
Status check_non_teaching_dates(const std::string& start_date, const std::string& end_date);

// No date clears that bound; the non-teaching periods stay.
void set_academic_calendar(model::Institution& project, std::optional<std::string> year_start_date,
                           std::optional<std::string> year_end_date);

std::string add_non_teaching_period(model::Institution& project, std::string label,
                                    std::string start_date, std::string end_date);
void update_non_teaching_period(model::Institution& project, std::string_view id, std::string label,
                                std::string start_date, std::string end_date);
void delete_non_teaching_period(model::Institution& project, std::string_view id);

// The exception's id is replaced by a new one, and a new declaration always counts: it is
// stored validated.
std::string add_attendance_exception(model::Institution& project,
                                     model::AttendanceException exception);

// What an update may change: the session and the date stay.
struct AttendanceChange {
  model::AttendanceStatus status = model::AttendanceStatus::Absent;
  std::optional<std::string> makeup_date;
  std::optional<std::string> note;
  std::optional<model::AttendanceReason> reason;
  bool validated = false;
};
void update_attendance_exception(model::Institution& project, std::string_view id,
                                 AttendanceChange change);
void delete_attendance_exception(model::Institution& project, std::string_view id);

}  // namespace vorne::records
