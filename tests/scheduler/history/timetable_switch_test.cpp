/*
 * Replays timetable replacements on chosen dates and checks which old weeks the project keeps.
 * Each replacement reads the placements in force, installs the new week, then hands the old one
 * over with the date. A kept week carries the date on which it stopped applying, and it stays only
 * if it covered at least one date of the school year. The remaining tests cover a first timetable,
 * a year moved afterwards and the conversion of a time to a local date.
 */
#include "scheduler/history/timetable_switch.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/clock.hpp"

namespace vorne::scheduler {
namespace {

using model::PlacedActivity;
using model::ReplacedTimetable;

// Two weeks differ only by their day, so the day number is enough to recognise a week in the
// expectations.
std::vector<PlacedActivity> week(std::uint64_t day) {
  return {{"maths", 0, {day, 0}, std::nullopt}, {"francais", 0, {day, 1}, "r1"}};
}

// A school year from 2026-10-05 to 2027-07-30 whose timetable puts everything on `day`.
model::Institution school(std::uint64_t day, bool bounded = true) {
  model::Institution project;
  if (bounded) {
    project.calendar.year_start_date = "2026-10-05";
    project.calendar.year_end_date = "2027-07-30";
  }
  project.last_generation = model::GenerationResult{.placements = week(day)};
  return project;
}

// Replaces the week by the one on `day`, as a timetable command does, on `today`.
void replace(model::Institution& project, std::uint64_t day, const std::string& today) {
  // This has to be read before last_generation is overwritten, or the new week would be recorded
  // as the one it replaces.
  std::vector<PlacedActivity> before = placements_in_force(project);
  project.last_generation = model::GenerationResult{.placements = week(day)};
  keep_replaced_timetable(project, std::move(before), today);
}

TEST(TimetableSwitch, KeepsTheTimetablesThatStillCountADateOfTheYear) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint64_t, std::string>> replacements;  // (new day, date)
    std::vector<ReplacedTimetable> kept;
    bool bounded = true;
  };
  // The end date is exclusive: a week replaced on 2026-10-06 still counted 2026-10-05, while one
  // replaced on 2026-10-05 counted nothing. With the clock set back, week 0 first ends on
  // 2027-02-01 and is then cut to 2027-01-11; week 2 is left with no date and is not kept.
  const Case kCases[] = {
      {"the same week again keeps nothing", {{0, "2027-01-11"}}, {}},
      {"a change in the middle of the year", {{2, "2027-01-11"}}, {{"2027-01-11", week(0)}}},
      {"two changes on one day: the week that was in force the day before",
       {{2, "2027-01-11"}, {3, "2027-01-11"}},
       {{"2027-01-11", week(0)}}},
      {"changes on two days",
       {{2, "2027-01-11"}, {3, "2027-02-01"}},
       {{"2027-01-11", week(0)}, {"2027-02-01", week(2)}}},
      {"a change before the year's first day counts no date", {{2, "2026-09-20"}}, {}},
      {"a change on the first day counts none either", {{2, "2026-10-05"}}, {}},
      {"the day after the first day: one date", {{2, "2026-10-06"}}, {{"2026-10-06", week(0)}}},
      {"after the year's end: the old week held the whole year, the later ones none",
       {{2, "2027-08-02"}, {3, "2027-08-09"}},
       {{"2027-08-02", week(0)}}},
      {"a clock set back ends the later replacement on today",
       {{2, "2027-02-01"}, {3, "2027-01-11"}},
       {{"2027-01-11", week(0)}}},
      {"without the year's bounds every change that counts a date is kept",
       {{2, "2026-09-20"}, {3, "2026-09-20"}, {4, "2027-08-02"}},
       {{"2026-09-20", week(0)}, {"2027-08-02", week(3)}},
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = school(0, c.bounded);
    // Order matters, since each replacement archives the week installed by the one before it.
    for (const auto& [day, date] : c.replacements) replace(project, day, date);
    EXPECT_EQ(project.replaced_timetables, c.kept);
  }
}

TEST(TimetableSwitch, TheFirstTimetableCountsTheWholeYear) {
  model::Institution project = school(0);
  // With no timetable in force, the first replacement has nothing to archive. Week 2 is kept by
  // the second one, ending on 2027-01-12.
  project.last_generation.reset();
  replace(project, 2, "2027-01-11");
  EXPECT_TRUE(project.replaced_timetables.empty());
  replace(project, 3, "2027-01-12");
  EXPECT_EQ(project.replaced_timetables, (std::vector<ReplacedTimetable>{{"2027-01-12", week(2)}}));
}

TEST(TimetableSwitch, AYearMovedLaterPrunesWhatNoLongerCounts) {
  model::Institution project = school(0);
  replace(project, 2, "2027-01-11");
  // The archived week ended on 2027-01-11, before the new first day, so it no longer covers any
  // date of the year.
  project.calendar.year_start_date = "2027-09-01";
  project.calendar.year_end_date = "2028-07-01";
  prune_replaced_timetables(project);
  EXPECT_TRUE(project.replaced_timetables.empty());
}

TEST(TimetableSwitch, TodayIsTheLocalCalendarDate) {
  // 2027-01-11 12:00 UTC: the same date in every time zone from UTC-11 to UTC+11.
  EXPECT_EQ(platform::local_date(1'799'668'800), "2027-01-11");
  // Time 0 falls on a different date east and west of UTC, so only the length of a YYYY-MM-DD text
  // is checked.
  EXPECT_EQ(platform::local_date(0).size(), 10u);
}

}  // namespace
}  // namespace vorne::scheduler
