#pragma once

// Which week-search lanes go on from the displaced week (the week the displacement search and
// the week-rule moves hold apart from the lanes) after a turn of the run.
//
// A displaced week that leads (fewer sessions out, or as few and less owed) goes to every lane.
// One that is level with the search's best on sessions out, with sessions still out, while the
// search's last turn gained nothing, goes to every lane but the last when it is not the week
// handed over last: the ruins move it across its plateau, and the search often places the last
// sessions of one of the weeks they reach although it stays stuck on its own. The last lane keeps
// its own week, so one lane always goes on with its own search; a run with one lane hands over
// leading weeks only (its one lane taking the level weeks lost cem-tight-large seed 5, clean in
// 16 s before, 1 out at 60 s).

#include <cstddef>
#include <cstdint>

#include "scheduler/search/ejection_search.hpp"

namespace vorne::scheduler {

struct DisplacedStanding {
  std::size_t unplaced = 0;
  std::uint64_t debt = 0;       // week_rule_debt
  bool handed_already = false;  // the very week the lanes were last given
};

// The number of lanes, counted from the first, that go on from the displaced week.
std::size_t lanes_taking_displaced_week(const DisplacedStanding& displaced,
                                        const SearchScore& search_best, bool search_gained,
                                        std::size_t lanes);

}  // namespace vorne::scheduler
