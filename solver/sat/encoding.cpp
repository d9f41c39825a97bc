/*
 * Turns the placement of units into literals: first the start each unit takes, then the cells and
 * days that follow from it for entities and activities. The encode method must run before any
 * query, as it fills starts_, placed_, unit_days_ and the Occupied half of busy_. The other
 * literals are built on first request and cached, 0 meaning not built yet, and their clauses go to
 * whichever group is active at that moment. A session without a unit has no variable and enters as
 * kTrue or kFalse, which the Formula gates fold away.
 */
#include "solver/sat/encoding.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace vorne::solver {
namespace {

constexpr std::size_t kView[2] = {0, 1};

// Occupied must stay at index 0, because encode_occupancy, day_capacity and encode_implied index
// busy_[0] directly.
std::size_t view_index(View view) { return view == View::Occupied ? 0 : 1; }

}  // namespace

// The sort has to come first, since std::unique drops only neighbouring repeats. Callers use the
// result as a set, so the lost order does not matter.
void Encoding::sort_unique(std::vector<Lit>& lits) {
  std::sort(lits.begin(), lits.end());
  lits.erase(std::unique(lits.begin(), lits.end()), lits.end());
}

Encoding::Encoding(const Instance& instance, Formula& formula)
    : instance_(instance), formula_(formula) {
  static_cast<void>(kView);
  const std::size_t cells = static_cast<std::size_t>(instance.entities()) * instance.cells();
  for (std::size_t view = 0; view < 2; ++view) {
    busy_[view].assign(cells, 0);
    present_[view].assign(static_cast<std::size_t>(instance.entities()) * instance.days(), 0);
    locked_[view].assign(cells, false);
  }
  for (std::uint32_t session : instance.held_locks()) {
    const Session& s = instance.session(session);
    for (View view : {View::Occupied, View::Named}) {
      for (std::uint32_t entity : instance.entities_of(session, view)) {
        // A lock fills one cell per period of its duration: a lock at period 2 with duration 3
        // marks periods 2, 3 and 4 for each entity of the session.
        for (std::uint32_t offset = 0; offset < s.duration; ++offset) {
          const std::uint32_t cell =
              instance.cell(static_cast<std::uint32_t>(s.lock->day),
                            static_cast<std::uint32_t>(s.lock->period) + offset);
          locked_[view_index(view)][static_cast<std::size_t>(entity) * instance.cells() + cell] =
              true;
        }
      }
    }
  }
  std::uint32_t activities = static_cast<std::uint32_t>(instance.activity_sessions().size());
  activity_days_.assign(static_cast<std::size_t>(activities) * instance.days(), 0);
}

void Encoding::encode() {
  formula_.set_group(ClauseGroup::Base);
  // The order matters: cell_inputs reads starts_, so the starts come before occupancy, and
  // encode_implied reads busy_[0] without building it, so occupancy comes before the strict rules.
  encode_starts();
  encode_occupancy();
  for (std::uint32_t entity = 0; entity < instance_.entities(); ++entity) {
    encode_entity_rules(entity);
  }
  for (const auto& [teacher, gaps] : instance_.problem().min_gaps_teacher) {
    encode_min_gaps(instance_.teacher_entity(teacher), gaps);
  }
  for (const auto& [teacher, days] : instance_.problem().consecutive_days_teacher) {
    encode_consecutive_days(instance_.teacher_entity(teacher), days);
  }
  encode_activity_rules();
  if (instance_.problem().same_class_once_per_day) encode_same_class_once();
  formula_.set_group(ClauseGroup::Strict);
  encode_implied();
  encode_interchangeable_blocks();
  // Back to the base group, so that literals first requested after this call are defined there and
  // hold even without the strict clauses.
  formula_.set_group(ClauseGroup::Base);
}

// One start per unit: a placed unit takes at least one start, and at most one a day and one day.
void Encoding::encode_starts() {
  const auto& units = instance_.units();
  starts_.resize(units.size());
  placed_.resize(units.size());
  unit_days_.resize(units.size());
  for (std::uint32_t unit = 0; unit < units.size(); ++unit) {
    placed_[unit] = formula_.new_var();
    // Reads as "placed implies one of the starts". A unit with no starts is left with the single
    // literal -placed, so it can never be placed.
    std::vector<Lit> at_least{-placed_[unit]};
    std::vector<std::vector<Lit>> per_day(instance_.days());
    for (const UnitStart& start : units[unit].starts) {
      const Lit lit = formula_.new_var();
      starts_[unit].push_back(lit);
      at_least.push_back(lit);
      per_day[start.day].push_back(lit);
    }
    formula_.add(std::move(at_least));
    for (std::uint32_t day = 0; day < instance_.days(); ++day) {
      // The returned literal is the OR of the day's starts. With starts a and b on day 0 and c on
      // day 1, the row becomes OR(a, b), c, and kFalse for every other day.
      unit_days_[unit].push_back(formula_.at_most_one(per_day[day]));
    }
    formula_.at_most_one(unit_days_[unit]);
    // A unit left out takes no start at all.
    for (Lit lit : unit_days_[unit]) formula_.add({-lit, placed_[unit]});
  }
}

Lit Encoding::session_day(std::uint32_t session, std::uint32_t day) const {
  const std::uint32_t unit = instance_.unit_of(session);
  if (unit != kNoUnit) return unit_days_[unit][day];
  if (!instance_.holds_lock(session)) return kFalse;
  return instance_.session(session).lock->day == day ? kTrue : kFalse;
}

Lit Encoding::session_start(std::uint32_t session, std::uint32_t day, std::uint32_t period) const {
  const std::uint32_t unit = instance_.unit_of(session);
  if (unit == kNoUnit) {
    if (!instance_.holds_lock(session)) return kFalse;
    const GridPoint lock = *instance_.session(session).lock;
    return lock.day == day && lock.period == period ? kTrue : kFalse;
  }
  const auto& starts = instance_.units()[unit].starts;
  // The index found here is valid in starts_ too, because encode_starts pushed one literal per
  // start in this same order. A period outside the grid matches nothing and gives kFalse, which
  // the adjacency rule relies on when it probes the period after a block.
  for (std::uint32_t choice = 0; choice < starts.size(); ++choice) {
    if (starts[choice].day == day && starts[choice].period == period) return starts_[unit][choice];
  }
  return kFalse;
}

bool Encoding::held_by_lock(std::uint32_t entity, View view, std::uint32_t cell) const {
  return locked_[view_index(view)][static_cast<std::size_t>(entity) * instance_.cells() + cell];
}

// The start literals that put one of the view's sessions of the entity on the cell. A teacher's
// literal may repeat (two partners with one teacher cannot both teach); a set's may not, as
// partners share their sets.
std::vector<Lit> Encoding::cell_inputs(std::uint32_t entity, View view, std::uint32_t cell) const {
  // Inverts the day-major cell number: with 8 periods a day, cell 19 is day 2, period 3.
  const std::uint32_t day = cell / instance_.periods();
  const std::uint32_t period = cell % instance_.periods();
  std::vector<Lit> inputs;
  for (std::uint32_t session : instance_.sessions_of(entity, view)) {
    const std::uint32_t unit = instance_.unit_of(session);
    if (unit == kNoUnit) continue;
    const std::uint32_t duration = instance_.session(session).duration;
    const auto& starts = instance_.units()[unit].starts;
    for (std::uint32_t choice = 0; choice < starts.size(); ++choice) {
      const UnitStart& start = starts[choice];
      // A start covers the half-open range from its period: at period 3 with duration 2 it covers
      // 3 and 4 but not 5.
      if (start.day == day && start.period <= period && period < start.period + duration) {
        inputs.push_back(starts_[unit][choice]);
      }
    }
  }
  // A repeat matters to at_most_one: the list {x, x} yields the clause {-x} and so forbids the
  // start. That is wanted for a teacher and would wrongly ban partners that share a set.
  if (!instance_.is_teacher(entity)) sort_unique(inputs);
  return inputs;
}

// Teachers, sets (and partners sharing a set) never hold two lessons at once; the busy literal
// of each cell is the OR that the at-most-one builds.
void Encoding::encode_occupancy() {
  const std::uint32_t cells = instance_.cells();
  for (std::uint32_t entity = 0; entity < instance_.entities(); ++entity) {
    for (std::uint32_t cell = 0; cell < cells; ++cell) {
      Lit& busy = busy_[0][static_cast<std::size_t>(entity) * cells + cell];
      if (held_by_lock(entity, View::Occupied, cell)) {
        // The constant also tells day_capacity that a lock holds part of the entity's week.
        busy = kTrue;
        continue;
      }
      busy = formula_.at_most_one(cell_inputs(entity, View::Occupied, cell));
    }
  }
}

Lit Encoding::busy(std::uint32_t entity, View view, std::uint32_t cell) {
  // When the views agree, both use the Occupied entry, so no second variable is made for the same
  // fact.
  if (view == View::Named && !instance_.views_differ(entity)) view = View::Occupied;
  Lit& lit = busy_[view_index(view)][static_cast<std::size_t>(entity) * instance_.cells() + cell];
  if (lit != 0) return lit;
  if (held_by_lock(entity, view, cell)) {
    lit = kTrue;
  } else {
    std::vector<Lit> inputs = cell_inputs(entity, view, cell);
    // Teachers' repeats are dropped here, as an OR gains nothing from them: {x, x} becomes x
    // itself instead of a new variable.
    sort_unique(inputs);
    lit = formula_.or_of(inputs);
  }
  return lit;
}

// The result is indexed by period, which holes and the consecutive-lesson rule depend on.
std::vector<Lit> Encoding::day_busy(std::uint32_t entity, View view, std::uint32_t day) {
  std::vector<Lit> lits;
  for (std::uint32_t period = 0; period < instance_.periods(); ++period) {
    lits.push_back(busy(entity, view, instance_.cell(day, period)));
  }
  return lits;
}

Lit Encoding::present(std::uint32_t entity, View view, std::uint32_t day) {
  if (view == View::Named && !instance_.views_differ(entity)) view = View::Occupied;
  Lit& lit = present_[view_index(view)][static_cast<std::size_t>(entity) * instance_.days() + day];
  if (lit == 0) lit = formula_.or_of(day_busy(entity, view, day));
  return lit;
}

Lit Encoding::activity_day(std::uint32_t activity, std::uint32_t day) {
  Lit& lit = activity_days_[static_cast<std::size_t>(activity) * instance_.days() + day];
  if (lit == 0) {
    std::vector<Lit> inputs;
    for (std::uint32_t session : instance_.activity_sessions()[activity]) {
      inputs.push_back(session_day(session, day));
    }
    sort_unique(inputs);
    // Only "a session that day implies the literal" is encoded. The solver may set it true on an
    // empty day, so use it negated in clauses that forbid, not as proof of a session.
    lit = formula_.or_upper(inputs);
  }
  return lit;
}

// Marks a free period as a hole when some lesson comes earlier and some lesson later. With lessons
// at periods 1 and 3 of five, only period 2 has both before and after forced true. Nothing is
// cached, so a second call for the same day builds new variables and clauses.
std::vector<Lit> Encoding::holes(std::uint32_t entity, View view, std::uint32_t day) {
  const std::vector<Lit> busy = day_busy(entity, view, day);
  const std::uint32_t periods = instance_.periods();
  std::vector<Lit> before(periods, kFalse);
  std::vector<Lit> after(periods, kFalse);
  for (std::uint32_t period = 1; period < periods; ++period) {
    before[period] = formula_.or_upper({before[period - 1], busy[period - 1]});
  }
  // Runs from the second-last period down to 0, because each value builds on the one after it.
  for (std::uint32_t period = periods - 1; period-- > 0;) {
    after[period] = formula_.or_upper({after[period + 1], busy[period + 1]});
  }
  std::vector<Lit> holes;
  // The first and last periods cannot lie between two lessons, so they are left out.
  for (std::uint32_t period = 1; period + 1 < periods; ++period) {
    if (instance_.is_break(period)) continue;
    holes.push_back(formula_.and_upper({before[period], -busy[period], after[period]}));
  }
  return holes;
}

}  // namespace vorne::solver
