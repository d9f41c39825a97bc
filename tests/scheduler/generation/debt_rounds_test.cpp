/*
 * Checks two decisions about rebuilding a week that owes a debt, each through a table of cases:
 * whether to start a rebuild, and whether its result replaces the week kept so far. Both read a
 * standing of two numbers, the sessions left out and then the debt owed.
 */
#include "scheduler/generation/debt_rounds.hpp"

#include <gtest/gtest.h>

namespace vorne::scheduler::testing {
namespace {

// No debt means no rebuild, whatever else holds. With a debt, {0, 1} is rebuilt at once, {1, 3}
// waits until the displacement is flat, and {2, 1} is not rebuilt even then.
TEST(DebtRounds, AWeekOwingIsRebuiltWhenCompleteOrNearlyPlacedOnceTheDisplacementIsFlat) {
  struct Case {
    const char* name;
    RebuildStanding week;
    bool displacement_flat;
    bool rebuilt;
  };
  const Case cases[] = {
      {"complete and owing", {0, 1}, false, true},
      {"complete and owing nothing", {0, 0}, true, false},
      {"one out, owing, the displacement flat", {1, 3}, true, true},
      {"one out, owing, the displacement still placing", {1, 3}, false, false},
      {"one out, owing nothing: the displacement's to place", {1, 0}, true, false},
      {"two out, owing, the displacement flat", {2, 1}, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rebuilds_around_debt(c.week, c.displacement_flat), c.rebuilt) << c.name;
  }
}

// The number left out is compared first and the debt only breaks ties: {0, 4} replaces {1, 3},
// while {2, 0} does not. A full tie also replaces.
TEST(DebtRounds, ARebuiltWeekReplacesTheKeptOneWithFewerOutOrAsFewOwingNoMore) {
  struct Case {
    const char* name;
    RebuildStanding rebuilt;
    RebuildStanding kept;
    bool replaces;
  };
  const Case cases[] = {
      {"complete owing less", {0, 1}, {0, 2}, true},
      {"complete owing as much: the round moves the week", {0, 2}, {0, 2}, true},
      {"complete owing more", {0, 3}, {0, 2}, false},
      {"complete, from one out, even owing more", {0, 4}, {1, 3}, true},
      {"as many out owing less", {1, 0}, {1, 3}, true},
      {"more out, even owing nothing", {2, 0}, {1, 3}, false},
      {"one out from a complete week", {1, 0}, {0, 1}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rebuilt_week_replaces(c.rebuilt, c.kept), c.replaces) << c.name;
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
