/*
 * Declares the calendar edits, each answering the whole project after the change or an error. They
 * take the state alone, without the host's AppHandle, and reuse the answer and text aliases of the
 * record commands. Additions take no id; updates and deletions name their target by id.
 */
#pragma once
// The daily follow-up's commands: the school year's bounds, its non-teaching periods and the
// attendance exceptions. None of them touches the timetable.

#include <cstdint>

#include "commands/records/record_commands.hpp"

namespace vorne::commands {

// A bound left empty is a valid argument and is passed on to the check with the other one.
ProjectAnswer set_academic_calendar(state::AppState* state, OptionalText year_start_date,
                                    OptionalText year_end_date);
ProjectAnswer add_non_teaching_period(state::AppState* state, std::string label,
                                      std::string start_date, std::string end_date);
ProjectAnswer update_non_teaching_period(state::AppState* state, std::string id, std::string label,
                                         std::string start_date, std::string end_date);
ProjectAnswer delete_non_teaching_period(state::AppState* state, std::string id);

ProjectAnswer add_attendance_exception(state::AppState* state, std::string activity_id,
                                       std::uint64_t block_index, std::string date,
                                       model::AttendanceStatus status, OptionalText makeup_date,
                                       OptionalText note,
                                       std::optional<model::AttendanceReason> reason);
// Replaces the status, makeup date, note, reason and validated flag together, so send the current
// value of those that should stay.
ProjectAnswer update_attendance_exception(state::AppState* state, std::string id,
                                          model::AttendanceStatus status, OptionalText makeup_date,
                                          OptionalText note,
                                          std::optional<model::AttendanceReason> reason,
                                          bool validated);
ProjectAnswer delete_attendance_exception(state::AppState* state, std::string id);

}  // namespace vorne::commands
