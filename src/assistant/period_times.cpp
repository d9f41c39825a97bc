/*
 * Finds clock times inside free-form period labels and writes minutes since midnight back as short
 * clock text. Reading is a single forward scan that drops numbers with no hour mark behind them
 * and stops at the second time found. The two functions share only the unit, minutes, so the start
 * of one label and the end of another can be combined into one range.
 */
#include "assistant/period_times.hpp"


namespace vorne::assistant {
namespace {

// Plain comparisons keep this independent of the locale and valid for the bytes of accented
// letters, which may be negative as char.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<TimeRange> read_period_times(std::string_view label) {
  // Holds the start, then the end; "found" is both the count so far and the next place to write.
  std::uint32_t times[2] = {};
  std::size_t found = 0;
  std::size_t at = 0;
  while (found < 2) {
    while (at < label.size() && !is_digit(label[at])) ++at;
    if (at == label.size()) break;
    std::uint32_t hours = static_cast<std::uint32_t>(label[at++] - '0');
    // At most two digits make the hours; the bounds test must come before the byte is read, as the
    // label may end here.
    if (at < label.size() && is_digit(label[at])) hours = hours * 10 + (label[at++] - '0');
    const std::size_t after_hours = at;
    while (at < label.size() && label[at] == ' ') ++at;
    if (at == label.size()) break;  // hours with nothing after them: no time, and no more
    const char mark = label[at];
    // A number without a mark is not a time. In "P1 8 h-9 h" the 1 is followed by a blank and then
    // 8, so it is dropped and the scan goes on to read 8 h and 9 h, giving 480 and 540.
    if (mark != 'h' && mark != 'H' && mark != ':') {
      at = after_hours;
      continue;
    }
    ++at;
    std::uint32_t minutes = 0;
    // No digit is required after the mark, so "8h" has 0 minutes, while "8h5" gives 485. A third
    // digit is left for the next search.
    for (int digit = 0; digit < 2 && at < label.size() && is_digit(label[at]); ++digit) {
      minutes = minutes * 10 + (label[at++] - '0');
    }
    times[found++] = hours * 60 + minutes;
  }
  // One time alone is no range: "8h" gives no value.
  if (found < 2) return std::nullopt;
  return TimeRange{times[0], times[1]};
}

// The hours do not wrap at 24: 1505 minutes give "25h05".
std::string clock_text(std::uint32_t minutes) {
  std::string text = std::to_string(minutes / 60) + "h";
  const std::uint32_t rest = minutes % 60;
  if (rest == 0) return text;
  // The padding keeps 5 minutes ("8h05") distinct from 50 ("8h50").
  if (rest < 10) text += '0';
  return text + std::to_string(rest);
}

}  // namespace vorne::assistant
