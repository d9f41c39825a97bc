#pragma once

// The dates and start times an exam session may hold. The planner reads any text (an unreadable
// one counts 0), so the commands that store a session check it first: a "2027-13-32" or a
// "25:00" would otherwise reach the board, the assignment and the printed plannings.

#include <span>
#include <string_view>

#include "json/result.hpp"
#include "model/institution.hpp"

namespace vorne::surveillance {

// A day of the calendar written year-month-day on 4, 2 and 2 digits: "2028-02-29" is one,
// "2027-02-29" and "2027-13-32" are not.
bool is_calendar_date(std::string_view date);

// A time of the day written "HH:MM", from 00:00 to 23:59: "25:00", "8:30" and "08h30" are not.
bool is_clock_time(std::string_view time);

// Refuses, naming the value, the first session whose date is not a day of the calendar or whose
// start time is not a time of the day. An empty date or start time (not set yet) passes.
Status check_session_times(std::span<const model::SurveillanceSession> sessions);

}  // namespace vorne::surveillance
