// The periods of the week a teacher, a class or a room can be taught in: the grid, the day-end
// rules, unavailability and the hard limits, as the checks and the explanations count them.

#include "scheduler/model/available_periods.hpp"

#include <gtest/gtest.h>

#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::DayEndsAfterPeriod;

// Each case adds its rules to a grid of three days and five periods with a break at period 2,
// which leaves periods 0, 1, 3 and 4. The rule's numbers are the day and its last open period:
// ends at 3 and at 0 on day 1 leave only period 0.
TEST(OpenWeek, LeavesOutBreaksAndThePeriodsAfterAHardDayEnd) {
  const struct {
    const char* name;
    std::vector<std::pair<model::ConstraintKind, bool>> rules;
    std::vector<std::vector<std::uint64_t>> open;
  } kCases[] = {
      {"the whole grid but its break", {}, {{0, 1, 3, 4}, {0, 1, 3, 4}, {0, 1, 3, 4}}},
      {"Saturday afternoon off", {{DayEndsAfterPeriod{2, 1}, true}}, {{0, 1, 3, 4}, {0, 1, 3, 4}, {0, 1}}},
      {"the earlier of two ends of one day",
       {{DayEndsAfterPeriod{1, 3}, true}, {DayEndsAfterPeriod{1, 0}, true}},
       {{0, 1, 3, 4}, {0}, {0, 1, 3, 4}}},
      {"a soft end and an end past the grid close nothing",
       {{DayEndsAfterPeriod{0, 0}, false}, {DayEndsAfterPeriod{7, 0}, true}},
       {{0, 1, 3, 4}, {0, 1, 3, 4}, {0, 1, 3, 4}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    SchoolBuilder school;
    school.grid(3, 5, {2});
    for (const auto& [kind, hard] : c.rules) school.rule(kind, hard);
    const OpenWeek week(school.build());
    std::vector<std::vector<std::uint64_t>> open;
    std::uint64_t count = 0;
    for (std::uint64_t day = 0; day < week.days(); ++day) {
      open.push_back(week.open_periods(day));
      // Summed from the per-day lists so that slot_count is compared with what open_periods
      // reports.
      count += open.back().size();
    }
    EXPECT_EQ(open, c.open);
    EXPECT_EQ(week.slot_count(), count);
    // Days run from 0 to 2 and periods from 0 to 4; one step beyond must answer false rather than
    // read outside the grid.
    EXPECT_FALSE(week.open(3, 0)) << "a day past the grid";
    EXPECT_FALSE(week.open(0, 5)) << "a period past the grid";
  }
}

// The open week has 4, 4 and 2 periods, because day 2 ends after period 1.
TEST(AvailablePeriods, CountsTheOpenWeekLessUnavailabilityWithinTheLimits) {
  SchoolBuilder school;
  school.grid(3, 5, {2}).rule(DayEndsAfterPeriod{2, 1});
  const OpenWeek week(school.build());
  const auto away_monday_morning = [](std::uint64_t day, std::uint64_t period) {
    return day == 0 && period < 2;
  };
  const struct {
    const char* name;
    // An empty function means nothing is unavailable.
    std::function<bool(std::uint64_t, std::uint64_t)> unavailable;
    std::optional<std::uint32_t> per_day;
    std::optional<std::uint32_t> days;
    // These are counted before the limits, which lower only the week total. Three a day gives 3 +
    // 3 + 2 = 8 while the days still read 4, 4, 2. With Monday morning away and two days allowed,
    // the best two of 2, 4, 2 give 6.
    std::vector<std::uint32_t> per_day_count;
    std::uint64_t week;
    // Days with at least one available period. A limit of 0 days empties the week total but leaves
    // this at 3.
    std::uint64_t days_available;
  } kCases[] = {
      {"free", {}, std::nullopt, std::nullopt, {4, 4, 2}, 10, 3},
      {"away on Monday morning", away_monday_morning, std::nullopt, std::nullopt, {2, 4, 2}, 8, 3},
      {"three a day at most", {}, 3, std::nullopt, {4, 4, 2}, 8, 3},
      {"the best two days", away_monday_morning, std::nullopt, 2, {2, 4, 2}, 6, 3},
      {"no day at all", {}, std::nullopt, 0, {4, 4, 2}, 0, 3},
      {"a day limit above the week's days", {}, std::nullopt, 9, {4, 4, 2}, 10, 3},
      {"away all week", [](auto, auto) { return true; }, std::nullopt, std::nullopt, {0, 0, 0}, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const AvailablePeriods available = available_periods(week, c.unavailable, c.per_day, c.days);
    EXPECT_EQ(available.per_day, c.per_day_count);
    EXPECT_EQ(available.week, c.week);
    EXPECT_EQ(available.days, c.days_available);
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
