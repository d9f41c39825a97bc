/*
 * Checks the hole, run and gap measures of a teaching day against tables of small days that can be
 * counted by hand. The run and gap cases go through both an interval form and a bit-mask form,
 * which must give the same number, while the two hole forms have separate tests. In a mask, bit p
 * stands for period p.
 */
#include "scheduler/model/day_measures.hpp"

#include <gtest/gtest.h>

namespace vorne::scheduler {
namespace {

// Repeated periods collapse into one bit. A period must be below 64, as a wider shift is
// undefined.
DayMask mask_of(std::initializer_list<std::uint64_t> periods) {
  DayMask mask = 0;
  for (auto period : periods) mask |= DayMask{1} << period;
  return mask;
}

TEST(DayMeasures, CountsHoles) {
  // Holes are the free periods between the first and last taught one, less the breaks: 1 and 4
  // with a break at 2 leave only period 3. In the last case 2^40 - 1 free periods exceed 32 bits,
  // and the result stays at its maximum.
  const struct {
    const char* name;
    std::vector<std::uint64_t> periods;
    std::vector<std::uint64_t> breaks;
    std::uint32_t holes;
  } kCases[] = {
      {"empty day", {}, {}, 0},
      {"one period", {3}, {}, 0},
      {"periods 1 and 4", {1, 4}, {}, 2},
      {"a break inside the span is no hole", {1, 4}, {2}, 1},
      {"unsorted and repeated", {4, 1, 4}, {}, 2},
      {"a full morning", {0, 1, 2, 3}, {}, 0},
      {"a taught period that is also a break", {1, 2, 4}, {2}, 1},
      {"periods far apart do not loop", {0, 1ull << 40}, {}, 0xFFFFFFFFu},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(count_holes(c.periods, c.breaks), c.holes);
  }
}

TEST(DayMeasures, MeasuresLongestRun) {
  const struct {
    const char* name;
    std::vector<DayInterval> intervals;
    std::uint32_t run;
  } kCases[] = {
      {"nothing", {}, 0},
      {"touching intervals join", {{0, 2}, {2, 3}}, 3},
      {"a free period splits", {{0, 2}, {3, 5}}, 2},
      {"containment merges in any order", {{1, 3}, {0, 5}}, 5},
      {"one interval", {{2, 4}}, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(longest_run(c.intervals), c.run);
    DayMask covered = 0;
    for (const auto& i : c.intervals) {
      for (auto p = i.start; p < i.end; ++p) covered |= DayMask{1} << p;
    }
    EXPECT_EQ(longest_run_in_mask(covered), c.run);
  }
  // A full word has no clear bit to end the run, and must still count 64.
  EXPECT_EQ(longest_run_in_mask(~DayMask{0}), 64u);
}

TEST(DayMeasures, CountsShortGaps) {
  // The result adds up the free periods missing between neighbours: three lessons back to back
  // with a minimum of 1 lack one twice, so 2. In the last case periods 1, 2 and 4 are free, one
  // short of 4.
  const struct {
    const char* name;
    std::vector<DayInterval> intervals;
    std::vector<std::uint64_t> breaks;
    std::uint32_t min_gaps;
    std::uint32_t shortfall;
  } kCases[] = {
      {"back to back", {{0, 1}, {1, 2}}, {}, 1, 1},
      {"two free periods", {{0, 1}, {3, 4}}, {}, 1, 0},
      {"a break is no free period", {{0, 1}, {2, 3}}, {1}, 1, 1},
      {"three back to back", {{0, 1}, {1, 2}, {2, 3}}, {}, 1, 2},
      {"one free period missing", {{0, 1}, {3, 4}}, {}, 3, 1},
      {"no minimum", {{0, 1}, {1, 2}}, {}, 0, 0},
      {"a single lesson", {{0, 1}}, {}, 5, 0},
      {"overlapping neighbours have no gap", {{0, 4}, {1, 2}}, {}, 2, 2},
      {"unsorted input", {{5, 6}, {0, 1}}, {3}, 4, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(count_short_gaps(c.intervals, c.breaks, c.min_gaps), c.shortfall);
    DayMask breaks = 0;
    for (auto b : c.breaks) breaks |= DayMask{1} << b;
    EXPECT_EQ(count_short_gaps_in_day(c.intervals, breaks, c.min_gaps), c.shortfall);
  }
}

TEST(DayMeasures, HolesInMaskIgnoreIdleEdges) {
  EXPECT_EQ(count_holes_in_mask(mask_of({2, 6}), mask_of({4})), 2u);
  EXPECT_EQ(count_holes_in_mask(mask_of({0, 63}), 0), 62u);
  EXPECT_EQ(count_holes_in_mask(0, mask_of({1})), 0u);
}

}  // namespace
}  // namespace vorne::scheduler
