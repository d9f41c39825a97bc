#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "exam_builder.hpp"

namespace vorne::surveillance {
namespace {

using testing::exam;

TEST(HoursToMinutes, RoundsAndSaturates) {
  const struct {
    const char* name;
    float hours;
    Minutes minutes;
  } kCases[] = {
      {"one and a half hours", 1.5f, 90},
      {"three quarters", 0.75f, 45},
      {"whole hours", 2.0f, 120},
      {"a negative duration", -2.0f, 0},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
      {"a half minute rounds away from zero", 0.375f, 23},  // 22.5 minutes
      {"under half a minute", 0.004f, 0},
      {"the largest product that fits", 71582784.0f, 4294967040u},
      {"the next product does not", 71582792.0f, kMaxMinutes},
      {"infinity", std::numeric_limits<float>::infinity(), kMaxMinutes},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hours_to_minutes(c.hours), c.minutes);
  }
}

TEST(SessionMinutes, ReadsHoursAndMinutesAroundTheFirstColon) {
  const struct {
    const char* start_time;
    float hours;
    MinuteSpan span;
  } kCases[] = {
      {"8:00", 1.5f, {480, 570}},
      {"8:00", -2.0f, {480, 480}},
      {"08:30", 1.0f, {510, 570}},
      {"8:3", 0.0f, {483, 483}},
      {":30", 0.0f, {30, 30}},
      {"", 1.0f, {0, 60}},
      {"8h30", 1.0f, {0, 60}},        // not read: starts at minute 0
      {"8:30:00", 0.0f, {480, 480}},  // "30:00" is not a number
      {"+8:+05", 0.0f, {485, 485}},
      {"8 :00", 0.0f, {0, 0}},
      {"4294967296:00", 0.0f, {0, 0}},  // hours past 32 bits read as 0
      // Past 32 bits of minutes, the start and the end hold at the largest count, so the end
      // never falls before the start.
      {"4294967295:00", 1.0f, {kMaxMinutes, kMaxMinutes}},
      {"71582788:00", 2.0f, {4294967280u, kMaxMinutes}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.start_time);
    EXPECT_EQ(session_minutes(exam("s", "2024-06-03", c.start_time, c.hours)), c.span);
  }
}

TEST(WeekdayOfDate, FollowsZellersCongruence) {
  const struct {
    const char* date;
    std::optional<std::uint32_t> weekday;
  } kCases[] = {
      {"2024-01-01", 0},  // Monday
      {"2024-06-02", 6},  // Sunday
      {"2000-02-29", 1},  // Tuesday
      {"2024-6-3", 0},
      {"2024-02-31", 5},  // no range check: counts on into March (Saturday the 2nd)
      {"2024-13-01", 2},
      {"+2024-+06-+03", 0},
      {"2024/06/03", std::nullopt},
      {"03-06", std::nullopt},
      {"2024-06-03T08:00", std::nullopt},
      {"2024--03", std::nullopt},
      {"2024-06-", std::nullopt},
      {"-2024-06-03", std::nullopt},  // the year part is empty
      {"2024-06-+", std::nullopt},
      {"9223372036854775807-01-01", std::nullopt},    // year − 1 then year / 4 … overflows
      {"9223372036854775808-06-01", std::nullopt},    // past 64 bits
      {"2024-9223372036854775807-01", std::nullopt},  // 13 × (month + 1) overflows
      {"0-3-1", 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(weekday_of_date(c.date), c.weekday);
  }
}

TEST(ParseLabelTime, ReadsHoursAndOptionalMinutes) {
  const struct {
    const char* text;
    std::optional<Minutes> minutes;
  } kCases[] = {
      {"8h", 480},
      {"8h30", 510},
      {"08:05", 485},
      {"8h30min", 510},
      {"14h5", 845},
      {"8h 30", 480},
      {"  9h ", 540},
      {"\xC2\xA0"
       "9h",
       540},            // a no-break space is white space too
      {"25h75", 1575},  // out-of-day values are kept
      {"8", std::nullopt},
      {"8H", std::nullopt},
      {"8 h", std::nullopt},
      {"h30", std::nullopt},
      {"", std::nullopt},
      {"4294967296h", std::nullopt},  // hours past 32 bits
      {"8h99999999999", 480},         // minutes past 32 bits count 0
      {"71582788h15", 4294967295u},   // the last time that fits
      {"71582788h16", std::nullopt},  // one minute more does not fit
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_label_time(c.text), c.minutes);
  }
}

TEST(ParsePeriodLabel, SplitsAtTheFirstHyphenOrEnDash) {
  const struct {
    const char* label;
    std::optional<MinuteSpan> span;
  } kCases[] = {
      {"8h-9h", MinuteSpan{480, 540}},
      {"8h30\xE2\x80\x93"
       "9h30",
       MinuteSpan{510, 570}},
      {"10:00 - 12:00", MinuteSpan{600, 720}},
      {"8h-9h-10h", MinuteSpan{480, 540}},
      {"8h\xE2\x80\x93"
       "9h-10h",
       MinuteSpan{480, 540}},  // the en dash comes first
      {"9h-8h", std::nullopt},
      {"9h-9h", std::nullopt},
      {"(Récréation)", std::nullopt},
      {"8h", std::nullopt},
      {"8h-", std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(parse_period_label(c.label), c.span);
  }
}

TEST(TieBreakHash, IsFnv1aOverSessionZeroPersonAndLittleEndianSeat) {
  EXPECT_EQ(tie_break_hash("", "", 0), 0xe4bc4fd9252be94fULL);
  EXPECT_EQ(tie_break_hash("seance-1", "ens-001", 2), 0xa5b672723a2e4160ULL);
}

}  // namespace
}  // namespace vorne::surveillance
