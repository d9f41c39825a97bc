#pragma once

// The checks tests of a whole run make of its result: each unlocked block passes the feasibility
// test where it stands, once the whole timetable is in place, and a complete week owes nothing to
// the hard day and week rules.

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/institution.hpp"
#include "model/timetable/generation.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/search/search_facts.hpp"

namespace vorne::scheduler::testing {

// Takes each unlocked placement out in turn and asks whether it may go back at its own start;
// answers how many may not. `model` holds exactly the placements.
inline std::size_t refused_placements(SchedulingModel& model,
                                      const std::vector<Occurrence>& occurrences,
                                      const std::vector<Placement>& placements) {
  std::size_t refused = 0;
  for (const Placement& p : placements) {
    const Occurrence& o = occurrences[p.occurrence_index];
    if (o.lock) continue;  // placed without the test
    const ActivityRef& activity = model.activity(o.activity_index);
    const Index group = model.group_index(o.group);
    unplace_occurrence(model, activity, o.duration, p.day, p.period, p.room);
    refused += !can_place(model, activity, o.duration, p.day, p.period, p.room, group);
    place_occurrence(model, activity, o.duration, p.day, p.period, p.room, group);
  }
  return refused;
}

// A result's placements laid out in a model of its project.
struct ResultWeek {
  std::vector<Occurrence> occurrences;
  SchedulingModel model;
  std::vector<Placement> placements;
};

inline ResultWeek result_week(const model::Institution& project,
                              const model::GenerationResult& result) {
  ResultWeek week{expand_occurrences(project.activities), build_scheduling_model(project), {}};
  std::map<std::pair<std::string, std::uint64_t>, std::size_t> by_block;
  for (std::size_t index = 0; index < week.occurrences.size(); ++index) {
    const Occurrence& o = week.occurrences[index];
    by_block[{project.activities[o.activity_index].id, o.block_index}] = index;
  }
  for (const model::PlacedActivity& placed : result.placements) {
    const std::size_t index = by_block.at({placed.activity_id, placed.block_index});
    const Occurrence& o = week.occurrences[index];
    const Index room = placed.room_id ? week.model.room_index(*placed.room_id) : kNone;
    place_occurrence(week.model, week.model.activity(o.activity_index), o.duration,
                     placed.start.day, placed.start.period, room, week.model.group_index(o.group));
    week.placements.push_back({placed.start.day, placed.start.period, index, room});
  }
  return week;
}

// How many unlocked blocks of the result the feasibility test refuses where they stand.
inline std::size_t refused_blocks(const model::Institution& project,
                                  const model::GenerationResult& result) {
  ResultWeek week = result_week(project, result);
  return refused_placements(week.model, week.occurrences, week.placements);
}

// What a complete result owes to the hard day and week rules, as the run measures it.
inline std::uint64_t week_debt(const model::Institution& project,
                               const model::GenerationResult& result) {
  ResultWeek week = result_week(project, result);
  const SchedulingModel empty = build_scheduling_model(project);
  const SearchFacts facts(project, week.occurrences, empty);
  return week_rule_debt(facts, week.model, week.placements, {});
}

}  // namespace vorne::scheduler::testing
