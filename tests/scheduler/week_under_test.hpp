#pragma once

// A school's week as the generation's parts see it, for tests that place sessions by hand: its
// sessions, the scheduling model and the Placements, kept in step, and the unplaced list.

#include <cstdint>
#include <utility>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler::testing {

struct WeekUnderTest {
  explicit WeekUnderTest(model::Institution school)
      : project(std::move(school)),
        occurrences(expand_occurrences(project.activities)),
        model(build_scheduling_model(project)) {}

  // Places the session without asking the feasibility test.
  WeekUnderTest& place(std::size_t occurrence, std::uint64_t day, std::uint64_t period,
                       Index room = kNone) {
    const Occurrence& o = occurrences[occurrence];
    place_occurrence(model, model.activity(o.activity_index), o.duration, day, period, room,
                     model.group_index(o.group));
    placements.push_back({day, period, occurrence, room});
    return *this;
  }

  model::Institution project;
  std::vector<Occurrence> occurrences;
  SchedulingModel model;
  std::vector<Placement> placements;
  std::vector<std::size_t> unplaced;
};

}  // namespace vorne::scheduler::testing
