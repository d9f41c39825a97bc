/*
 * Keeps the cost of a week up to date while units are placed, moved and lifted. The cost is a sum
 * of numbered terms, each about an entity's day or week, an activity, a rule between activities, a
 * meeting or a unit. set lifts a unit's footprints from the count tables, lays them at the new
 * start and refreshes the terms the change can touch. refresh replaces a term's old share of cost_
 * and maintains the list of breached terms. build_tables has to run before any of this, since it
 * fixes the numbering and lays the locks.
 */
#include "solver/week/week.hpp"

#include <algorithm>
#include <bit>
#include <map>
#include <string>

namespace vorne::solver {

Week::Week(const Instance& instance)
    : instance_(&instance),
      days_(instance.days()),
      periods_(instance.periods()),
      choices_(instance.units().size(), kUnplaced) {
  for (std::uint32_t period = 0; period < periods_; ++period) {
    if (instance.is_break(period)) breaks_ |= std::uint64_t{1} << period;
  }
  // Must come first, because it sets terms_, which sizes the vectors below.
  build_tables();
  unplaced_ = static_cast<std::uint32_t>(choices_.size());
  const bool locks = !instance.held_locks().empty();
  value_.assign(terms_, Cost{});
  baseline_.assign(locks ? terms_ : 0, Cost{});
  breach_at_.assign(terms_, 0);
  touched_mark_.assign(terms_, 0);
  for (std::uint32_t id = 0; id < terms_; ++id) {
    // Measured while no unit is placed, and stored before refresh, which subtracts it.
    if (locks) baseline_[id] = term(id, true);
    refresh(id);
  }
}

void Week::build_tables() {
  const Instance& in = *instance_;
  const Problem& problem = in.problem();
  const std::uint32_t entities = in.entities();
  const std::size_t cells = static_cast<std::size_t>(entities) * days_ * periods_;
  // View 0 is Occupied and view 1 is Named. A cell lies at (entity * days_ + day) * periods_ +
  // period, and view 1 stays zero for entities whose views do not differ.
  for (std::size_t view = 0; view < 2; ++view) {
    counts_[view].assign(cells, 0);
    lock_counts_[view].assign(cells, 0);
  }
  min_gaps_.assign(problem.n_teachers, 0);
  for (const auto& [teacher, gaps] : problem.min_gaps_teacher) {
    // The largest of a teacher's rules holds. Zero means no rule, and the lesson start tables are
    // then not kept for that teacher.
    min_gaps_[teacher] = std::max(min_gaps_[teacher], gaps);
  }
  const std::size_t teacher_cells = static_cast<std::size_t>(problem.n_teachers) * days_ * periods_;
  lesson_starts_.assign(teacher_cells, 0);
  lesson_ends_.assign(teacher_cells, 0);
  consecutive_days_.resize(problem.n_teachers);
  for (const auto& [teacher, days] : problem.consecutive_days_teacher) {
    consecutive_days_[teacher].push_back(days);
  }

  // What each unit puts on each entity.
  const auto& units = in.units();
  footprints_.resize(units.size());
  for (std::uint32_t unit = 0; unit < units.size(); ++unit) {
    auto& prints = footprints_[unit];
    for (std::uint32_t session : units[unit].sessions) {
      const std::uint32_t length = in.session(session).duration;
      for (std::uint8_t view = 0; view < 2; ++view) {
        for (std::uint32_t entity :
             in.entities_of(session, view == 0 ? View::Occupied : View::Named)) {
          if (view == 1 && !in.views_differ(entity)) continue;
          // A teacher gets one footprint per session, so two sessions of a unit count twice.
          // Another entity gets one per view, as long as the longest session: lengths 1 and 2 for
          // the same set give a single footprint of length 2.
          if (!in.is_teacher(entity)) {
            const auto shared = std::find_if(prints.begin(), prints.end(), [&](const Footprint& f) {
              return f.entity == entity && f.view == view;
            });
            if (shared != prints.end()) {
              shared->length = std::max(shared->length, length);
              continue;
            }
          }
          prints.push_back({entity, view, length});
        }
      }
    }
  }
  // The locks, laid once, in both the week's counts and the counts of the locks alone.
  std::map<std::pair<std::string, std::uint32_t>, std::vector<std::uint32_t>> lock_groups;
  for (std::uint32_t session : in.held_locks()) {
    const Session& s = in.session(session);
    const auto day = static_cast<std::uint32_t>(s.lock->day);
    const auto period = static_cast<std::uint32_t>(s.lock->period);
    for (std::uint8_t view = 0; view < 2; ++view) {
      for (std::uint32_t entity :
           in.entities_of(session, view == 0 ? View::Occupied : View::Named)) {
        if (view == 1 && !in.views_differ(entity)) continue;
        for (std::uint32_t p = period; p < period + s.duration; ++p) {
          const std::size_t at = (static_cast<std::size_t>(entity) * days_ + day) * periods_ + p;
          // Partners of one option-group block share a set's period.
          bool shared = false;
          if (!in.is_teacher(entity) && s.group) {
            for (std::uint32_t other : in.held_locks()) {
              // An earlier partner makes the cell shared, so it is counted once: partner locks
              // over periods 2-3 and over period 2 leave a count of 1 at period 2. Stopping here
              // relies on held_locks being in ascending order.
              if (other >= session) break;
              const Session& o = in.session(other);
              if (!in.partners(session, other) || o.lock->day != day) continue;
              const auto& others = in.entities_of(other, view == 0 ? View::Occupied : View::Named);
              if (std::find(others.begin(), others.end(), entity) != others.end() &&
                  o.lock->period <= p && p < o.lock->period + o.duration) {
                shared = true;
              }
            }
          }
          if (shared) continue;
          ++counts_[view][at];
          ++lock_counts_[view][at];
        }
      }
    }
    for (std::uint32_t teacher : in.teachers_of(session)) {
      if (min_gaps_[teacher] == 0) continue;
      const std::size_t at = (static_cast<std::size_t>(teacher) * days_ + day) * periods_ + period;
      ++lesson_starts_[at];
      // Stored at the cell where the lesson starts, as the period just after it: a lock of 2
      // periods at period 3 writes 5 there.
      lesson_ends_[at] = static_cast<std::uint8_t>(period + s.duration);
    }
  }
  // Copied before any unit is laid, so these hold the locks alone.
  lock_lesson_starts_ = lesson_starts_;
  lock_lesson_ends_ = lesson_ends_;

  const auto& activities = in.activity_sessions();
  activity_apart_.resize(activities.size());
  for (std::uint32_t rule = 0; rule < problem.not_same_day.size(); ++rule) {
    const auto [a, b] = problem.not_same_day[rule];
    // The rule is listed under both activities so that moving either one refreshes it, and once
    // when they are the same.
    if (a < activities.size()) activity_apart_[a].push_back(rule);
    if (b < activities.size() && b != a) activity_apart_[b].push_back(rule);
  }
  if (problem.same_class_once_per_day) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint32_t>> met;
    for (std::uint32_t activity = 0; activity < activities.size(); ++activity) {
      for (std::uint32_t session : activities[activity]) {
        for (std::uint32_t teacher : in.teachers_of(session)) {
          for (std::uint32_t entity : in.entities_of(session, View::Occupied)) {
            if (in.is_teacher(entity)) continue;
            auto& list = met[{teacher, entity}];
            // Activities come in ascending order, so looking at the last entry is enough to avoid
            // repeats.
            if (list.empty() || list.back() != activity) list.push_back(activity);
          }
        }
      }
    }
    for (auto& [pair, list] : met) {
      // A pair met by a single activity gets no term. If activities 2 and 7 have the same teacher
      // and set, they form the meeting {2, 7}.
      if (list.size() >= 2) meetings_.push_back(std::move(list));
    }
  }
  std::vector<std::vector<std::uint32_t>> activity_meetings(activities.size());
  for (std::uint32_t meeting = 0; meeting < meetings_.size(); ++meeting) {
    for (std::uint32_t activity : meetings_[meeting])
      activity_meetings[activity].push_back(meeting);
  }
  unit_meetings_.resize(units.size());
  unit_activities_.resize(units.size());
  for (std::uint32_t unit = 0; unit < units.size(); ++unit) {
    for (std::uint32_t session : units[unit].sessions) {
      const std::uint32_t activity = in.session(session).activity;
      unit_activities_[unit].push_back(activity);
      for (std::uint32_t meeting : activity_meetings[activity])
        unit_meetings_[unit].push_back(meeting);
    }
    for (auto* list : {&unit_meetings_[unit], &unit_activities_[unit]}) {
      std::sort(list->begin(), list->end());
      list->erase(std::unique(list->begin(), list->end()), list->end());
    }
  }

  // The terms lie end to end, grouped by kind. With 3 entities and 5 days, day terms take 0 to 29,
  // week terms 30 to 35, and activities start at 36. term_id and kind_of both depend on this
  // order.
  day_base_ = 0;
  week_base_ = day_base_ + 2 * entities * days_;
  activity_base_ = week_base_ + 2 * entities;
  apart_base_ = activity_base_ + static_cast<std::uint32_t>(activities.size());
  meeting_base_ = apart_base_ + static_cast<std::uint32_t>(problem.not_same_day.size());
  unit_base_ = meeting_base_ + static_cast<std::uint32_t>(meetings_.size());
  terms_ = unit_base_ + static_cast<std::uint32_t>(units.size());
}

std::uint32_t Week::term_id(Kind kind, std::uint32_t index, std::uint32_t view,
                            std::uint32_t day) const {
  const std::uint32_t entities = instance_->entities();
  switch (kind) {
    case kDay:
      return day_base_ + (view * entities + index) * days_ + day;
    case kWeekOf:
      return week_base_ + view * entities + index;
    case kActivity:
      return activity_base_ + index;
    case kApart:
      return apart_base_ + index;
    case kMeeting:
      return meeting_base_ + index;
    case kUnit:
      return unit_base_ + index;
  }
  return 0;
}

// Reverses term_id by testing the bases in rising order. With 3 entities and 5 days, id 29 gives
// day 29 % 5 = 4, rest 5, view 5 / 3 = 1 and index 5 % 3 = 2; term_id turns these back into (3 +
// 2) * 5 + 4 = 29.
Week::Kind Week::kind_of(std::uint32_t id, std::uint32_t& index, std::uint32_t& view,
                         std::uint32_t& day) const {
  const std::uint32_t entities = instance_->entities();
  view = 0;
  day = 0;
  if (id < week_base_) {
    day = id % days_;
    const std::uint32_t rest = id / days_;
    view = rest / entities;
    index = rest % entities;
    return kDay;
  }
  if (id < activity_base_) {
    view = (id - week_base_) / entities;
    index = (id - week_base_) % entities;
    return kWeekOf;
  }
  if (id < apart_base_) {
    index = id - activity_base_;
    return kActivity;
  }
  if (id < meeting_base_) {
    index = id - apart_base_;
    return kApart;
  }
  if (id < unit_base_) {
    index = id - meeting_base_;
    return kMeeting;
  }
  index = id - unit_base_;
  return kUnit;
}

// A session without a unit stands at its lock, if it holds one. With locks_only, a session that
// has a unit counts as unplaced whatever its choice. The outputs are set only when the result is
// true.
bool Week::placed_on(std::uint32_t session, bool locks_only, std::uint32_t& day,
                     std::uint32_t& period) const {
  const std::uint32_t unit = instance_->unit_of(session);
  if (unit == kNoUnit) {
    if (!instance_->holds_lock(session)) return false;
    const GridPoint lock = *instance_->session(session).lock;
    day = static_cast<std::uint32_t>(lock.day);
    period = static_cast<std::uint32_t>(lock.period);
    return true;
  }
  if (locks_only || choices_[unit] == kUnplaced) return false;
  const UnitStart& start = instance_->units()[unit].starts[choices_[unit]];
  day = start.day;
  period = start.period;
  return true;
}

bool Week::start_of(std::uint32_t session, std::uint32_t& day, std::uint32_t& period) const {
  return placed_on(session, false, day, period);
}

void Week::refresh(std::uint32_t id) {
  Cost value = term(id, false);
  // Hard breaches the locks cause by themselves are not charged: with a baseline of 2, a value of
  // 3 leaves 1 and a value of 1 leaves 0. The other parts of the cost are not reduced.
  if (!baseline_.empty()) value.hard = std::max<std::int64_t>(0, value.hard - baseline_[id].hard);
  Cost& held = value_[id];
  const bool was = held.hard > 0;
  cost_ -= held;
  cost_ += value;
  held = value;
  if (was == (value.hard > 0)) return;
  if (!was) {
    breach_at_[id] = static_cast<std::uint32_t>(breached_.size());
    breached_.push_back(id);
  } else {
    const std::uint32_t at = breach_at_[id];
    // The last entry fills the gap, so removal takes constant time. Taking 4 out of [4, 9, 7]
    // gives [7, 9] and sets breach_at_[7] to 0; a term that is itself last is simply popped.
    breach_at_[breached_.back()] = at;
    breached_[at] = breached_.back();
    breached_.pop_back();
  }
}

// Adds or removes a unit's footprints at one start, by a sign of +1 or -1. A removal must name the
// choice that was laid, so that the same cells are touched and the unsigned counts return to their
// former values.
void Week::lay(std::uint32_t unit, std::int32_t choice, int sign) {
  if (choice == kUnplaced) return;
  const UnitStart& start = instance_->units()[unit].starts[choice];
  for (const Footprint& print : footprints_[unit]) {
    std::uint8_t* count = counts(print.view, print.entity, start.day);
    const std::uint32_t end = std::min(start.period + print.length, periods_);
    for (std::uint32_t p = start.period; p < end; ++p)
      count[p] = static_cast<std::uint8_t>(count[p] + sign);
    if (print.view == 0 && instance_->is_teacher(print.entity) && min_gaps_[print.entity] > 0) {
      const std::size_t at =
          (static_cast<std::size_t>(print.entity) * days_ + start.day) * periods_ + start.period;
      lesson_starts_[at] = static_cast<std::uint8_t>(lesson_starts_[at] + sign);
      // Not undone on removal, so an end has meaning only where lesson_starts_ is above zero.
      if (sign > 0) lesson_ends_[at] = static_cast<std::uint8_t>(end);
    }
  }
}

// Collects the terms that depend on the unit at this choice. set calls it for the old and the new
// choice because their day terms can differ; the round mark keeps the terms common to both from
// being listed twice.
void Week::note_terms(std::uint32_t unit, std::int32_t choice) {
  const auto note = [&](std::uint32_t id) {
    if (touched_mark_[id] == touch_round_) return;
    touched_mark_[id] = touch_round_;
    touched_.push_back(id);
  };
  for (const Footprint& print : footprints_[unit]) {
    if (choice != kUnplaced) {
      note(term_id(kDay, print.entity, print.view, instance_->units()[unit].starts[choice].day));
    }
    note(term_id(kWeekOf, print.entity, print.view));
  }
  for (std::uint32_t activity : unit_activities_[unit]) {
    note(term_id(kActivity, activity));
    for (std::uint32_t rule : activity_apart_[activity]) note(term_id(kApart, rule));
  }
  for (std::uint32_t meeting : unit_meetings_[unit]) note(term_id(kMeeting, meeting));
  note(term_id(kUnit, unit));
}

void Week::set(std::uint32_t unit, std::int32_t choice) {
  const std::int32_t old = choices_[unit];
  if (old == choice) return;
  // A new round voids the old marks without clearing them. When the counter wraps to 0, old marks
  // could match a coming round, so they are cleared and counting restarts at 1.
  if (++touch_round_ == 0) {
    std::fill(touched_mark_.begin(), touched_mark_.end(), 0);
    touch_round_ = 1;
  }
  touched_.clear();
  note_terms(unit, old);
  lay(unit, old, -1);
  choices_[unit] = choice;
  lay(unit, choice, +1);
  note_terms(unit, choice);
  if (old == kUnplaced) --unplaced_;
  if (choice == kUnplaced) ++unplaced_;
  // Comes last, so that terms are computed from the finished counts and choices_.
  for (std::uint32_t id : touched_) refresh(id);
}

// Units past the end of a shorter list keep their choice, and unchanged ones return from set at
// once. The list must not be longer than the units.
void Week::assign(const std::vector<std::int32_t>& choices) {
  for (std::uint32_t unit = 0; unit < choices.size(); ++unit) set(unit, choices[unit]);
}

std::vector<std::uint32_t> Week::penalised_units() const {
  std::vector<std::uint32_t> units;
  for (std::uint32_t id = 0; id < terms_; ++id) {
    if (value_[id].penalty <= 0) continue;
    const std::vector<std::uint32_t> more = units_of_term(id);
    units.insert(units.end(), more.begin(), more.end());
  }
  std::sort(units.begin(), units.end());
  units.erase(std::unique(units.begin(), units.end()), units.end());
  return units;
}

// Names the units behind a term. Day and week terms take the sessions placed now, a day term just
// those starting on that day; activities, rules and meetings take their sessions whether placed or
// not.
std::vector<std::uint32_t> Week::units_of_term(std::uint32_t id) const {
  std::uint32_t index = 0;
  std::uint32_t view = 0;
  std::uint32_t day = 0;
  const Kind kind = kind_of(id, index, view, day);
  const Instance& in = *instance_;
  std::vector<std::uint32_t> sessions;
  switch (kind) {
    case kDay:
    case kWeekOf:
      for (std::uint32_t session :
           in.sessions_of(index, view == 0 ? View::Occupied : View::Named)) {
        std::uint32_t on = 0;
        std::uint32_t period = 0;
        if (!placed_on(session, false, on, period)) continue;
        if (kind == kDay && on != day) continue;
        sessions.push_back(session);
      }
      break;
    case kActivity:
      sessions = in.activity_sessions()[index];
      break;
    case kApart: {
      const auto [a, b] = in.problem().not_same_day[index];
      sessions = in.activity_sessions()[a];
      const auto& more = in.activity_sessions()[b];
      sessions.insert(sessions.end(), more.begin(), more.end());
      break;
    }
    case kMeeting:
      for (std::uint32_t activity : meetings_[index]) {
        const auto& more = in.activity_sessions()[activity];
        sessions.insert(sessions.end(), more.begin(), more.end());
      }
      break;
    case kUnit:
      return {index};
  }
  std::vector<std::uint32_t> units;
  for (std::uint32_t session : sessions) {
    // Sessions without a unit, such as held locks, cannot be moved and drop out, so the result may
    // be empty.
    if (in.unit_of(session) != kNoUnit) units.push_back(in.unit_of(session));
  }
  std::sort(units.begin(), units.end());
  units.erase(std::unique(units.begin(), units.end()), units.end());
  return units;
}

}  // namespace vorne::solver
