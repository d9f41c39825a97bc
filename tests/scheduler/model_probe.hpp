#pragma once

// Reading a model's tables by identifier text, for tests.

#include <initializer_list>
#include <string_view>

#include "scheduler/scheduling_model.hpp"

namespace vorne::scheduler::testing {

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

}  // namespace vorne::scheduler::testing
