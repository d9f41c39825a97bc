/*
 * Measures one day by walking it period by period or interval by interval. Intervals are
 * half-open, first period to the period after the last, and may arrive in any order because the
 * run and gap measures sort a copy.
 */
#include "reference_day_measures.hpp"

#include <algorithm>

namespace vorne::scheduler::testing {

std::uint32_t ref_count_holes(const std::vector<std::uint64_t>& periods,
                              const std::set<std::uint64_t>& breaks) {
  if (periods.empty()) return 0;
  const auto [first, last] = std::minmax_element(periods.begin(), periods.end());
  // The set absorbs duplicate periods. With periods 0 and 3 and a break at 1, only period 2 counts
  // as a hole.
  const std::set<std::uint64_t> listed(periods.begin(), periods.end());
  std::uint32_t holes = 0;
  for (std::uint64_t p = *first; p <= *last; ++p) {
    if (!listed.contains(p) && !breaks.contains(p)) ++holes;
  }
  return holes;
}

namespace {

std::vector<RefInterval> by_start(std::vector<RefInterval> intervals) {
  std::stable_sort(intervals.begin(), intervals.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return intervals;
}

}  // namespace

std::uint32_t ref_longest_run(const std::vector<RefInterval>& intervals) {
  if (intervals.empty()) return 0;
  const auto sorted = by_start(intervals);
  std::uint32_t best = 0;
  auto run = sorted.front();
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    // Touching intervals join as overlapping ones do: 0-2 and 2-3 make one run of 3.
    if (sorted[i].first <= run.second) {
      run.second = std::max(run.second, sorted[i].second);
    } else {
      best = std::max<std::uint32_t>(best, run.second - run.first);
      run = sorted[i];
    }
  }
  return std::max<std::uint32_t>(best, run.second - run.first);
}

std::uint32_t ref_short_gaps(const std::vector<RefInterval>& intervals,
                             const std::set<std::uint64_t>& breaks, std::uint32_t min_gaps) {
  if (intervals.size() < 2) return 0;
  const auto sorted = by_start(intervals);
  std::uint32_t total = 0;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const auto& e = sorted[i - 1];
    const auto& l = sorted[i];
    std::uint64_t gap = 0;
    // Break periods don't count towards a gap. With min_gaps 2, lessons 0-1 and 2-3 fall short by
    // 1, or by 2 if period 1 is a break.
    if (!breaks.empty()) {
      for (std::uint64_t p = e.second; p < l.first; ++p) gap += !breaks.contains(p);
    } else {
      gap = l.first < e.second ? 0 : l.first - e.second;
    }
    if (gap < min_gaps) total += min_gaps - static_cast<std::uint32_t>(gap);
  }
  return total;
}

}  // namespace vorne::scheduler::testing
