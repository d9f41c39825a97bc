/*
 * Converts hours, clock texts, dates and period labels into whole minutes, minute spans and
 * weekdays. Session start times are read leniently, with an unreadable part counting as 0, while
 * dates and labels give no value when they cannot be read. The number readers accept only complete
 * decimals that fit their type. Weekdays run from 0 for Monday to 6 for Sunday.
 */
#include "surveillance/time_arithmetic.hpp"

#include <cmath>
#include <limits>

#include "platform/encoding.hpp"

namespace vorne::surveillance {
namespace {

// The largest single-precision value below 2 to the 32nd: products above it do not fit.
constexpr float kLargestFittingProduct = 4294967040.0f;

// An unsigned 32-bit decimal: an optional plus sign, then at least one digit and nothing else.
std::optional<std::uint32_t> read_u32(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so `value` is below 2 to the 32nd before the next multiplication
    // and the 64-bit arithmetic cannot wrap, however long the text.
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// A signed 64-bit decimal: an optional sign, then at least one digit and nothing else.
std::optional<std::int64_t> read_i64(std::string_view text) {
  bool negative = false;
  if (text.starts_with('+') || text.starts_with('-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  constexpr std::uint64_t kLargestMagnitude = std::uint64_t{1} << 63;  // of a negative value
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so the magnitude stops at 2 to the 63rd, 9223372036854775808.
    // After 922337203685477580 a final 8 passes and a final 9 is refused.
    if (magnitude > (kLargestMagnitude - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  if (!negative) {
    if (magnitude > kLargestMagnitude - 1) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
  }
  // The smallest value has no positive counterpart in 64 bits, so it is returned directly instead
  // of being negated.
  return magnitude == kLargestMagnitude ? std::numeric_limits<std::int64_t>::min()
                                        : -static_cast<std::int64_t>(magnitude);
}

// The longest run of ASCII digits at the front of `text`.
std::string_view leading_digits(std::string_view text) {
  std::size_t length = 0;
  while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
  return text.substr(0, length);
}

// Only leading white space needs skipping: whatever follows the minutes is ignored anyway.
std::string_view skip_leading_white_space(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto [code, length] = platform::decode_code_point(text, at);
    if (!platform::is_unicode_white_space(code)) break;
    at += length;
  }
  return text.substr(at);
}

// Zeller's congruence, with every step that could overflow checked. For 2024-01-01 the month
// becomes 13 and the year 2023, so s = 1 + 36 + 2023 + 505 - 20 + 5 = 2550, h is 2 and the result
// is 0, Monday. Month and day are not range-checked: 30 February 2024 gets the weekday of 1 March.
std::optional<std::int64_t> zeller_weekday(std::int64_t year, std::int64_t month,
                                           std::int64_t day) {
  // The formula counts January and February as months 13 and 14 of the year before, which puts the
  // leap day at the end of its year.
  if (month < 3) {
    month += 12;  // month is at most 2 here, so this never overflows
    if (__builtin_sub_overflow(year, 1, &year)) return std::nullopt;
  }
  std::int64_t s = 0;
  std::int64_t month_term = 0;
  if (__builtin_add_overflow(month, 1, &month_term) ||
      __builtin_mul_overflow(month_term, 13, &month_term)) {
    return std::nullopt;
  }
  if (__builtin_add_overflow(day, month_term / 5, &s) || __builtin_add_overflow(s, year, &s) ||
      __builtin_add_overflow(s, year / 4, &s) || __builtin_sub_overflow(s, year / 100, &s) ||
      __builtin_add_overflow(s, year / 400, &s)) {
    return std::nullopt;
  }
  std::int64_t h = s % 7;  // 0 is Saturday
  // The remainder takes the sign of `s`, which a negative day can make negative.
  if (h < 0) h += 7;
  // Moves the start of the week from Saturday to Monday: Saturday 0 becomes 5, Sunday 1 becomes 6
  // and Monday 2 becomes 0.
  return (h + 5) % 7;
}

}  // namespace

Minutes hours_to_minutes(float hours) {
  // The negated test sends NaN to 0 along with zero and negative hours.
  if (!(hours > 0.0f)) return 0;
  const float product = std::round(hours * 60.0f);
  // Converting a float that does not fit the integer type is undefined, so the limit is tested
  // first; infinity ends here too.
  if (product > kLargestFittingProduct) return kMaxMinutes;
  return static_cast<Minutes>(product);
}

// "08:30" with 1.5 hours gives 510 to 600. Without a colon the whole text is the hour, so "8"
// starts at 480. A part that is not a plain number counts as 0.
MinuteSpan session_minutes(const model::SurveillanceSession& session) {
  const std::string_view text = session.start_time;
  const std::size_t colon = text.find(':');
  const std::uint64_t hours = read_u32(text.substr(0, colon)).value_or(0);
  const std::uint64_t minutes =
      colon == std::string_view::npos ? 0 : read_u32(text.substr(colon + 1)).value_or(0);
  // Hours and minutes are 64-bit here, so the product cannot wrap before add_minutes takes it.
  const Minutes start = add_minutes(0, hours * 60 + minutes);
  return {start, add_minutes(start, hours_to_minutes(session.duration_hours))};
}

std::optional<std::uint32_t> weekday_of_date(std::string_view date) {
  const std::size_t first = date.find('-');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = date.find('-', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto year = read_i64(date.substr(0, first));
  // The parts are cut at the first two hyphens, so a leading hyphen leaves the year empty and the
  // date is refused. Anything after the day, such as a time, also makes it unreadable.
  const auto month = read_i64(date.substr(first + 1, second - first - 1));
  const auto day = read_i64(date.substr(second + 1));
  if (!year || !month || !day) return std::nullopt;
  const auto weekday = zeller_weekday(*year, *month, *day);
  if (!weekday) return std::nullopt;
  return static_cast<std::uint32_t>(*weekday);
}

// Reads "8h30" as 510 and "8h" as 480, ignoring whatever follows the minutes. The hour and its
// separator are required. Minutes are not capped at 59, so "8h75" is 555.
std::optional<Minutes> parse_label_time(std::string_view text) {
  text = skip_leading_white_space(text);
  const std::string_view hour_digits = leading_digits(text);
  if (hour_digits.empty()) return std::nullopt;
  const auto hours = read_u32(hour_digits);
  if (!hours) return std::nullopt;
  text.remove_prefix(hour_digits.size());
  if (text.empty() || (text.front() != 'h' && text.front() != ':')) return std::nullopt;
  text.remove_prefix(1);
  const std::uint64_t minutes = read_u32(leading_digits(text)).value_or(0);
  const std::uint64_t total = std::uint64_t{*hours} * 60 + minutes;
  if (total > kMaxMinutes) return std::nullopt;
  return static_cast<Minutes>(total);
}

std::optional<MinuteSpan> parse_period_label(std::string_view label) {
  constexpr std::string_view kEnDash = "\xE2\x80\x93";
  const std::size_t hyphen = label.find('-');
  const std::size_t dash = label.find(kEnDash);
  std::size_t cut = hyphen;
  std::size_t cut_length = 1;
  // A separator that is not found has position npos, the largest value, so this one comparison
  // picks whichever comes first, including when only one is present. The en dash takes three bytes
  // in UTF-8, and all three must be skipped.
  if (dash < hyphen) {
    cut = dash;
    cut_length = kEnDash.size();
  }
  if (cut == std::string_view::npos) return std::nullopt;
  const auto start = parse_label_time(label.substr(0, cut));
  const auto end = parse_label_time(label.substr(cut + cut_length));
  // The end must be later than the start, so "10h-10h" and "11h-10h" give no span.
  if (!start || !end || !(*start < *end)) return std::nullopt;
  return MinuteSpan{*start, *end};
}

}  // namespace vorne::surveillance
