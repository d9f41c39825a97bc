/*
 * Turns the text of a clock time into minutes after midnight: it trims the text, lowers its ASCII
 * capitals, cuts it at one separator and parses both sides as numbers. Text that fails any step
 * yields the default ClockTime, whose ok is false.
 */
#include "precheck/clock_time.hpp"

#include <charconv>
#include <optional>
#include <string>

namespace vorne::precheck {
namespace {

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A decimal 32-bit number with an optional leading "+", and nothing else.
std::optional<std::uint32_t> parse_part(std::string_view text) {
  // std::from_chars refuses a plus sign, so one is removed first; a second plus or a minus still
  // fails.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ClockTime parse_clock_time(std::string_view text) {
  while (!text.empty() && is_white_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_white_space(text.back())) text.remove_suffix(1);
  std::string compact;
  for (const char c : text) {
    if (c == ' ') continue;
    compact += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  std::size_t separator = compact.find('h');
  // A colon is tried only when there is no "h", so "8:30h" is cut at the "h" and fails on "8:30".
  if (separator == std::string::npos) separator = compact.find(':');
  if (separator == std::string::npos) return {};
  const std::string_view whole(compact);
  const auto hours = parse_part(whole.substr(0, separator));
  const std::string_view minutes_text = whole.substr(separator + 1);
  // Nothing after the separator means zero minutes: "8h" gives 480.
  const auto minutes =
      minutes_text.empty() ? std::optional<std::uint32_t>(0) : parse_part(minutes_text);
  if (!hours || !minutes || *hours >= 24 || *minutes >= 60) return {};
  return {true, *hours * 60 + *minutes};
}

}  // namespace vorne::precheck
