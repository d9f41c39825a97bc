/*
 * Checks the date and start texts of a surveillance session at two levels: two predicates judge a
 * single text, and check_session_times goes through a list and returns a Status whose error text
 * quotes the first value it refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "surveillance/exam_times.hpp"

namespace vorne::surveillance {
namespace {

TEST(ExamTimes, ADateIsADayOfTheCalendar) {
  for (const char* date : {"2027-01-18", "2028-02-29", "2000-02-29", "2027-12-31", "0001-01-01"}) {
    EXPECT_TRUE(is_calendar_date(date)) << date;
  }
  // Leap years follow the full rule: 1900 divides by 100 but not by 400, so it has no 29 February,
  // while 2000 above has one.
  for (const char* date :
       {"2027-13-32", "2027-02-29", "1900-02-29", "2027-04-31", "2027-00-10", "2027-01-00",
        "2027-1-18", "18/01/2027", "2027-01-18T08:00", "", "2027-0a-18"}) {
    EXPECT_FALSE(is_calendar_date(date)) << date;
  }
}

TEST(ExamTimes, AStartIsATimeOfTheDay) {
  for (const char* time : {"00:00", "08:30", "23:59"}) EXPECT_TRUE(is_clock_time(time)) << time;
  for (const char* time : {"25:00", "24:00", "08:60", "8:30", "08h30", "0830", "", "-1:00"}) {
    EXPECT_FALSE(is_clock_time(time)) << time;
  }
}

model::SurveillanceSession exam(std::string date, std::string start) {
  model::SurveillanceSession session;
  session.id = "s";
  session.date = std::move(date);
  session.start_time = std::move(start);
  return session;
}

TEST(ExamTimes, TheFirstMalformedSessionIsRefusedByItsValue) {
  // Both predicates refuse an empty text, yet the list check lets a session with neither date nor
  // start through.
  const std::vector<model::SurveillanceSession> fine = {exam("2027-03-03", "08:00"), exam("", "")};
  EXPECT_TRUE(check_session_times(fine).ok());
  const std::vector<model::SurveillanceSession> bad = {
      exam("2027-03-03", "08:00"), exam("2027-13-32", "08:00"), exam("2027-03-03", "25:00")};
  const Status refused = check_session_times(bad);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().text,
            "Date de séance « 2027-13-32 » impossible : écrivez un jour du calendrier, sous la "
            "forme AAAA-MM-JJ.");
  // Skipping two sessions puts the 25:00 first; over the full list the bad date is reported
  // instead.
  const Status late = check_session_times(std::span(bad).subspan(2));
  ASSERT_FALSE(late.ok());
  EXPECT_EQ(late.error().text,
            "Heure de séance « 25:00 » impossible : écrivez une heure de 00:00 à 23:59, sous la "
            "forme HH:MM.");
}

}  // namespace
}  // namespace vorne::surveillance
