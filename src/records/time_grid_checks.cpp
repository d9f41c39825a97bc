/*
 * Turns period labels into minute spans and looks for the first period that ends too early or
 * collides with an earlier one. The labels are parsed once into a list parallel to the grid's
 * periods, then each span is compared with those before it. The grid is only read, and a fault
 * comes back as a French message quoting the labels.
 */
#include "records/time_grid_checks.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace vorne::records {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One or two digits of hours, "h", and optionally exactly two digits of minutes, read from `at`.
std::optional<unsigned> read_time(std::string_view text, std::size_t& at) {
  unsigned hours = 0;
  std::size_t digits = 0;
  // Reading up to a third digit lets "123h" be refused below, and keeps a long run of digits from
  // overflowing `hours`.
  while (at < text.size() && is_digit(text[at]) && digits < 3) {
    hours = hours * 10 + static_cast<unsigned>(text[at] - '0');
    ++at;
    ++digits;
  }
  if (digits == 0 || digits > 2 || at >= text.size() || text[at] != 'h') return std::nullopt;
  ++at;
  unsigned minutes = 0;
  if (at < text.size() && is_digit(text[at])) {
    // A lone minute digit, as in "8h5", makes the whole time unreadable.
    if (at + 1 >= text.size() || !is_digit(text[at + 1])) return std::nullopt;
    minutes = static_cast<unsigned>(text[at] - '0') * 10 + static_cast<unsigned>(text[at + 1] - '0');
    at += 2;
  }
  // "8h30" gives 8 * 60 + 30 = 510.
  return hours * 60 + minutes;
}

std::string quoted(std::string_view label) { return "« " + std::string(label) + " »"; }

// "« a »", "« a » et « b »", "« a », « b » et « c »".
std::string quoted_list(const std::vector<std::string_view>& labels) {
  std::string text;
  for (std::size_t index = 0; index < labels.size(); ++index) {
    if (index > 0) text += index + 1 == labels.size() ? " et " : ", ";
    text += quoted(labels[index]);
  }
  return text;
}

}  // namespace

std::optional<ClockSpan> clock_span_of(std::string_view label) {
  std::size_t at = 0;
  const std::optional<unsigned> start = read_time(label, at);
  if (!start || at >= label.size() || label[at] != '-') return std::nullopt;
  ++at;
  const std::optional<unsigned> end = read_time(label, at);
  if (!end) return std::nullopt;
  const std::string_view rest = label.substr(at);
  // After "13h-15h (Pause)" the rest is " (Pause)", which is accepted. Any other tail, such as
  // "x", means the label has no times at all.
  const bool named = rest.size() >= 3 && rest.starts_with(" (") && rest.ends_with(")");
  if (!rest.empty() && !named) return std::nullopt;
  return ClockSpan{*start, *end};
}

Status check_time_grid(const model::TimeGrid& grid) {
  std::vector<std::optional<ClockSpan>> spans;
  spans.reserve(grid.periods.size());
  // Labels without times keep an empty entry, so an index means the same period in both lists.
  for (const model::Period& period : grid.periods) spans.push_back(clock_span_of(period.label));
  for (std::size_t index = 0; index < spans.size(); ++index) {
    if (!spans[index]) continue;
    const ClockSpan own = *spans[index];
    const std::string& label = grid.periods[index].label;
    // Equal times are refused too, and so is a span past midnight: "22h-1h" reads as 1320 to 60.
    if (own.end <= own.start) {
      return Error{"Le créneau " + quoted(label) +
                   " ne finit pas après son début : l'heure « à » doit suivre l'heure « De »."};
    }
    std::vector<std::string_view> overlapped;
    for (std::size_t earlier = 0; earlier < index; ++earlier) {
      const std::optional<ClockSpan>& other = spans[earlier];
      // Ends are exclusive: 8h-9h and 9h-10h meet at 540 and pass, while 8h-9h30 and 9h-10h
      // collide, since 480 < 600 and 540 < 570.
      if (other && other->start < own.end && own.start < other->end) {
        overlapped.push_back(grid.periods[earlier].label);
      }
    }
    if (!overlapped.empty()) {
      return Error{"Le créneau " + quoted(label) + " chevauche " + quoted_list(overlapped) + "."};
    }
  }
  return {};
}

}  // namespace vorne::records
