/*
 * Checks how expand_occurrences cuts activities into sessions that point back to their activity
 * and block by position. Expected rows give lock, option group, activity index, block index,
 * duration and relation.
 */
#include "scheduler/model/occurrence.hpp"

#include <gtest/gtest.h>

#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::BlockRelation;

TEST(ExpandOccurrences, CutsActivitiesIntoBlocksInOrder) {
  auto maths = lesson("maths", {"t"}, {"c"},
                      {block(2, BlockRelation::AdjacentSameDay, model::TimeSlot{1, 2}),
                       block(0, BlockRelation::AdjacentSameDay), block(1, BlockRelation::Free)});
  maths.option_group_id = "og";
  const auto empty = lesson("vide", {"t"}, {"c"}, {});
  const auto occurrences = expand_occurrences({maths, empty});
  const std::vector<Occurrence> expected{
      {model::TimeSlot{1, 2}, "og", 0, 0, 2, BlockRelation::Free},    // block 0 is always Free
      {std::nullopt, "og", 0, 1, 1, BlockRelation::AdjacentSameDay},  // duration 0 reads as 1
      {std::nullopt, "og", 0, 2, 1, BlockRelation::Free},
      {std::nullopt, std::nullopt, 1, 0, 1, BlockRelation::Free},  // no block: one session
  };
  EXPECT_EQ(occurrences, expected);
  EXPECT_TRUE(expand_occurrences({}).empty());
}

// Expansion receives the activities without a grid, so it cannot judge a lock. Day 9, period 40
// passes through, and it is place_locked_and_groups that leaves a lock outside the grid unplaced.
TEST(ExpandOccurrences, CopiesLockOutsideTheGridUnchanged) {
  const auto far =
      lesson("a", {"t"}, {"c"}, {block(1, BlockRelation::Free, model::TimeSlot{9, 40})});
  EXPECT_EQ(expand_occurrences({far}).front().lock, (model::TimeSlot{9, 40}));
}

}  // namespace
}  // namespace vorne::scheduler::testing
