/*
 * Turns ids into the indexes a model uses and returns the matching mask, rules or index, so that
 * tests can state expectations in names. The busy and rule lookups use the index they find without
 * checking it, so a test must ask for ids its model holds. A last helper replays a list of
 * placements on a new model.
 */
#pragma once

// Reading a model's tables by identifier text, for tests.

#include <initializer_list>
#include <string_view>
#include <vector>

#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler::testing {

// Periods must be below 64, the width of the mask. {1, 3} sets bits 1 and 3, which gives 10.
inline DayMask periods_mask(std::initializer_list<std::uint64_t> periods) {
  DayMask mask = 0;
  for (auto period : periods) mask |= DayMask{1} << period;
  return mask;
}

inline DayMask teacher_busy(const SchedulingModel& m, std::string_view id, std::uint64_t day) {
  return m.occupancy().teacher_busy[m.person_day(m.rules().teacher_ids.find(id), day)];
}
inline DayMask set_busy(const SchedulingModel& m, std::string_view id, std::uint64_t day) {
  return m.occupancy().set_busy[m.person_day(m.rules().student_set_ids.find(id), day)];
}
inline DayMask room_busy(const SchedulingModel& m, std::string_view id, std::uint64_t day) {
  return m.occupancy().room_busy[m.person_day(m.rules().room_ids.find(id), day)];
}
inline const PersonRules& teacher_rules(const SchedulingModel& m, std::string_view id) {
  return m.rules().teachers[m.rules().teacher_ids.find(id)];
}
inline const PersonRules& set_rules(const SchedulingModel& m, std::string_view id) {
  return m.rules().student_sets[m.rules().student_set_ids.find(id)];
}
inline Index room(const SchedulingModel& m, std::string_view id) { return m.room_index(id); }
inline Index group(const SchedulingModel& m, std::string_view id) {
  return m.group_index(std::string(id));
}

// A model built afresh from the project with the Placements placed, to compare with a model kept
// in step with them move after move.
inline SchedulingModel rebuilt_model(const model::Institution& project,
                                     const std::vector<Occurrence>& occurrences,
                                     const std::vector<Placement>& placements) {
  SchedulingModel rebuilt = build_scheduling_model(project);
  // Placements are replayed in list order, which matters where two share a cell, as the later
  // option group is the one recorded.
  for (const Placement& p : placements) {
    // The index counts into `occurrences`, so that list must be the expansion of this same
    // project; otherwise the wrong activity or duration would be placed.
    const Occurrence& o = occurrences[p.occurrence_index];
    place_occurrence(rebuilt, rebuilt.activity(o.activity_index), o.duration, p.day, p.period,
                     p.room, rebuilt.group_index(o.group));
  }
  return rebuilt;
}

}  // namespace vorne::scheduler::testing
