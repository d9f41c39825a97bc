// The hard rules as clauses over the encoding's literals: an entity's day and week, the
// activities' rules, the implied constraints of a complete week and the order of
// interchangeable blocks.

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "solver/sat/encoding.hpp"

namespace vorne::solver {
namespace {

// Slack under which the free periods of a nearly full entity are counted in clauses.
constexpr std::uint32_t kCountedSlack = 8;

}  // namespace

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
