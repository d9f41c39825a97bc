/*
 * Checks that sessions of one option group with the same block index count as one unit, while
 * sessions without a group count one by one. group_session_units derives the units from the whole
 * week, and units_among counts the distinct ones among the given positions, in whatever order they
 * come.
 */
#include "scheduler/model/session_units.hpp"

#include <gtest/gtest.h>

namespace vorne::scheduler::testing {
namespace {

// Two option groups of two lessons each, of two blocks and one, then two lessons of their own.
std::vector<Occurrence> grouped_week() {
  const auto session = [](std::optional<std::string> group, std::uint64_t activity,
                          std::uint64_t block) {
    return Occurrence{
        std::nullopt, std::move(group), activity, block, 2, model::BlockRelation::Free};
  };
  // The cases refer to positions in this list. Positions 1 and 3 are block 1 of both "langues"
  // lessons and make one unit; adding 0 and 2, their block 0, makes two.
  return {session("langues", 0, 0),    session("langues", 0, 1),   session("langues", 1, 0),
          session("langues", 1, 1),    session("arts", 2, 0),      session("arts", 3, 0),
          session(std::nullopt, 4, 0), session(std::nullopt, 4, 1)};
}

TEST(SessionUnits, SessionsLeftOutCountOnceForEachBlockOfAnOptionGroup) {
  const SessionUnits units = group_session_units(grouped_week());
  struct Case {
    const char* name;
    std::vector<std::size_t> sessions;
    std::size_t units;
  };
  const Case cases[] = {
      {"none", {}, 0},
      {"one block of a group with its partner", {1, 3}, 1},
      {"the partner listed first", {3, 1}, 1},
      {"both blocks of a group", {0, 1, 2, 3}, 2},
      {"one block's partners from two groups", {4, 5, 0, 2}, 2},
      {"lessons of their own count each", {6, 7}, 2},
      {"a group's block and a lesson of its own", {0, 2, 6}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(units_among(units, c.sessions), c.units) << c.name;
}

}  // namespace
}  // namespace vorne::scheduler::testing
