/*
 * Checks the figures reported for a generation run. The placement score, the sub-score and the
 * penalty total are tested by themselves, and set_report_figures is tested for combining them in a
 * GenerationResult.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "model/model.hpp"

namespace vorne::model {
namespace {

// The figures are compared as written, since the written digits are what must not move.
TEST(GenerationScore, PlacementScoreHasTheDigitsOfDivisionThenProduct) {
  // The order of operations shows in the last digits: 2 / 3 * 100 gives 66.66666666666666, while
  // 200 / 3 would give 66.66666666666667. With nothing to place the score is 0.0, where a plain 0
  // / 0 would give NaN.
  const struct {
    const char* name;
    std::size_t placed;
    std::size_t to_place;
    const char* written;
  } kCases[] = {
      {"two of three", 2, 3, "66.66666666666666"},
      {"one of three", 1, 3, "33.33333333333333"},
      {"every block", 7, 7, "100.0"},
      {"nothing to place", 0, 0, "0.0"},
      {"one of seven", 1, 7, "14.285714285714285"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_compact_json(placement_score(c.placed, c.to_place)), c.written);
  }
}

TEST(GenerationScore, SubScoreLosesAboutFivePerUnitDownToZero) {
  // At five per unit a counter of 20 reaches zero, and 25 stays there instead of going to -25. The
  // tail in 55.00000000000001 for 9 is binary rounding and belongs to the expected result.
  const struct {
    std::uint32_t counter;
    const char* written;
  } kCases[] = {
      {0, "100.0"},
      {1, "95.0"},
      {9, "55.00000000000001"},
      {11, "44.99999999999999"},
      {19, "5.000000000000004"},
      {20, "0.0"},
      {25, "0.0"},
      {std::numeric_limits<std::uint32_t>::max(), "0.0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.counter);
    EXPECT_EQ(to_compact_json(sub_score(c.counter)), c.written);
  }
}

TEST(GenerationScore, FillsTheFiguresOfAFinishedRun) {
  GenerationResult result;
  result.placements.resize(2);
  // Two placements out of 3 give the score, and 0 + 9 + 11 + 25 gives the 45 soft violations. Each
  // counter also yields one sub-score, in the order given.
  set_report_figures(result, 3, PenaltyCounters{0, 9, 11, 25}, false);
  EXPECT_EQ(to_compact_json(result.score), "66.66666666666666");
  EXPECT_EQ(result.soft_violations, 45u);
  EXPECT_FALSE(result.cancelled);
  ASSERT_TRUE(result.quality_breakdown.has_value());
  EXPECT_EQ(to_compact_json(*result.quality_breakdown),
            R"({"teachers":100.0,"classes":55.00000000000001,"gaps":44.99999999999999,)"
            R"("preferences":0.0})");
}

TEST(GenerationScore, CancelledRunHasNoBreakdown) {
  GenerationResult result;
  // Filled beforehand to show that a cancelled run clears a breakdown left in the result.
  result.quality_breakdown = QualityBreakdown{};
  set_report_figures(result, 4, PenaltyCounters{}, true);
  EXPECT_TRUE(result.cancelled);
  EXPECT_FALSE(result.quality_breakdown.has_value());
  EXPECT_EQ(result.score, 0.0);
}

TEST(GenerationScore, PenaltyTotalStopsAtTheLargest32BitValue) {
  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  // This sum reaches the limit exactly: 4294967292 + 1 + 1 + 1 is 4294967295.
  EXPECT_EQ(soft_violation_total({kMax - 3, 1, 1, 1}), kMax);
  EXPECT_EQ(soft_violation_total({kMax, kMax, 0, 1}), kMax);
}

}  // namespace
}  // namespace vorne::model
