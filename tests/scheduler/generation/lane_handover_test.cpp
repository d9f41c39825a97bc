/*
 * Checks how many lanes take over the displaced week, by feeding a table of standings to one
 * function that returns the count. Sessions left out are compared first and debt second, so a week
 * with 1 out owing 5 still beats one with 2 out owing 0.
 */
#include "scheduler/generation/lane_handover.hpp"

#include <gtest/gtest.h>

namespace vorne::scheduler::testing {
namespace {

TEST(LaneHandover, TheDisplacedWeekGoesToEveryLaneWhenItLeadsAndToAllButTheLastWhenLevel) {
  struct Case {
    const char* name;
    DisplacedStanding displaced;
    SearchScore search_best;
    bool search_gained;
    std::size_t lanes;
    std::size_t taking;
  };
  // Level means as many sessions out without owing less: 1 out owing 4 counts as level with 1 out
  // owing 3, so two of the three lanes take it.
  const Case cases[] = {
      {"fewer out leads, even owing more", {1, 5, false}, {2, 0}, true, 3, 3},
      {"as few out and owing less leads", {2, 1, false}, {2, 3}, true, 2, 2},
      {"a complete week owing less leads", {0, 0, false}, {0, 2}, false, 2, 2},
      {"a leading week goes over even when handed before", {1, 0, true}, {2, 0}, false, 2, 2},
      {"level while the search is flat: all but the last lane", {1, 4, false}, {1, 3}, false, 3, 2},
      {"level with one lane, which keeps its own week", {1, 1, false}, {1, 1}, false, 1, 0},
      {"level while the search gained: none", {1, 1, false}, {1, 1}, true, 2, 0},
      {"level but the week handed last time: none", {1, 1, true}, {1, 1}, false, 2, 0},
      {"level and complete: the search works its debt alone", {0, 3, false}, {0, 3}, false, 2, 0},
      {"more out: none", {2, 0, false}, {1, 5}, false, 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lanes_taking_displaced_week(c.displaced, c.search_best, c.search_gained, c.lanes),
              c.taking)
        << c.name;
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
