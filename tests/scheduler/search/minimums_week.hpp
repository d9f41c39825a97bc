#pragma once

// A small school's week for the tests of the daily minimums' repair.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model_probe.hpp"
#include "scheduler/generation/generation_removal.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/search/generation_minimums.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {

// A timetable of a small school, its model kept in step with its Placements.
struct MinimumsWeek : WeekUnderTest {
  using WeekUnderTest::WeekUnderTest;

  std::uint64_t shortfall() const {
    return daily_minimum_shortfall(project, occurrences, model, placements);
  }

  void repair() {
    GenerationRandom random(5);
    raise_daily_minimums(project, occurrences, model, placements, random, {});
  }

  // The model must hold exactly what the Placements say.
  void expect_model_matches_placements() const {
    const SchedulingModel rebuilt = rebuilt_model(project, occurrences, placements);
    EXPECT_EQ(rebuilt.occupancy().teacher_busy, model.occupancy().teacher_busy);
    EXPECT_EQ(rebuilt.occupancy().set_busy, model.occupancy().set_busy);
  }

  std::vector<std::uint64_t> days() const {
    std::vector<std::uint64_t> out;
    for (const Placement& p : placements) out.push_back(p.day);
    return out;
  }
};

// Whether every Placement passes the feasibility test where it stands: each shares a day and a
// teacher with itself, so the removal check tests them all.
inline bool every_placement_fits(MinimumsWeek& timetable) {
  return removal_keeps_rules(timetable.model, timetable.occurrences, timetable.placements,
                             timetable.placements);
}

}  // namespace vorne::scheduler::testing
