#pragma once

// The shape of one teacher's or one student set's day: idle periods between lessons, the longest
// stretch of back-to-back lessons and the shortfall of spacing between lessons. The feasibility
// test and the penalty scoring measure a day the same way through these functions.
//
// The list forms take periods and half-open intervals in any order; the mask forms take a day as a
// word whose bit p is period p, which is how the model keeps days.

#include <bit>
#include <cstdint>
#include <span>

namespace vorne::scheduler {

using DayMask = std::uint64_t;

// The periods set in a day word. The x86-64 baseline has no instruction for it, so the standard
// library would call out of line for every count; these few operations stay inline.
inline int count_periods(DayMask day) {
#if defined(__POPCNT__) || !defined(__x86_64__)
  return std::popcount(day);
#else
  day = day - ((day >> 1) & 0x5555555555555555ULL);
  day = (day & 0x3333333333333333ULL) + ((day >> 2) & 0x3333333333333333ULL);
  day = (day + (day >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
  return static_cast<int>((day * 0x0101010101010101ULL) >> 56);
#endif
}

struct DayInterval {
  std::uint64_t start = 0;
  std::uint64_t end = 0;  // one past the last period
  friend bool operator==(const DayInterval&, const DayInterval&) = default;
};

// Idle, non-break periods strictly inside the span of the listed periods (repeats count once).
std::uint32_t count_holes(std::span<const std::uint64_t> periods,
                          std::span<const std::uint64_t> breaks);
// Length of the longest run of touching or overlapping intervals.
std::uint32_t longest_run(std::span<const DayInterval> intervals);
// Sum over neighbouring lessons of the free non-break periods missing to reach `min_gaps`.
std::uint32_t count_short_gaps(std::span<const DayInterval> intervals,
                               std::span<const std::uint64_t> breaks, std::uint32_t min_gaps);

std::uint32_t count_holes_in_mask(DayMask covered, DayMask breaks);
std::uint32_t longest_run_in_mask(DayMask covered);
// As count_short_gaps, for at most 64 intervals inside a 64-period day.
std::uint32_t count_short_gaps_in_day(std::span<const DayInterval> intervals, DayMask breaks,
                                      std::uint32_t min_gaps);

}  // namespace vorne::scheduler
