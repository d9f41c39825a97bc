#include "solver/week/week.hpp"

#include <algorithm>
#include <bit>
#include <map>
#include <string>

namespace vorne::solver {
namespace {

std::int64_t excess(std::int64_t value, std::optional<std::uint32_t> limit) {
  return limit && value > *limit ? value - *limit : 0;
}

// Free periods that are not breaks, between the first and the last busy one.
std::int64_t count_holes(std::uint64_t busy, std::uint64_t breaks) {
  if (busy == 0) return 0;
  const int first = std::countr_zero(busy);
  const int last = 63 - std::countl_zero(busy);
  const std::uint64_t below_last = last == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << last) - 1;
  const std::uint64_t span = below_last & ~((std::uint64_t{1} << first) - 1);
  return std::popcount(span & ~busy & ~breaks);
}

std::int64_t longest_run(std::uint64_t busy) {
  std::int64_t longest = 0;
  for (; busy != 0; busy &= busy << 1) ++longest;
  return longest;
}

}  // namespace

Week::Week(const Instance& instance)
    : instance_(&instance),
      days_(instance.days()),
      periods_(instance.periods()),
      choices_(instance.units().size(), kUnplaced) {
  for (std::uint32_t period = 0; period < periods_; ++period) {
    if (instance.is_break(period)) breaks_ |= std::uint64_t{1} << period;
  }
  build_tables();
  unplaced_ = static_cast<std::uint32_t>(choices_.size());
  const bool locks = !instance.held_locks().empty();
  value_.assign(terms_, Cost{});
  baseline_.assign(locks ? terms_ : 0, Cost{});
  breach_at_.assign(terms_, 0);
  touched_mark_.assign(terms_, 0);
  for (std::uint32_t id = 0; id < terms_; ++id) {
    if (locks) baseline_[id] = term(id, true);
    refresh(id);
  }
}

void Week::build_tables() {
  const Instance& in = *instance_;
  const Problem& problem = in.problem();
  const std::uint32_t entities = in.entities();
  const std::size_t cells = static_cast<std::size_t>(entities) * days_ * periods_;
  for (std::size_t view = 0; view < 2; ++view) {
    counts_[view].assign(cells, 0);
    lock_counts_[view].assign(cells, 0);
  }
  min_gaps_.assign(problem.n_teachers, 0);
  for (const auto& [teacher, gaps] : problem.min_gaps_teacher) {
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
      lesson_ends_[at] = static_cast<std::uint8_t>(period + s.duration);
    }
  }
  lock_lesson_starts_ = lesson_starts_;
  lock_lesson_ends_ = lesson_ends_;

  const auto& activities = in.activity_sessions();
  activity_apart_.resize(activities.size());
  for (std::uint32_t rule = 0; rule < problem.not_same_day.size(); ++rule) {
    const auto [a, b] = problem.not_same_day[rule];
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
            if (list.empty() || list.back() != activity) list.push_back(activity);
          }
        }
      }
    }
    for (auto& [pair, list] : met) {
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

Cost Week::day_term(std::uint32_t entity, std::uint32_t view, std::uint32_t day,
                    bool locks_only) const {
  const Instance& in = *instance_;
  const bool merged = !in.views_differ(entity);
  if (view == 1 && merged) return {};
  const std::size_t at = (static_cast<std::size_t>(entity) * days_ + day) * periods_;
  const std::uint8_t* count = &(locks_only ? lock_counts_ : counts_)[view][at];
  std::uint64_t busy = 0;
  std::int64_t clashes = 0;
  for (std::uint32_t p = 0; p < periods_; ++p) {
    if (count[p] == 0) continue;
    busy |= std::uint64_t{1} << p;
    clashes += count[p] - 1;
  }
  const Limits& limits = in.limits(entity);
  const std::int64_t taught = std::popcount(busy);
  const std::int64_t holes = count_holes(busy, breaks_);
  Cost cost;
  if (view == 0) {
    cost.hard += clashes;
    cost.hard += excess(taught, limits.max_per_day);
    cost.hard += excess(longest_run(busy), limits.max_consecutive);
    cost.hard += excess(holes, limits.max_holes);
    if (in.is_teacher(entity) && min_gaps_[entity] > 0) {
      // Each lesson against the one that starts before it.
      const std::uint8_t* starts = &(locks_only ? lock_lesson_starts_ : lesson_starts_)[at];
      const std::uint8_t* ends = &(locks_only ? lock_lesson_ends_ : lesson_ends_)[at];
      std::int64_t last_end = -1;
      for (std::uint32_t p = 0; p < periods_; ++p) {
        for (std::uint8_t n = 0; n < starts[p]; ++n) {
          if (last_end >= 0) {
            std::int64_t free = 0;
            for (std::int64_t q = last_end; q < p; ++q)
              free += !in.is_break(static_cast<std::uint32_t>(q));
            cost.hard += std::max<std::int64_t>(0, std::int64_t{min_gaps_[entity]} - free);
          }
          last_end = ends[p];
        }
      }
    }
  }
  if (view == 1 || merged) {
    // Locks alone may leave a day short, but lessons placed beside them mend it: a short day
    // is never kept as given.
    if (busy != 0 && limits.min_per_day && !locks_only) {
      cost.hard += std::max<std::int64_t>(0, std::int64_t{*limits.min_per_day} - taught);
    }
    if (view == 1) cost.hard += excess(holes, limits.max_holes);
    cost.penalty += excess(taught, limits.soft_max_per_day);
    if (busy != 0 && limits.soft_min_per_day) {
      cost.penalty += std::max<std::int64_t>(0, std::int64_t{*limits.soft_min_per_day} - taught);
    }
    cost.penalty += excess(holes, limits.soft_max_holes);
  }
  return cost;
}

Cost Week::week_term(std::uint32_t entity, std::uint32_t view, bool locks_only) const {
  const Instance& in = *instance_;
  const bool merged = !in.views_differ(entity);
  if (view == 1 && merged) return {};
  std::uint64_t present = 0;
  for (std::uint32_t day = 0; day < days_; ++day) {
    const std::size_t at = (static_cast<std::size_t>(entity) * days_ + day) * periods_;
    const std::uint8_t* count = &(locks_only ? lock_counts_ : counts_)[view][at];
    for (std::uint32_t p = 0; p < periods_; ++p) {
      if (count[p] != 0) {
        present |= std::uint64_t{1} << day;
        break;
      }
    }
  }
  const Limits& limits = in.limits(entity);
  const std::int64_t days = std::popcount(present);
  Cost cost;
  if (view == 0) {
    cost.hard += excess(days, limits.max_days);
    if (in.is_teacher(entity) && present != 0) {
      const std::int64_t span = (63 - std::countl_zero(present)) - std::countr_zero(present) + 1;
      for (std::uint32_t longest : consecutive_days_[entity]) {
        cost.hard += std::max<std::int64_t>(0, span - longest) + (span - days);
      }
    }
  }
  if (view == 1 || merged) cost.penalty += excess(days, limits.soft_max_days);
  return cost;
}

Cost Week::activity_term(std::uint32_t activity, bool locks_only) const {
  const Instance& in = *instance_;
  const auto& sessions = in.activity_sessions()[activity];
  Cost cost;
  for (std::uint32_t later : sessions) {
    const Session& s = in.session(later);
    if (!s.different_day && !s.adjacent_same_day) continue;
    std::uint32_t day = 0;
    std::uint32_t period = 0;
    if (!placed_on(later, locks_only, day, period)) continue;
    for (std::uint32_t earlier : sessions) {
      const Session& o = in.session(earlier);
      std::uint32_t other_day = 0;
      std::uint32_t other_period = 0;
      if (o.block >= s.block || !placed_on(earlier, locks_only, other_day, other_period)) continue;
      if (s.different_day) {
        if (other_day == day) ++cost.hard;
        if (other_day + 1 == day || day + 1 == other_day) ++cost.penalty;
      }
      if (s.adjacent_same_day && o.block + 1 == s.block) {
        const bool adjacent = other_day == day && (other_period + o.duration == period ||
                                                   period + s.duration == other_period);
        if (!adjacent) ++cost.hard;
      }
    }
  }
  return cost;
}

std::uint64_t Week::activity_days(std::uint32_t activity, bool locks_only) const {
  std::uint64_t days = 0;
  for (std::uint32_t session : instance_->activity_sessions()[activity]) {
    std::uint32_t day = 0;
    std::uint32_t period = 0;
    if (placed_on(session, locks_only, day, period)) days |= std::uint64_t{1} << day;
  }
  return days;
}

Cost Week::apart_term(std::uint32_t rule, bool locks_only) const {
  const auto [a, b] = instance_->problem().not_same_day[rule];
  const auto& activities = instance_->activity_sessions();
  Cost cost;
  if (a >= activities.size() || b >= activities.size()) return cost;
  if (a != b) {
    cost.hard = std::popcount(activity_days(a, locks_only) & activity_days(b, locks_only));
    return cost;
  }
  std::uint32_t per_day[64] = {};
  for (std::uint32_t session : activities[a]) {
    std::uint32_t day = 0;
    std::uint32_t period = 0;
    if (placed_on(session, locks_only, day, period)) ++per_day[day];
  }
  for (std::uint32_t count : per_day) cost.hard += count > 1 ? count - 1 : 0;
  return cost;
}

Cost Week::meeting_term(std::uint32_t meeting, bool locks_only) const {
  std::uint32_t per_day[64] = {};
  for (std::uint32_t activity : meetings_[meeting]) {
    for (std::uint64_t days = activity_days(activity, locks_only); days != 0; days &= days - 1) {
      ++per_day[std::countr_zero(days)];
    }
  }
  Cost cost;
  for (std::uint32_t count : per_day) cost.hard += count > 1 ? count - 1 : 0;
  return cost;
}

Cost Week::unit_term(std::uint32_t unit) const {
  const Unit& u = instance_->units()[unit];
  const std::int32_t choice = choices_[unit];
  Cost cost;
  if (choice != kUnplaced) cost.penalty = u.starts[choice].cost;
  for (std::uint32_t session : u.sessions) {
    const auto& previous = instance_->session(session).previous;
    if (!previous) continue;
    const bool kept = choice != kUnplaced && previous->day == u.starts[choice].day &&
                      previous->period == u.starts[choice].period;
    if (!kept) ++cost.moves;
  }
  return cost;
}

Cost Week::term(std::uint32_t id, bool locks_only) const {
  std::uint32_t index = 0;
  std::uint32_t view = 0;
  std::uint32_t day = 0;
  switch (kind_of(id, index, view, day)) {
    case kDay:
      return day_term(index, view, day, locks_only);
    case kWeekOf:
      return week_term(index, view, locks_only);
    case kActivity:
      return activity_term(index, locks_only);
    case kApart:
      return apart_term(index, locks_only);
    case kMeeting:
      return meeting_term(index, locks_only);
    case kUnit:
      return locks_only ? Cost{} : unit_term(index);
  }
  return {};
}

void Week::refresh(std::uint32_t id) {
  Cost value = term(id, false);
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
    breach_at_[breached_.back()] = at;
    breached_[at] = breached_.back();
    breached_.pop_back();
  }
}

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
      if (sign > 0) lesson_ends_[at] = static_cast<std::uint8_t>(end);
    }
  }
}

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
  for (std::uint32_t id : touched_) refresh(id);
}

void Week::assign(const std::vector<std::int32_t>& choices) {
  for (std::uint32_t unit = 0; unit < choices.size(); ++unit) set(unit, choices[unit]);
}

std::vector<std::uint32_t> Week::units_of_breach(std::size_t position) const {
  std::uint32_t index = 0;
  std::uint32_t view = 0;
  std::uint32_t day = 0;
  const Kind kind = kind_of(breached_[position], index, view, day);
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
      break;
  }
  std::vector<std::uint32_t> units;
  for (std::uint32_t session : sessions) {
    if (in.unit_of(session) != kNoUnit) units.push_back(in.unit_of(session));
  }
  std::sort(units.begin(), units.end());
  units.erase(std::unique(units.begin(), units.end()), units.end());
  return units;
}

}  // namespace vorne::solver
