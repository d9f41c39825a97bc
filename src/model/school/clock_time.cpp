/*
 * Turns clock times and period labels into minutes since midnight and uses them to find breaks
 * between consecutive periods. parse_period_span cuts a label at its dash and has parse_clock_time
 * read both halves; gap_after_period compares two neighbouring labels, and block_spans_gap repeats
 * that inside a block. Unreadable text raises no error: it ends up as "no gap".
 */
#include "model/school/clock_time.hpp"

#include <charconv>
#include <optional>
#include <string>

namespace vorne::model {
namespace {

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A decimal 32-bit number with an optional leading "+", and nothing else.
std::optional<std::uint32_t> parse_part(std::string_view text) {
  // std::from_chars refuses a leading "+", hence this step; only one is dropped, so "++8" still
  // fails.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The error covers empty text and overflow, the end test covers leftovers such as "30x".
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ClockTime parse_clock_time(std::string_view text) {
  while (!text.empty() && is_white_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_white_space(text.back())) text.remove_suffix(1);
  std::string compact;
  // Inner spaces go and capitals are lowered, so "8 H 30" becomes "8h30".
  for (const char c : text) {
    if (c == ' ') continue;
    compact += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // An "h" wins over a colon: "8:30h" splits at the "h" and fails on the hours "8:30".
  std::size_t separator = compact.find('h');
  if (separator == std::string::npos) separator = compact.find(':');
  if (separator == std::string::npos) return {};
  const std::string_view whole(compact);
  const auto hours = parse_part(whole.substr(0, separator));
  const std::string_view minutes_text = whole.substr(separator + 1);
  // Minutes may be left out, hours may not: "8h" gives 480, "h30" fails.
  const auto minutes =
      minutes_text.empty() ? std::optional<std::uint32_t>(0) : parse_part(minutes_text);
  if (!hours || !minutes || *hours >= 24 || *minutes >= 60) return {};
  return {true, *hours * 60 + *minutes};
}

std::optional<ClockSpan> parse_period_span(std::string_view label) {
  static constexpr std::string_view kEnDash = "\u2013";
  std::size_t dash = label.find('-');
  std::size_t width = 1;
  // npos is the largest value, so this also holds when there is no hyphen; the earlier dash wins.
  if (const std::size_t en = label.find(kEnDash); en < dash) {
    dash = en;
    width = kEnDash.size();
  }
  if (dash == std::string_view::npos) return std::nullopt;
  const ClockTime start = parse_clock_time(label.substr(0, dash));
  const ClockTime end = parse_clock_time(label.substr(dash + width));
  if (!start.ok || !end.ok) return std::nullopt;
  return ClockSpan{start.minutes, end.minutes};
}

bool gap_after_period(const TimeGrid& grid, std::uint64_t period) {
  if (period + 1 >= grid.periods.size()) return false;
  const auto here = parse_period_span(grid.periods[period].label);
  const auto next = parse_period_span(grid.periods[period + 1].label);
  // Testing the order first keeps the difference from going below zero when periods overlap.
  return here && next && next->start >= here->end && next->start - here->end >= kGapMinutes;
}

bool block_spans_gap(const TimeGrid& grid, std::uint64_t period, std::uint64_t length) {
  const std::uint64_t periods = grid.periods.size();
  // Only boundaries inside the block count: period 2 with length 3 checks after 2 and 3, not after
  // 4. Lengths 0 and 1 have none.
  for (std::uint64_t covered = period; covered + 1 < periods && covered + 1 < period + length;
       ++covered) {
    if (gap_after_period(grid, covered)) return true;
  }
  return false;
}

}  // namespace vorne::model
