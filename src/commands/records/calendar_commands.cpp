/*
 * Turns each calendar request into one edit of the project: a lambda captures the command's
 * arguments by reference, edit_project runs it on a copy, and the caller gets the whole project
 * back. The year bounds and the non-teaching dates are checked at the start of their lambdas, so a
 * refusal comes before any change. The commands own their arguments and the lambdas move from
 * them, which means that a lambda can run only once and that a check must come before the moves.
 */
#include "commands/records/calendar_commands.hpp"

#include <utility>

#include "commands/project_edit.hpp"
#include "records/records.hpp"

namespace vorne::commands {

ProjectAnswer set_academic_calendar(state::AppState* state, OptionalText year_start_date,
                                    OptionalText year_end_date) {
  // The return type has to be written out: the lambda returns a Status in one place and {} in
  // another, and {} alone gives the compiler nothing to deduce.
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // The bounds go to one check as a pair, and either may be absent.
    if (Status dates = records::check_year_bounds(year_start_date, year_end_date); !dates.ok()) {
      return dates;
    }
    records::set_academic_calendar(project, std::move(year_start_date), std::move(year_end_date));
    return {};
  });
}

ProjectAnswer add_non_teaching_period(state::AppState* state, std::string label,
                                      std::string start_date, std::string end_date) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // Checked before the moves below, which may leave both strings empty.
    if (Status dates = records::check_non_teaching_dates(start_date, end_date); !dates.ok()) {
      return dates;
    }
    records::add_non_teaching_period(project, std::move(label), std::move(start_date),
                                     std::move(end_date));
    return {};
  });
}

ProjectAnswer update_non_teaching_period(state::AppState* state, std::string id, std::string label,
                                         std::string start_date, std::string end_date) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // The same check as for an addition, so an update cannot bring in dates that an addition would
    // refuse.
    if (Status dates = records::check_non_teaching_dates(start_date, end_date); !dates.ok()) {
      return dates;
    }
    records::update_non_teaching_period(project, id, std::move(label), std::move(start_date),
                                        std::move(end_date));
    return {};
  });
}

ProjectAnswer delete_non_teaching_period(state::AppState* state, std::string id) {
  // This lambda returns nothing, so edit_project takes its void branch: it runs the edit and
  // answers the project, with no refusal to look for.
  return edit_project(*state, [&](model::Institution& project) {
    records::delete_non_teaching_period(project, id);
  });
}

ProjectAnswer add_attendance_exception(state::AppState* state, std::string activity_id,
                                       std::uint64_t block_index, std::string date,
                                       model::AttendanceStatus status, OptionalText makeup_date,
                                       OptionalText note,
                                       std::optional<model::AttendanceReason> reason) {
  return edit_project(*state, [&](model::Institution& project) {
    // No validated flag is given at creation; update_attendance_exception is the command that
    // takes one.
    records::add_attendance_exception(project, {.activity_id = std::move(activity_id),
                                                .block_index = block_index,
                                                .date = std::move(date),
                                                .status = status,
                                                .makeup_date = std::move(makeup_date),
                                                .note = std::move(note),
                                                .reason = reason});
  });
}

ProjectAnswer update_attendance_exception(state::AppState* state, std::string id,
                                          model::AttendanceStatus status, OptionalText makeup_date,
                                          OptionalText note,
                                          std::optional<model::AttendanceReason> reason,
                                          bool validated) {
  return edit_project(*state, [&](model::Institution& project) {
    // The course, the block and the date are not among these fields: an update changes what is
    // recorded about an exception, not which block it concerns.
    records::update_attendance_exception(project, id,
                                         {.status = status,
                                          .makeup_date = std::move(makeup_date),
                                          .note = std::move(note),
                                          .reason = reason,
                                          .validated = validated});
  });
}

ProjectAnswer delete_attendance_exception(state::AppState* state, std::string id) {
  return edit_project(*state, [&](model::Institution& project) {
    records::delete_attendance_exception(project, id);
  });
}

}  // namespace vorne::commands
