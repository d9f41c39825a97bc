#pragma once

// Clock times written in period labels: "8h", "8 h", "08h00", "8h30", "08:30", "8:5"; the span
// of a label "8h-9h"; and where the grid's clock stops between two periods that follow each
// other, which a session never spans (a lunch written as no period at all, for instance).

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/school/time_grid.hpp"

namespace vorne::model {

struct ClockTime {
  bool ok = false;
  std::uint32_t minutes = 0;  // after midnight; meaningful only when ok
  friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// Blanks are ignored and "H" reads as "h". Hours and minutes are plain decimal numbers (a leading
// "+" allowed); the hours must be below 24 and the minutes below 60.
ClockTime parse_clock_time(std::string_view text);

// Minutes after midnight, as written; the end may come before the start (a mistyped label).
struct ClockSpan {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  friend bool operator==(const ClockSpan&, const ClockSpan&) = default;
};

// A label's two clock times around its first hyphen (or en dash): "8h-9h", "10h30 – 11h30". No
// value when either side cannot be read.
std::optional<ClockSpan> parse_period_span(std::string_view label);

// Time between two periods shorter than this is the walk from one room to the next, not a gap:
// the same threshold under which a period itself counts as a break.
inline constexpr std::uint32_t kGapMinutes = 30;

// Whether the clock stops between `period` and the period after it: both labels are read and
// the next one starts kGapMinutes or more after this one ends. A label that cannot be read knows
// no gap, and neither does the last period.
bool gap_after_period(const TimeGrid& grid, std::uint64_t period);

// Whether a session covering `length` periods from `period` spans such a gap. Periods past the
// grid's end are not looked at: whoever asks checks the end first.
bool block_spans_gap(const TimeGrid& grid, std::uint64_t period, std::uint64_t length);

}  // namespace vorne::model
