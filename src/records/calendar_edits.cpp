/*
 * Checks pairs of dates and edits the school calendar, its non-teaching periods and the attendance
 * exceptions. The checks and the edits are separate: the edits store what they are given, so a
 * caller that wants the order enforced runs the check first. An update whose id is not found
 * changes nothing.
 */
#include "records/calendar_edits.hpp"

#include <cstddef>
#include <utility>

#include "platform/uuid.hpp"
#include "records/record_lists.hpp"

namespace vorne::records {
namespace {

// "2026-10-05" → "05/10/2026"; any other text as it is.
std::string french_date(const std::string& date) {
  // Only the shape is tested: ten characters, dashes at positions 4 and 7, digits elsewhere. The
  // length test comes first and keeps the cuts below within the text.
  bool iso = date.size() == 10;
  for (std::size_t at = 0; iso && at < date.size(); ++at) {
    iso = (at == 4 || at == 7) ? date[at] == '-' : (date[at] >= '0' && date[at] <= '9');
  }
  return iso ? date.substr(8, 2) + "/" + date.substr(5, 2) + "/" + date.substr(0, 4) : date;
}

Status check_order(const char* start_field, const std::string& start, const char* end_field,
                   const std::string& end) {
  // Comparing text is enough because ISO dates have a fixed width and put the largest unit first:
  // "2026-10-05" sorts before "2026-11-01". An empty bound is not set and passes, and equal dates
  // pass too, which allows a period of a single day.
  if (start.empty() || end.empty() || end >= start) return {};
  return Error{std::string("« ") + end_field + " » (" + french_date(end) +
               ") ne peut pas précéder « " + start_field + " » (" + french_date(start) + ")."};
}

}  // namespace

Status check_year_bounds(const std::optional<std::string>& year_start_date,
                         const std::optional<std::string>& year_end_date) {
  // A missing date becomes an empty text, which check_order accepts, so either bound can be given
  // alone.
  return check_order("Début des cours", year_start_date.value_or(""), "Fin du programme",
                     year_end_date.value_or(""));
}

Status check_non_teaching_dates(const std::string& start_date, const std::string& end_date) {
  return check_order("Du", start_date, "Au", end_date);
}

void set_academic_calendar(model::Institution& project, std::optional<std::string> year_start_date,
                           std::optional<std::string> year_end_date) {
  // Both bounds are replaced together; passing no value clears the one already stored.
  project.calendar.year_start_date = std::move(year_start_date);
  project.calendar.year_end_date = std::move(year_end_date);
}

std::string add_non_teaching_period(model::Institution& project, std::string label,
                                    std::string start_date, std::string end_date) {
  auto& periods = project.calendar.non_teaching_periods;
  periods.push_back({.id = platform::new_uuid_v4(),
                     .label = std::move(label),
                     .start_date = std::move(start_date),
                     .end_date = std::move(end_date)});
  return periods.back().id;
}

void update_non_teaching_period(model::Institution& project, std::string_view id, std::string label,
                                std::string start_date, std::string end_date) {
  if (auto* period = find_by_id(project.calendar.non_teaching_periods, id)) {
    period->label = std::move(label);
    period->start_date = std::move(start_date);
    period->end_date = std::move(end_date);
  }
}

void delete_non_teaching_period(model::Institution& project, std::string_view id) {
  erase_by_id(project.calendar.non_teaching_periods, std::string(id));
}

std::string add_attendance_exception(model::Institution& project,
                                     model::AttendanceException exception) {
  // Whatever id and validation flag the caller filled in are overwritten: a new exception gets a
  // fresh id and starts validated.
  exception.id = platform::new_uuid_v4();
  exception.validated = true;
  project.attendance_exceptions.push_back(std::move(exception));
  return project.attendance_exceptions.back().id;
}

void update_attendance_exception(model::Institution& project, std::string_view id,
                                 AttendanceChange change) {
  // Only the fields of the change are copied; the rest of the exception, its id included, stays as
  // stored.
  if (auto* exception = find_by_id(project.attendance_exceptions, id)) {
    exception->status = change.status;
    exception->makeup_date = std::move(change.makeup_date);
    exception->note = std::move(change.note);
    exception->reason = change.reason;
    exception->validated = change.validated;
  }
}

void delete_attendance_exception(model::Institution& project, std::string_view id) {
  // The id is copied into its own string first, since the caller's view may point into the record
  // being erased.
  erase_by_id(project.attendance_exceptions, std::string(id));
}

}  // namespace vorne::records
