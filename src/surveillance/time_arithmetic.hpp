#pragma once

// Invigilation is planned in whole minutes after midnight and in weekday numbers (0 = Monday …
// 6 = Sunday). These readers turn the project's texts into those numbers. None of them fails: a
// text that cannot be read gives no value (or 0 where said) and the caller skips the test that
// needed it. Minute sums are made in 64 bits and saturate at the largest 32-bit count, so an end
// never falls before its start, however large a duration or a start time is written.

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/surveillance/surveillance_exams.hpp"

namespace vorne::surveillance {

using Minutes = std::uint32_t;
inline constexpr Minutes kMaxMinutes = 4294967295u;

// [start, end) in minutes after midnight.
struct MinuteSpan {
  Minutes start = 0;
  Minutes end = 0;
  friend bool operator==(const MinuteSpan&, const MinuteSpan&) = default;
};

// Spans that only touch do not overlap.
constexpr bool overlaps(MinuteSpan a, MinuteSpan b) { return a.start < b.end && b.start < a.end; }

// a + b, held at kMaxMinutes when it does not fit.
constexpr Minutes add_minutes(Minutes a, std::uint64_t b) {
  const std::uint64_t sum = std::uint64_t{a} + (b > kMaxMinutes ? kMaxMinutes : b);
  return sum > kMaxMinutes ? kMaxMinutes : static_cast<Minutes>(sum);
}

// The one conversion from decimal hours: negative and not-a-number count 0, hours × 60 is
// rounded (halves away from zero) in single precision and held at kMaxMinutes. 1.5 gives 90.
Minutes hours_to_minutes(float hours);

// A session's span: `start_time` split at its first colon into hours and minutes (each an
// optional plus sign and digits; anything else reads 0), plus its rounded duration.
// "08:30" starts at 510; "8h30" is not read and starts at 0.
MinuteSpan session_minutes(const model::SurveillanceSession& session);

// The weekday of a year-month-day text by Zeller's congruence, without a range check (a 31st
// of February counts on into March); no value for another shape or arithmetic that overflows.
std::optional<std::uint32_t> weekday_of_date(std::string_view date);

// A clock time written as hours, then "h" or ":", then optional minutes ("8h", "8h30", "08:05");
// white space around it is ignored and text after the minutes too. No value without the
// separator, or when the time does not fit in 32 bits of minutes.
std::optional<Minutes> parse_label_time(std::string_view text);

// A period label "8h-9h" or "8h30–9h30" (hyphen or en dash) as its span; no value when either
// time is unreadable or the span is empty or reversed.
std::optional<MinuteSpan> parse_period_label(std::string_view label);

}  // namespace vorne::surveillance
