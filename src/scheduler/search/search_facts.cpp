/*
 * Turns a project's activities and sessions into lookup tables: the sessions of an activity, the
 * block before each session, the units by teacher, set and fixed room, and a mask of possible
 * starts per unit and day. The constructor groups the sessions into units first, since the later
 * tables are sized or indexed by unit. The functions after it read those tables against a week:
 * one turns a debtor into the units that could move for it, one tests rated sessions where they
 * stand, and one totals the debt of a list of placements.
 */
#include "scheduler/search/search_facts.hpp"

#include <algorithm>

#include "scheduler/model/feasibility.hpp"

namespace vorne::scheduler {
namespace {

bool tied_by_day(const model::Activity& activity) {
  // One block with a relation other than Free is enough; an activity without blocks is not tied.
  return std::any_of(activity.blocks.begin(), activity.blocks.end(),
                     [](const auto& block) { return block.relation != model::BlockRelation::Free; });
}

}  // namespace

// Members initialise in the order the struct declares them, so `units` must stay declared before
// `starts`, which takes its size from it. `occurrences` is kept as a reference, so the caller's
// vector must outlive these facts.
SearchFacts::SearchFacts(const model::Institution& project,
                         const std::vector<Occurrence>& occurrences, const SchedulingModel& model)
    : occurrences(occurrences),
      units(group_session_units(occurrences)),
      debt(project, model),
      starts(units.size() * model.days(), 0),
      activity_sessions(project.activities.size()),
      tied_days(project.activities.size(), false),
      rated(project.activities.size(), false),
      previous_block(occurrences.size(), kNoSession),
      teacher_units(model.rules().teacher_ids.size()),
      set_units(model.rules().student_set_ids.size()),
      room_units(model.rules().room_ids.size()) {
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    activity_sessions[occurrences[index].activity_index].push_back(
        static_cast<std::uint32_t>(index));
  }
  for (std::size_t activity = 0; activity < project.activities.size(); ++activity) {
    tied_days[activity] = tied_by_day(project.activities[activity]);
    const ActivityRef& ref = model.activity(activity);
    // The debt rates an activity by its id, while this table goes by activity index. One rated
    // teacher or occupied set is enough to rate the activity.
    rated[activity] =
        debt.rates_activity(ref.id) ||
        std::any_of(ref.teachers.begin(), ref.teachers.end(),
                    [&](Index teacher) { return debt.rates_teacher(teacher); }) ||
        std::any_of(ref.occupied_sets.begin(), ref.occupied_sets.end(),
                    [&](Index set) { return debt.rates_set(set); });
  }
  for (const auto& sessions : activity_sessions) {
    for (std::uint32_t later : sessions) {
      for (std::uint32_t earlier : sessions) {
        // A first block finds no match and keeps kNoSession.
        if (occurrences[earlier].block_index + 1 == occurrences[later].block_index) {
          previous_block[later] = earlier;
          break;
        }
      }
    }
  }
  for (std::uint32_t unit = 0; unit < units.size(); ++unit) {
    const auto add = [unit](std::vector<std::uint32_t>& list) {
      // Units are visited in ascending order, so a repeat can only be the last entry: two members
      // sharing a teacher list their unit once.
      if (list.empty() || list.back() != unit) list.push_back(unit);
    };
    for (std::uint32_t member : units.members[unit]) {
      const ActivityRef& activity = model.activity(occurrences[member].activity_index);
      for (Index teacher : activity.teachers) add(teacher_units[teacher]);
      for (Index set : activity.occupied_sets) add(set_units[set]);
      if (activity.fixed_room != kNone) add(room_units[activity.fixed_room]);
    }
  }
  const std::uint64_t days = model.days();
  for (std::size_t unit = 0; unit < units.size(); ++unit) {
    DayMask* unit_starts = &starts[unit * days];
    // A locked unit gets a single start, taken from the first member whose lock lies inside the
    // grid, without testing the cell rules. If no lock does, its masks stay zero.
    if (units.fixed[unit]) {
      for (std::uint32_t member : units.members[unit]) {
        const auto& lock = occurrences[member].lock;
        if (lock && lock->day < days && lock->period < model.cell_periods()) {
          unit_starts[lock->day] |= DayMask{1} << lock->period;
          break;
        }
      }
      continue;
    }
    for (std::uint64_t day = 0; day < days; ++day) {
      for (std::uint64_t period = 0; period < model.cell_periods(); ++period) {
        // Each member is tested with its own duration, room and group: if one may start in periods
        // 0 to 2 and another in 1 to 3, only bits 1 and 2 are set.
        const bool open = std::all_of(
            units.members[unit].begin(), units.members[unit].end(), [&](std::uint32_t member) {
              const Occurrence& o = occurrences[member];
              const ActivityRef& a = model.activity(o.activity_index);
              return cells_allow(model, a, o.duration, day, period, a.fixed_room, a.group);
            });
        if (open) unit_starts[day] |= DayMask{1} << period;
      }
    }
  }
}

std::vector<std::uint32_t> debtor_units(const SearchFacts& facts, const SearchWeek& week,
                                        const DebtLedger::Debtor& debtor,
                                        std::vector<std::uint32_t>& seen, std::uint32_t& mark) {
  std::vector<std::uint32_t> units;
  // When the counter wraps to 0, old marks could match new ones, so they are cleared and counting
  // restarts at 1.
  if (++mark == 0) {
    std::fill(seen.begin(), seen.end(), 0);
    mark = 1;
  }
  const auto add = [&](std::uint32_t occurrence) {
    const std::uint32_t unit = facts.units.unit_of[occurrence];
    if (seen[unit] == mark || facts.units.fixed[unit]) return;
    seen[unit] = mark;
    units.push_back(unit);
  };
  for (std::uint64_t day = 0; day < week.model().days(); ++day) {
    if (debtor.kind == DebtLedger::Debtor::Kind::Teacher) {
      for (std::uint32_t other : week.teacher_day(debtor.index, day)) add(other);
    } else if (debtor.kind == DebtLedger::Debtor::Kind::Set) {
      for (std::uint32_t other : week.set_day(debtor.index, day)) add(other);
    }
  }
  if (debtor.kind == DebtLedger::Debtor::Kind::Activity) {
    for (std::size_t occurrence = 0; occurrence < facts.occurrences.size(); ++occurrence) {
      // Matches by activity id, not index, because that is how the debtor is numbered.
      if (week.placed(occurrence) && week.activity_of(occurrence).id == debtor.index) {
        add(static_cast<std::uint32_t>(occurrence));
      }
    }
  }
  return units;
}

bool every_session_accepted(const SearchFacts& facts, SearchWeek& week) {
  const SchedulingModel& model = week.model();
  for (std::size_t occurrence = 0; occurrence < facts.occurrences.size(); ++occurrence) {
    const Occurrence& o = facts.occurrences[occurrence];
    if (!week.placed(occurrence) || o.lock || !facts.rated[o.activity_index]) continue;
    const Placement p = week.placement(occurrence);
    const ActivityRef& activity = week.activity_of(occurrence);
    // The session is lifted first so that it does not count against itself, and put back before
    // the result is looked at, so the week is unchanged on either return.
    week.lift_for_trial(occurrence);
    const bool fits =
        can_place(model, activity, o.duration, p.day, p.period, p.room, activity.group);
    week.drop_for_trial(p);
    if (!fits) return false;
  }
  return true;
}

std::uint64_t week_rule_debt(const SearchFacts& facts, SchedulingModel& model,
                             const std::vector<Placement>& placements,
                             const std::vector<std::size_t>& unplaced) {
  // The ledger refers to this week rather than copying it, so the week must live until the total
  // is read.
  const SearchWeek week(facts.occurrences, facts.units, model, placements, unplaced);
  return DebtLedger(facts.debt, week).total();
}

}  // namespace vorne::scheduler
