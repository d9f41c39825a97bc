#pragma once

// The hard limits the load checks measure against: unavailable slots and the daily and weekly
// limits of teachers, student sets and rooms. Read from the compiled rules, hard ones only: a soft
// limit or a soft unavailability never lowers a capacity.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/institution.hpp"
#include "precheck/project_facts.hpp"
#include "scheduler/model/available_periods.hpp"

namespace vorne::precheck {

struct PrecheckLimits {
  std::unordered_map<std::string, SlotSet> teacher_unavailable;
  std::unordered_map<std::string, SlotSet> set_unavailable;
  std::unordered_map<std::string, SlotSet> room_unavailable;
  // The smallest maximum given for each teacher or student set.
  std::unordered_map<std::string, std::uint32_t> teacher_max_per_day;
  std::unordered_map<std::string, std::uint32_t> set_max_per_day;
  std::unordered_map<std::string, std::uint32_t> teacher_max_days;
  std::unordered_map<std::string, std::uint32_t> set_max_days;
};

PrecheckLimits build_precheck_limits(const model::Institution& project);

// The unavailable slots of `id` in one of the tables, or nullptr when it has none.
const SlotSet* unavailable_slots(const std::unordered_map<std::string, SlotSet>& table,
                                 const std::string& id);
// The limit of `id` in one of the tables, or none.
std::optional<std::uint32_t> limit_of(const std::unordered_map<std::string, std::uint32_t>& table,
                                      const std::string& id);

// The periods the open week leaves a teacher, a class or a room with these unavailable slots
// (none for a null set) and these hard limits.
scheduler::AvailablePeriods available_periods_of(const scheduler::OpenWeek& week,
                                                 const SlotSet* unavailable,
                                                 std::optional<std::uint32_t> max_per_day,
                                                 std::optional<std::uint32_t> max_days);

}  // namespace vorne::precheck
