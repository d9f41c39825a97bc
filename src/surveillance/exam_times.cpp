/*
 * Checks dates and start times by fixed length, separators and digits before testing the ranges,
 * so a value passes only in its exact written form. The session check applies both tests and stops
 * at the first value it refuses.
 */
#include "surveillance/exam_times.hpp"

#include <cstddef>
#include <string>

namespace vorne::surveillance {
namespace {

// The digits of `text` from `at` on, `count` of them; no value when one is no digit.
int digits_at(std::string_view text, std::size_t at, std::size_t count) {
  // Answers -1 for a non-digit, a value no digits can give. The caller must make sure `at + count`
  // lies within the text.
  int value = 0;
  for (std::size_t index = at; index < at + count; ++index) {
    const char c = text[index];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// `month` must be 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is not.
int days_in_month(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool is_calendar_date(std::string_view date) {
  // The length is tested first, which makes the fixed positions read afterwards valid.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  const int year = digits_at(date, 0, 4);
  const int month = digits_at(date, 5, 2);
  const int day = digits_at(date, 8, 2);
  // Catches the -1 of unreadable digits and has to precede days_in_month, which relies on a valid
  // month.
  if (year < 0 || month < 1 || month > 12) return false;
  return day >= 1 && day <= days_in_month(year, month);
}

bool is_clock_time(std::string_view time) {
  if (time.size() != 5 || time[2] != ':') return false;
  const int hours = digits_at(time, 0, 2);
  const int minutes = digits_at(time, 3, 2);
  return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59;
}

// Within a session the date is judged before the time, so when both are wrong the message names
// the date.
Status check_session_times(std::span<const model::SurveillanceSession> sessions) {
  for (const model::SurveillanceSession& session : sessions) {
    if (!session.date.empty() && !is_calendar_date(session.date)) {
      return Error{"Date de séance « " + session.date +
                   " » impossible : écrivez un jour du calendrier, sous la forme AAAA-MM-JJ."};
    }
    if (!session.start_time.empty() && !is_clock_time(session.start_time)) {
      return Error{"Heure de séance « " + session.start_time +
                   " » impossible : écrivez une heure de 00:00 à 23:59, sous la forme HH:MM."};
    }
  }
  return {};
}

}  // namespace vorne::surveillance
