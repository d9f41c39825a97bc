#include "solver/sat/encoding.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace vorne::solver {
namespace {

constexpr std::size_t kView[2] = {0, 1};

std::size_t view_index(View view) { return view == View::Occupied ? 0 : 1; }

void sort_unique(std::vector<Lit>& lits) {
  std::sort(lits.begin(), lits.end());
  lits.erase(std::unique(lits.begin(), lits.end()), lits.end());
}

// Slack under which the free periods of a nearly full entity are counted in clauses.
constexpr std::uint32_t kCountedSlack = 8;

}  // namespace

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
      if (start.day == day && start.period <= period && period < start.period + duration) {
        inputs.push_back(starts_[unit][choice]);
      }
    }
  }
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
        busy = kTrue;
        continue;
      }
      busy = formula_.at_most_one(cell_inputs(entity, View::Occupied, cell));
    }
  }
}

Lit Encoding::busy(std::uint32_t entity, View view, std::uint32_t cell) {
  if (view == View::Named && !instance_.views_differ(entity)) view = View::Occupied;
  Lit& lit = busy_[view_index(view)][static_cast<std::size_t>(entity) * instance_.cells() + cell];
  if (lit != 0) return lit;
  if (held_by_lock(entity, view, cell)) {
    lit = kTrue;
  } else {
    std::vector<Lit> inputs = cell_inputs(entity, view, cell);
    sort_unique(inputs);
    lit = formula_.or_of(inputs);
  }
  return lit;
}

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
    lit = formula_.or_upper(inputs);
  }
  return lit;
}

std::vector<Lit> Encoding::holes(std::uint32_t entity, View view, std::uint32_t day) {
  const std::vector<Lit> busy = day_busy(entity, view, day);
  const std::uint32_t periods = instance_.periods();
  std::vector<Lit> before(periods, kFalse);
  std::vector<Lit> after(periods, kFalse);
  for (std::uint32_t period = 1; period < periods; ++period) {
    before[period] = formula_.or_upper({before[period - 1], busy[period - 1]});
  }
  for (std::uint32_t period = periods - 1; period-- > 0;) {
    after[period] = formula_.or_upper({after[period + 1], busy[period + 1]});
  }
  std::vector<Lit> holes;
  for (std::uint32_t period = 1; period + 1 < periods; ++period) {
    if (instance_.is_break(period)) continue;
    holes.push_back(formula_.and_upper({before[period], -busy[period], after[period]}));
  }
  return holes;
}

void Encoding::encode_entity_rules(std::uint32_t entity) {
  const Limits& limits = instance_.limits(entity);
  encode_day_limits(entity, View::Occupied, limits);
  // The report's day of a set: its own lessons, with their holes and shortest days.
  if (limits.min_per_day && *limits.min_per_day > 0) {
    for (std::uint32_t day = 0; day < instance_.days(); ++day) {
      const std::uint32_t least = *limits.min_per_day;
      const auto counted = formula_.count(day_busy(entity, View::Named, day), least, true);
      formula_.add({-present(entity, View::Named, day), counted[least - 1]});
    }
  }
  if (limits.max_holes && instance_.views_differ(entity)) {
    for (std::uint32_t day = 0; day < instance_.days(); ++day) {
      formula_.at_most(holes(entity, View::Named, day), *limits.max_holes);
    }
  }
}

void Encoding::encode_day_limits(std::uint32_t entity, View view, const Limits& limits) {
  const std::uint32_t periods = instance_.periods();
  for (std::uint32_t day = 0; day < instance_.days(); ++day) {
    const std::vector<Lit> busy = day_busy(entity, view, day);
    if (limits.max_per_day) formula_.at_most(busy, *limits.max_per_day);
    if (limits.max_consecutive) {
      const std::uint32_t run = *limits.max_consecutive;
      for (std::uint32_t first = 0; first + run < periods; ++first) {
        std::vector<Lit> clause;
        for (std::uint32_t period = first; period <= first + run; ++period) {
          clause.push_back(-busy[period]);
        }
        formula_.add(std::move(clause));
      }
    }
    if (limits.max_holes) {
      if (*limits.max_holes == 0) {
        // Shorter than counting: no free period with a lesson before and after it.
        for (Lit hole : holes(entity, view, day)) formula_.add({-hole});
      } else {
        formula_.at_most(holes(entity, view, day), *limits.max_holes);
      }
    }
  }
  if (limits.max_days) {
    std::vector<Lit> days;
    for (std::uint32_t day = 0; day < instance_.days(); ++day) {
      days.push_back(present(entity, view, day));
    }
    formula_.at_most(days, *limits.max_days);
  }
}

// Between two lessons of a day, at least `gaps` free periods that are not breaks.
void Encoding::encode_min_gaps(std::uint32_t teacher, std::uint32_t gaps) {
  if (gaps == 0) return;
  const std::uint32_t periods = instance_.periods();
  for (std::uint32_t day = 0; day < instance_.days(); ++day) {
    std::vector<std::vector<Lit>> ends(periods);
    std::vector<std::vector<Lit>> begins(periods);
    for (std::uint32_t session : instance_.sessions_of(teacher, View::Occupied)) {
      const std::uint32_t duration = instance_.session(session).duration;
      for (std::uint32_t period = 0; period + duration <= periods; ++period) {
        const Lit start = session_start(session, day, period);
        if (start == kFalse) continue;
        begins[period].push_back(start);
        ends[period + duration - 1].push_back(start);
      }
    }
    std::vector<Lit> ending(periods);
    std::vector<Lit> beginning(periods);
    for (std::uint32_t period = 0; period < periods; ++period) {
      sort_unique(ends[period]);
      sort_unique(begins[period]);
      ending[period] = formula_.or_upper(ends[period]);
      beginning[period] = formula_.or_upper(begins[period]);
    }
    for (std::uint32_t last = 0; last < periods; ++last) {
      if (ending[last] == kFalse) continue;
      std::uint32_t free = 0;
      for (std::uint32_t next = last + 1; next < periods && free < gaps; ++next) {
        formula_.add({-ending[last], -beginning[next]});
        if (!instance_.is_break(next)) ++free;
      }
    }
  }
}

// The teacher's days form one unbroken run of at most `days` days.
void Encoding::encode_consecutive_days(std::uint32_t teacher, std::uint32_t days) {
  const std::uint32_t count = instance_.days();
  std::vector<Lit> present_on(count);
  for (std::uint32_t day = 0; day < count; ++day) {
    present_on[day] = present(teacher, View::Occupied, day);
  }
  for (std::uint32_t first = 0; first < count; ++first) {
    if (days == 0) formula_.add({-present_on[first]});
    for (std::uint32_t last = first + 1; last < count; ++last) {
      if (last - first + 1 > days) formula_.add({-present_on[first], -present_on[last]});
      for (std::uint32_t between = first + 1; between < last; ++between) {
        formula_.add({-present_on[first], present_on[between], -present_on[last]});
      }
    }
  }
}

void Encoding::encode_activity_rules() {
  const auto& activities = instance_.activity_sessions();
  for (const auto& sessions : activities) {
    for (std::size_t at = 0; at < sessions.size(); ++at) {
      const Session& s = instance_.session(sessions[at]);
      if (s.different_day) {
        for (std::size_t earlier = 0; earlier < at; ++earlier) {
          if (instance_.session(sessions[earlier]).block >= s.block) continue;
          for (std::uint32_t day = 0; day < instance_.days(); ++day) {
            formula_.add({-session_day(sessions[at], day), -session_day(sessions[earlier], day)});
          }
        }
      }
      if (!s.adjacent_same_day || s.block == 0) continue;
      const auto previous = std::find_if(
          sessions.begin(), sessions.end(),
          [&](std::uint32_t other) { return instance_.session(other).block + 1 == s.block; });
      if (previous == sessions.end()) continue;
      const std::uint32_t before = instance_.session(*previous).duration;
      for (std::uint32_t day = 0; day < instance_.days(); ++day) {
        for (std::uint32_t period = 0; period < instance_.periods(); ++period) {
          const Lit here = session_start(sessions[at], day, period);
          if (here == kFalse) continue;
          formula_.add({-here,
                        period >= before ? session_start(*previous, day, period - before) : kFalse,
                        session_start(*previous, day, period + s.duration)});
        }
      }
    }
  }
  for (const auto& [a, b] : instance_.problem().not_same_day) {
    if (a >= activities.size() || b >= activities.size()) continue;
    for (std::uint32_t day = 0; day < instance_.days(); ++day) {
      if (a == b) {
        std::vector<Lit> on_day;
        for (std::uint32_t session : activities[a]) on_day.push_back(session_day(session, day));
        formula_.at_most_one(on_day);
      } else {
        formula_.add({-activity_day(a, day), -activity_day(b, day)});
      }
    }
  }
}

// A teacher meets a student set in at most one activity a day.
void Encoding::encode_same_class_once() {
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint32_t>> meetings;
  const auto& activities = instance_.activity_sessions();
  for (std::uint32_t activity = 0; activity < activities.size(); ++activity) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::uint32_t session : activities[activity]) {
      for (std::uint32_t teacher : instance_.teachers_of(session)) {
        for (std::uint32_t entity : instance_.entities_of(session, View::Occupied)) {
          if (!instance_.is_teacher(entity)) pairs.emplace_back(teacher, entity);
        }
      }
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    for (const auto& pair : pairs) meetings[pair].push_back(activity);
  }
  for (const auto& [pair, met] : meetings) {
    if (met.size() < 2) continue;
    for (std::uint32_t day = 0; day < instance_.days(); ++day) {
      std::vector<Lit> on_day;
      for (std::uint32_t activity : met) on_day.push_back(activity_day(activity, day));
      formula_.at_most_one(on_day);
    }
  }
}

// The most periods the entity can be busy in a week under its daily limit and its limit of days
// (the fullest days counted); no limit when locks hold some of its periods.
std::size_t Encoding::day_capacity(std::uint32_t entity) const {
  const Limits& limits = instance_.limits(entity);
  const std::uint32_t cells = instance_.cells();
  std::vector<std::size_t> per_day;
  for (std::uint32_t day = 0; day < instance_.days(); ++day) {
    std::size_t open = 0;
    for (std::uint32_t period = 0; period < instance_.periods(); ++period) {
      const Lit lit =
          busy_[0][static_cast<std::size_t>(entity) * cells + instance_.cell(day, period)];
      if (lit == kTrue) return static_cast<std::size_t>(-1);
      if (lit != kFalse) ++open;
    }
    per_day.push_back(limits.max_per_day ? std::min<std::size_t>(open, *limits.max_per_day) : open);
  }
  std::sort(per_day.begin(), per_day.end(), std::greater<>());
  if (limits.max_days && *limits.max_days < per_day.size()) per_day.resize(*limits.max_days);
  std::size_t capacity = 0;
  for (std::size_t periods : per_day) capacity += periods;
  return capacity;
}

// A complete week places every unit. An entity with as many lessons as periods it can use is
// busy in each of them; one with little slack has its free periods counted.
void Encoding::encode_implied() {
  for (Lit lit : placed_) formula_.add({lit});
  const std::uint32_t cells = instance_.cells();
  for (std::uint32_t entity = 0; entity < instance_.entities(); ++entity) {
    std::map<std::uint32_t, std::uint32_t> longest;  // unit -> periods it holds the entity
    bool shares_lock = false;
    for (std::uint32_t session : instance_.sessions_of(entity, View::Occupied)) {
      const std::uint32_t unit = instance_.unit_of(session);
      if (unit == kNoUnit) continue;
      auto& periods = longest[unit];
      periods = std::max(periods, instance_.session(session).duration);
      for (std::uint32_t locked : instance_.held_locks()) {
        shares_lock = shares_lock || instance_.partners(session, locked);
      }
    }
    if (shares_lock) continue;
    std::uint32_t demand = 0;
    for (const auto& [unit, periods] : longest) demand += periods;
    std::vector<Lit> open;
    for (std::uint32_t cell = 0; cell < cells; ++cell) {
      const Lit lit = busy_[0][static_cast<std::size_t>(entity) * cells + cell];
      if (lit != kFalse && lit != kTrue) open.push_back(lit);
    }
    const std::size_t capacity = std::min(open.size(), day_capacity(entity));
    if (demand > capacity) {
      // Counting alone refutes the week.
      const Lit contradiction = formula_.new_var();
      formula_.add({contradiction});
      formula_.add({-contradiction});
      short_entities_.push_back(entity);
      short_by_.push_back(static_cast<std::uint32_t>(demand - capacity));
      continue;
    }
    const auto slack = static_cast<std::uint32_t>(open.size() - demand);
    if (slack > kCountedSlack) continue;
    std::vector<Lit> idle;
    for (Lit lit : open) idle.push_back(-lit);
    formula_.at_most(idle, slack);
  }
}

namespace {

bool alike(const Session& a, const Session& b) {
  const auto same_starts = [](const std::vector<Start>& x, const std::vector<Start>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const Start& p, const Start& q) {
      return p.day == q.day && p.period == q.period && p.cost == q.cost;
    });
  };
  return a.duration == b.duration && a.teachers == b.teachers && a.sets == b.sets &&
         a.rooms == b.rooms && a.wanted == b.wanted && a.optional_rooms == b.optional_rooms &&
         same_starts(a.starts, b.starts);
}

}  // namespace

// Blocks of one activity that differ only in their number, all kept on different days, can trade
// places: of each such set of weeks only the one with the blocks in day order is searched. Under
// minimal change their previous starts tell them apart, so nothing is ordered there.
void Encoding::encode_interchangeable_blocks() {
  if (instance_.problem().minimal_change) return;
  for (const auto& sessions : instance_.activity_sessions()) {
    if (sessions.size() < 2) continue;
    bool ordered = true;
    for (std::uint32_t session : sessions) {
      const Session& s = instance_.session(session);
      const std::uint32_t unit = instance_.unit_of(session);
      ordered = ordered && unit != kNoUnit && instance_.units()[unit].sessions.size() == 1 &&
                !s.group && !s.lock && !s.adjacent_same_day && (s.block == 0 || s.different_day) &&
                alike(s, instance_.session(sessions.front()));
    }
    if (!ordered) continue;
    std::vector<std::uint32_t> run;
    for (std::uint32_t session : sessions) run.push_back(instance_.unit_of(session));
    for (std::size_t at = 1; at < run.size(); ++at) {
      // The later unit's day d needs the earlier one on a day before d.
      for (std::uint32_t day = 0; day < instance_.days(); ++day) {
        std::vector<Lit> clause{-unit_days_[run[at]][day]};
        for (std::uint32_t before = 0; before < day; ++before) {
          clause.push_back(unit_days_[run[at - 1]][before]);
        }
        formula_.add(std::move(clause));
      }
    }
    interchangeable_.push_back(std::move(run));
  }
}

}  // namespace vorne::solver
