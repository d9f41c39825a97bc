/*
 * Expresses the soft rules as literals worth one unit of penalty each, so that limiting how many
 * hold limits the penalty. The constructor does all the work: it takes literals from the encoding,
 * joins them by gates and counters added to the shared formula, and stores the results. Those
 * gates push upward: a broken soft rule forces its literal true, but an unbroken one's may be left
 * true. Bound counts such a list once and then offers limits below its cap as assumptions.
 */
#include "solver/sat/objective.hpp"

#include <algorithm>

namespace vorne::solver {

Objective::Objective(Encoding& encoding) : encoding_(encoding), formula_(encoding.formula()) {
  start_costs();
  for (std::uint32_t entity = 0; entity < encoding.instance().entities(); ++entity) {
    soft_limits(entity);
  }
  neighbouring_days();
  const Instance& instance = encoding.instance();
  if (!instance.problem().minimal_change) return;
  for (std::uint32_t unit = 0; unit < instance.units().size(); ++unit) {
    for (std::uint32_t session : instance.units()[unit].sessions) {
      const auto& previous = instance.session(session).previous;
      if (!previous) continue;
      // Remains kFalse when the previous slot is not among the unit's starts; the negation is then
      // kTrue, a move counted whatever the solver chooses.
      Lit stays = kFalse;
      const auto& starts = instance.units()[unit].starts;
      for (std::uint32_t choice = 0; choice < starts.size(); ++choice) {
        if (starts[choice].day == previous->day && starts[choice].period == previous->period) {
          stays = encoding.start(unit, choice);
        }
      }
      moves_.push_back(-stays);
    }
  }
}

// One literal per avoided slot: "the unit's start hits at least c of them", c = 1, 2, ...
void Objective::start_costs() {
  const auto& units = encoding_.instance().units();
  for (std::uint32_t unit = 0; unit < units.size(); ++unit) {
    std::uint32_t most = 0;
    for (const UnitStart& start : units[unit].starts) most = std::max(most, start.cost);
    // A start is listed once per unit of its cost. With starts costing 0 and 2, levels 1 and 2
    // both list the second, so choosing it makes two literals true.
    for (std::uint32_t level = 1; level <= most; ++level) {
      std::vector<Lit> costly;
      for (std::uint32_t choice = 0; choice < units[unit].starts.size(); ++choice) {
        if (units[unit].starts[choice].cost >= level)
          costly.push_back(encoding_.start(unit, choice));
      }
      penalty_.push_back(formula_.or_upper(costly));
    }
  }
}

// counted[j] holds when the measure reaches j + 1: each one from the limit on is a unit over it.
void Objective::add_excess(const std::vector<Lit>& counted, std::uint32_t limit) {
  // With a limit of 3 and a count of 5, counted[3] and counted[4] hold: 2 units over.
  for (std::size_t j = limit; j < counted.size(); ++j) {
    if (counted[j] != kFalse) penalty_.push_back(counted[j]);
  }
}

void Objective::soft_limits(std::uint32_t entity) {
  const Instance& instance = encoding_.instance();
  const Limits& limits = instance.limits(entity);
  const std::uint32_t periods = instance.periods();
  std::vector<Lit> present;
  for (std::uint32_t day = 0; day < instance.days(); ++day) {
    present.push_back(encoding_.present(entity, View::Named, day));
    if (limits.soft_max_per_day || limits.soft_min_per_day) {
      std::vector<Lit> busy;
      for (std::uint32_t period = 0; period < periods; ++period) {
        busy.push_back(encoding_.busy(entity, View::Named, instance.cell(day, period)));
      }
      if (limits.soft_max_per_day && *limits.soft_max_per_day < periods) {
        add_excess(formula_.count(busy, periods, false), *limits.soft_max_per_day);
      }
      if (limits.soft_min_per_day && *limits.soft_min_per_day > 1) {
        // Short by m - count on a day with a lesson: one literal per j < m with count <= j.
        const std::uint32_t least = *limits.soft_min_per_day;
        // The count must be exact because it is used negated: an upward-only counted[j] could be
        // set true on a short day to escape the penalty. With least 3 and one lesson, counted[1]
        // and counted[2] are false, giving 2 units.
        const auto counted = formula_.count(busy, least, true);
        for (std::uint32_t j = 1; j < least; ++j) {
          penalty_.push_back(formula_.and_upper({present.back(), -counted[j]}));
        }
      }
    }
    if (limits.soft_max_holes) {
      const auto holes = encoding_.holes(entity, View::Named, day);
      if (holes.size() > *limits.soft_max_holes) {
        add_excess(formula_.count(holes, static_cast<std::uint32_t>(holes.size()), false),
                   *limits.soft_max_holes);
      }
    }
  }
  if (limits.soft_max_days && *limits.soft_max_days < instance.days()) {
    add_excess(formula_.count(present, instance.days(), false), *limits.soft_max_days);
  }
}

// A DifferentDay block on the day next to one of its activity's earlier blocks costs 1 each.
void Objective::neighbouring_days() {
  const Instance& instance = encoding_.instance();
  const std::uint32_t days = instance.days();
  for (const auto& sessions : instance.activity_sessions()) {
    for (std::uint32_t later : sessions) {
      const Session& s = instance.session(later);
      if (!s.different_day || s.block == 0) continue;
      for (std::uint32_t earlier : sessions) {
        // Each pair is charged once, from its later block. Blocks 0, 1 and 2 on days 0, 1 and 2
        // cost 2, as blocks 0 and 2 do not touch.
        if (instance.session(earlier).block >= s.block) continue;
        std::vector<Lit> touching;
        for (std::uint32_t day = 0; day < days; ++day) {
          const Lit here = encoding_.session_day(later, day);
          if (day > 0) {
            touching.push_back(formula_.and_upper({here, encoding_.session_day(earlier, day - 1)}));
          }
          if (day + 1 < days) {
            touching.push_back(formula_.and_upper({here, encoding_.session_day(earlier, day + 1)}));
          }
        }
        // At most one of them can hold: one unit of penalty.
        penalty_.push_back(formula_.or_upper(touching));
      }
    }
  }
}

// Counting upward is enough: k + 1 true literals force counted_[k], so assuming its negation rules
// them out. A cap of 8 serves limits 0 to 7.
Bound::Bound(Formula& formula, const std::vector<Lit>& lits, std::uint32_t cap)
    : counted_(formula.count(lits, cap, false)) {}

}  // namespace vorne::solver
