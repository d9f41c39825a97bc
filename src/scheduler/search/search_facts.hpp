#pragma once

// What a run's construction and search read and never change: the units of sessions that meet
// together, the debt rules, and where each unit may start whatever else is placed. Built once per
// run and shared by its threads.

#include <cstdint>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/model/session_units.hpp"
#include "scheduler/search/rule_debt.hpp"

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

// The unlocked units with a session of the debtor, each once: a teacher's or a set's sessions
// day by day, or the blocks of an activity id. `seen` ([unit]) and `mark` are kept between calls,
// so that a unit is listed once without clearing the marks each time.
std::vector<std::uint32_t> debtor_units(const SearchFacts& facts, const SearchWeek& week,
                                        const DebtLedger::Debtor& debtor,
                                        std::vector<std::uint32_t>& seen, std::uint32_t& mark);

// Whether every unlocked session of a rated activity passes the feasibility test where it stands:
// a week owing nothing to the debt rules may still hold a session that a rule the debt does not
// measure would refuse.
bool every_session_accepted(const SearchFacts& facts, SearchWeek& week);

// What a week owes to the hard day and week rules, measured as the week search measures it
// (RuleDebt): the daily minimums, unbroken days and class holes that no single placement can be
// refused for, and also the rules the feasibility test checks block by block, which a week taken
// over from the week search may still break (a teacher on one day too many, every one of those
// days holding two lessons, so that no lesson alone is refused). The run judges its displaced
// weeks by it and stops early only on a complete week that owes nothing. `model` must hold
// exactly `placements`.
std::uint64_t week_rule_debt(const SearchFacts& facts, SchedulingModel& model,
                             const std::vector<Placement>& placements,
                             const std::vector<std::size_t>& unplaced);

}  // namespace vorne::scheduler
