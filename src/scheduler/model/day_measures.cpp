/*
 * Measures the holes, the longest run and the missing spacing of one day, from lists or from
 * 64-bit day words. The list forms sort private copies first and leave the caller's data alone,
 * then scan neighbours or subtract positions. The word forms get the same holes and runs from bit
 * operations. The spacing count for a day sorts its intervals on the stack and hands over to the
 * list form when there are too many.
 */
#include "scheduler/model/day_measures.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <limits>
#include <vector>

namespace vorne::scheduler {
namespace {

// Clamps a count too large for 32 bits to the maximum, where a plain cast could turn it into a
// small number.
std::uint32_t saturated(std::uint64_t count) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

// Breaks in [from, to), counted once each; `sorted_breaks` is sorted and without repeats.
std::uint64_t breaks_between(std::span<const std::uint64_t> sorted_breaks, std::uint64_t from,
                             std::uint64_t to) {
  // Overlapping lessons can put the end before the start; the difference below would then be
  // negative and wrap.
  if (to <= from) return 0;
  // Both ends use lower_bound, so a break at from counts and one at to does not: breaks 2, 5 and 8
  // in [2, 8) give 2.
  const auto first = std::lower_bound(sorted_breaks.begin(), sorted_breaks.end(), from);
  const auto last = std::lower_bound(sorted_breaks.begin(), sorted_breaks.end(), to);
  return static_cast<std::uint64_t>(last - first);
}

// A sorted copy of a list, made on the stack when the list is short (a day's periods or
// lessons): the quality phase measures the days of every person each of its moves touches, and
// an allocation there cost more than the measure. Equal elements keep their order.
template <class T>
class SortedCopy {
 public:
  template <class Less>
  SortedCopy(std::span<const T> values, Less less) {
    if (values.size() > kShort) {
      heap_.assign(values.begin(), values.end());
      std::stable_sort(heap_.begin(), heap_.end(), less);
      view_ = heap_;
      return;
    }
    std::size_t count = 0;
    for (const T& value : values) {  // insertion sort: stable, and quick on a few elements
      std::size_t at = count++;
      // Stops at an equal element, which is what keeps equal elements in their given order.
      for (; at > 0 && less(value, short_[at - 1]); --at) short_[at] = short_[at - 1];
      short_[at] = value;
    }
    view_ = std::span<T>(short_.data(), count);
  }
  // The view points into this object's own storage, so a copy would look into the original's.
  SortedCopy(const SortedCopy&) = delete;
  SortedCopy& operator=(const SortedCopy&) = delete;
  std::span<T> view() const { return view_; }

 private:
  static constexpr std::size_t kShort = 64;
  std::array<T, kShort> short_;
  std::vector<T> heap_;
  std::span<T> view_;
};

// The values sorted, each once.
class SortedUnique {
 public:
  explicit SortedUnique(std::span<const std::uint64_t> values)
      : copy_(values, std::less<std::uint64_t>()) {
    // Repeats are squeezed out inside the private copy: 3, 1, 3 becomes 1, 3. The result is valid
    // only while this object lives.
    const std::span<std::uint64_t> sorted = copy_.view();
    view_ = sorted.first(
        static_cast<std::size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin()));
  }
  std::span<const std::uint64_t> view() const { return view_; }

 private:
  SortedCopy<std::uint64_t> copy_;
  std::span<const std::uint64_t> view_;
};

bool starts_before(const DayInterval& a, const DayInterval& b) { return a.start < b.start; }

// Compares before subtracting, so a wide gap gives 0 instead of wrapping: a gap of 1 with a
// minimum of 3 gives 2.
std::uint32_t shortfall(std::uint64_t gap, std::uint32_t min_gaps) {
  return gap < min_gaps ? static_cast<std::uint32_t>(min_gaps - gap) : 0;
}

}  // namespace

std::uint32_t count_holes(std::span<const std::uint64_t> periods,
                          std::span<const std::uint64_t> breaks) {
  if (periods.empty()) return 0;
  const SortedUnique listed_copy(periods);
  const SortedUnique breaks_copy(breaks);
  const std::span<const std::uint64_t> listed = listed_copy.view();
  const std::span<const std::uint64_t> sorted_breaks = breaks_copy.view();
  const std::uint64_t first = listed.front();
  const std::uint64_t last = listed.back();
  // Arithmetic rather than a walk over the span: periods are unbounded numbers here.
  std::uint64_t idle = (last - first) - (listed.size() - 1);
  // For periods 1, 2 and 5 with a break at 3, the span leaves 3 and 4 unlisted, one of them a
  // break, so one hole remains.
  std::uint64_t idle_breaks = breaks_between(sorted_breaks, first, last);
  for (std::uint64_t period : listed) {
    // The last period is skipped because the half-open range above never counted it; taking it off
    // would remove a break too many.
    if (period != last && std::binary_search(sorted_breaks.begin(), sorted_breaks.end(), period)) {
      --idle_breaks;  // a listed period that is also a break is not idle
    }
  }
  return saturated(idle - idle_breaks);
}

std::uint32_t longest_run(std::span<const DayInterval> intervals) {
  if (intervals.empty()) return 0;
  const SortedCopy<DayInterval> copy(intervals, starts_before);
  const std::span<const DayInterval> sorted = copy.view();
  std::uint32_t longest = 0;
  DayInterval run = sorted.front();
  for (const DayInterval& next : sorted) {
    // Touching counts as joined: [0, 2), [2, 3) and [5, 6) give a longest run of 3.
    if (next.start <= run.end) {
      // A lesson inside an earlier one must not shorten the run.
      run.end = std::max(run.end, next.end);
    } else {
      longest = std::max(longest, static_cast<std::uint32_t>(run.end - run.start));
      run = next;
    }
  }
  // The final run has no later lesson to close it in the loop, so it is compared here.
  return std::max(longest, static_cast<std::uint32_t>(run.end - run.start));
}

std::uint32_t count_short_gaps(std::span<const DayInterval> intervals,
                               std::span<const std::uint64_t> breaks, std::uint32_t min_gaps) {
  if (intervals.size() < 2) return 0;
  const SortedCopy<DayInterval> copy(intervals, starts_before);
  const std::span<const DayInterval> sorted = copy.view();
  const SortedUnique breaks_copy(breaks);
  const std::span<const std::uint64_t> sorted_breaks = breaks_copy.view();
  std::uint32_t total = 0;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const DayInterval& earlier = sorted[i - 1];
    const DayInterval& later = sorted[i];
    // Overlapping lessons have no span between them and so miss the full minimum.
    const std::uint64_t span = later.start > earlier.end ? later.start - earlier.end : 0;
    // Breaks do not count as spacing: [0, 2) and [4, 5) with a break at 2 have a gap of 1, one
    // short of a minimum of 2.
    const std::uint64_t gap = span - breaks_between(sorted_breaks, earlier.end, later.start);
    total += shortfall(gap, min_gaps);
  }
  return total;
}

std::uint32_t count_holes_in_mask(DayMask covered, DayMask breaks) {
  // An empty word has no first or last bit, and the shifts below would be out of range.
  if (covered == 0) return 0;
  const int first = std::countr_zero(covered);
  const int last = 63 - std::countl_zero(covered);
  // Keeps bits first to last. Shifting a 64-bit word by 64 is undefined, so a last bit of 63 takes
  // the full word instead.
  const DayMask span =
      (last == 63 ? ~DayMask{0} : (DayMask{1} << (last + 1)) - 1) & ~((DayMask{1} << first) - 1);
  return static_cast<std::uint32_t>(count_periods(span & ~covered & ~breaks));
}

std::uint32_t longest_run_in_mask(DayMask covered) {
  std::uint32_t longest = 0;
  while (covered != 0) {
    // A bit survives only if the bit below it is set too: 0111 becomes 0110, then 0100, then 0,
    // which is three steps for a run of 3.
    covered &= covered << 1;  // each step shortens every run by one
    ++longest;
  }
  return longest;
}

std::uint32_t count_short_gaps_in_day(std::span<const DayInterval> intervals, DayMask breaks,
                                      std::uint32_t min_gaps) {
  if (intervals.size() < 2) return 0;
  // Holds 64 one-period lessons plus the block under test that the feasibility check adds.
  std::array<DayInterval, 65> sorted{};
  if (intervals.size() > sorted.size()) {  // only stacked locks get here; allocation is fine
    std::vector<std::uint64_t> break_list;
    for (std::uint64_t period = 0; period < 64; ++period) {
      if (breaks >> period & 1) break_list.push_back(period);
    }
    return count_short_gaps(intervals, break_list, min_gaps);
  }
  const std::size_t count = intervals.size();
  std::copy_n(intervals.begin(), count, sorted.begin());
  std::stable_sort(sorted.begin(), sorted.begin() + count,
                   [](const DayInterval& a, const DayInterval& b) { return a.start < b.start; });
  std::uint32_t total = 0;
  for (std::size_t i = 1; i < count; ++i) {
    const std::uint64_t from = sorted[i - 1].end;
    const std::uint64_t to = sorted[i].start;
    // Touching or overlapping lessons miss the full minimum. Past this point from is below to, so
    // for intervals inside the day the shift by from stays under 64.
    if (to <= from) {
      total += shortfall(0, min_gaps);
      continue;
    }
    // Sets the bits from the earlier end up to the later start: from 2 to 5 gives periods 2, 3 and
    // 4.
    const DayMask range =
        (to >= 64 ? ~DayMask{0} : (DayMask{1} << to) - 1) & ~((DayMask{1} << from) - 1);
    total += shortfall(static_cast<std::uint64_t>(count_periods(range & ~breaks)), min_gaps);
  }
  return total;
}

}  // namespace vorne::scheduler
