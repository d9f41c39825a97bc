#pragma once

// What a run's construction and search read and never change: the units of sessions that meet
// together, the debt rules, and where each unit may start whatever else is placed. Built once per
// run and shared by its threads.

#include <cstdint>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/search/rule_debt.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/model/session_units.hpp"

namespace vorne::scheduler {

struct SearchFacts {
  // `model` holds nothing placed.
  SearchFacts(const model::Institution& project, const std::vector<Occurrence>& occurrences,
              const SchedulingModel& model);

  const std::vector<Occurrence>& occurrences;
  SessionUnits units;
  RuleDebt debt;
  // [unit * days + day]: the starts where every member passes the cell rules that hold whatever
  // is placed (unavailable and avoided slots, the grid, a fixed room's hours).
  std::vector<DayMask> starts;
  std::vector<std::vector<std::uint32_t>> activity_sessions;  // [activity index]
  std::vector<bool> tied_days;  // [activity index]: a block is tied to another by its day
  std::vector<bool> rated;      // [activity index]: a day or week rule can weigh on its sessions
  // [occurrence]: the block before it in its activity, or kNoSession for a first block.
  std::vector<std::uint32_t> previous_block;
  // The units that hold a cell of each teacher, occupied student set and fixed room.
  std::vector<std::vector<std::uint32_t>> teacher_units, set_units, room_units;

  static constexpr std::uint32_t kNoSession = ~std::uint32_t{0};
};

}  // namespace vorne::scheduler
