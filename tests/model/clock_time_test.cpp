// Clock times and spans read from period labels, and the gaps they leave between periods.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/school/clock_time.hpp"

namespace vorne::model {
namespace {

// The result is in minutes since midnight: 8h30 gives 8 * 60 + 30 = 510, and 23h59 gives 1439, the
// last minute of the day. The separator is required, so "8" alone is refused, while minutes may be
// left out after the h. A text that fails must equal a default ClockTime as a whole. 4294967296 is
// 2 to the power 32, which would pass as 0h if the hours wrapped in 32 bits.
TEST(ClockTime, ReadsHoursAndMinutes) {
  const struct {
    const char* text;
    ClockTime expected;
  } kCases[] = {
      {"8h", {true, 480}},
      {"8H", {true, 480}},
      {"8 h", {true, 480}},
      {"08h00", {true, 480}},
      {"8h30", {true, 510}},
      {"08:30", {true, 510}},
      {"8:5", {true, 485}},
      {" 8h ", {true, 480}},
      {"+8h+5", {true, 485}},
      {"23h59", {true, 1439}},
      {"0h", {true, 0}},
      {"8", {}},
      {"24h", {}},
      {"8h60", {}},
      {"h30", {}},
      {"8-30", {}},
      {"", {}},
      {"+h", {}},
      {"-8h", {}},
      {"++8h", {}},
      {"8h3O", {}},
      {"8.5h", {}},
      {"4294967296h", {}},
      {"8h:30", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_clock_time(c.text), c.expected);
  }
}

// Both sides must read as clock times, or there is no span. Their order is not checked: 12h-11h
// gives 720 to 660, so users of a span must allow for an end before its start.
TEST(ClockTime, ReadsALabelsSpanAroundAHyphenOrAnEnDash) {
  EXPECT_EQ(parse_period_span("8h-9h"), (ClockSpan{480, 540}));
  EXPECT_EQ(parse_period_span("10h30 \u2013 11h30"), (ClockSpan{630, 690}));
  EXPECT_EQ(parse_period_span("12h-11h"), (ClockSpan{720, 660}));
  EXPECT_EQ(parse_period_span("Récréation"), std::nullopt);
  EXPECT_EQ(parse_period_span("8h-"), std::nullopt);
  EXPECT_EQ(parse_period_span("P1-P2"), std::nullopt);
}

TimeGrid grid_of(const std::vector<std::string>& labels) {
  TimeGrid grid{{"Lundi"}, {}};
  for (const auto& label : labels) grid.periods.push_back({label, false});
  return grid;
}

// The gap runs from the end of one label to the start of the next: 11h to 11h30 is 690 - 660 = 30
// minutes and counts, 8h55 to 9h is 5 and does not. Overlapping labels give a negative difference,
// which must not turn into a large gap.
TEST(ClockTime, AGapIsHalfAnHourOrMoreWithoutAPeriod) {
  const struct {
    const char* name;
    std::vector<std::string> labels;
    bool gap;
  } kCases[] = {
      {"lunch with no period", {"12h-13h", "15h-16h"}, true},
      {"half an hour exactly", {"10h-11h", "11h30-12h30"}, true},
      {"five minutes to change rooms", {"8h-8h55", "9h-9h55"}, false},
      {"back to back", {"8h-9h", "9h-10h"}, false},
      {"overlapping labels", {"8h-9h", "8h30-9h30"}, false},
      {"an unreadable label knows no gap", {"12h-13h", "Après-midi"}, false},
      {"numbered periods", {"P1", "P2"}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TimeGrid grid = grid_of(c.labels);
    // With two periods, a block of length 2 from period 0 has that one boundary inside it, so both
    // functions must agree.
    EXPECT_EQ(gap_after_period(grid, 0), c.gap);
    EXPECT_EQ(block_spans_gap(grid, 0, 2), c.gap);
    EXPECT_FALSE(gap_after_period(grid, 1));  // the last period
  }
}

TEST(ClockTime, ABlockSpansAGapOnlyWhenTheGapLiesInsideIt) {
  // The single gap lies between 12h and 15h, after period 1. A block is given by its first period
  // and its length: start 0 with length 2 ends right before the gap, start 1 with length 2 crosses
  // it.
  const TimeGrid grid = grid_of({"10h-11h", "11h-12h", "15h-16h", "16h-17h"});
  EXPECT_FALSE(block_spans_gap(grid, 0, 2));
  EXPECT_TRUE(block_spans_gap(grid, 1, 2));
  EXPECT_TRUE(block_spans_gap(grid, 0, 4));
  EXPECT_FALSE(block_spans_gap(grid, 2, 2));
  EXPECT_FALSE(block_spans_gap(grid, 1, 1));
  EXPECT_FALSE(block_spans_gap(grid, 3, 5));  // past the end: the caller's check
}

}  // namespace
}  // namespace vorne::model
