#include "scheduler/generation_minimums.hpp"

#include <algorithm>
#include <bit>
#include <variant>

#include "scheduler/constraint_compilation.hpp"
#include "scheduler/day_measures.hpp"
#include "scheduler/generation_candidates.hpp"
#include "scheduler/generation_removal.hpp"
#include "scheduler/placement.hpp"

namespace vorne::scheduler {
namespace {

// Every pass lowers the shortfall or ends the descent, so this only bounds a very long tail.
constexpr std::size_t kMaxPasses = 64;
// A descent can stop where no single move or exchange helps although the rules can all hold:
// a random move then shakes the week and the descent starts again, this many times at most.
constexpr std::size_t kMaxKicks = 40;

// A rule on the shape of a week that no single block can be refused for: a day present below
// its minimum, a teacher's present days with a day off between them, or a class's day with too
// many holes between the lessons that name it (the feasibility test counts the lessons of its
// groups too, the report does not).
struct DayRule {
  enum class Kind { Minimum, UnbrokenDays, MaxHoles };
  Kind kind = Kind::Minimum;
  bool teacher = false;
  Index person = kNone;
  std::uint32_t limit = 0;  // the minimum of periods, or the most holes
};

using Week = std::vector<DayMask>;

std::uint64_t shortfall(std::uint32_t min, DayMask day) {
  const auto periods = static_cast<std::uint32_t>(std::popcount(day));
  return periods > 0 && periods < min ? min - periods : 0;
}

// The days off between the first and the last day present.
std::uint64_t days_off_between(const Week& week) {
  std::uint64_t present = 0, first = week.size(), last = 0;
  for (std::uint64_t day = 0; day < week.size(); ++day) {
    if (week[day] == 0) continue;
    ++present;
    first = std::min(first, day);
    last = day;
  }
  return present == 0 ? 0 : last - first + 1 - present;
}

std::uint64_t excess_holes(std::uint32_t most, DayMask day, DayMask breaks) {
  const std::uint32_t holes = count_holes_in_mask(day, breaks);
  return holes > most ? holes - most : 0;
}

std::uint64_t day_cost(const DayRule& rule, DayMask day, DayMask breaks) {
  return rule.kind == DayRule::Kind::Minimum ? shortfall(rule.limit, day)
                                             : excess_holes(rule.limit, day, breaks);
}

std::uint64_t cost(const DayRule& rule, const Week& week, DayMask breaks) {
  if (rule.kind == DayRule::Kind::UnbrokenDays) return days_off_between(week);
  std::uint64_t sum = 0;
  for (DayMask day : week) sum += day_cost(rule, day, breaks);
  return sum;
}

// Whether the rule asks for a change on this day: it is present but short, or a day off in the
// middle of the week.
bool wants(const DayRule& rule, const Week& week, std::uint64_t day, DayMask breaks) {
  if (rule.kind != DayRule::Kind::UnbrokenDays) return day_cost(rule, week[day], breaks) > 0;
  if (week[day] != 0) return false;
  const auto present = [&](DayMask mask) { return mask != 0; };
  return std::any_of(week.begin(), week.begin() + static_cast<std::ptrdiff_t>(day), present) &&
         std::any_of(week.begin() + static_cast<std::ptrdiff_t>(day) + 1, week.end(), present);
}

bool lists(const std::vector<Index>& ids, Index id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool shares_any(const std::vector<Index>& a, const std::vector<Index>& b) {
  return std::any_of(a.begin(), a.end(), [&](Index id) { return lists(b, id); });
}

// Two lessons that cannot overlap: a teacher or a class in common.
bool shares_person(const ActivityRef& a, const ActivityRef& b) {
  return shares_any(a.teachers, b.teachers) || shares_any(a.occupied_sets, b.occupied_sets);
}

// The hard minimums of a timetable and how far its days fall short of them.
class MinimumMeasure {
 public:
  MinimumMeasure(const model::Institution& project, const std::vector<Occurrence>& occurrences,
                 const SchedulingModel& model, const std::vector<Placement>& placements)
      : occurrences_(occurrences), measured_(model) {
    collect_rules(project);
    own_count_.assign(model.rules().student_set_ids.size() * model.days() * model.cell_periods(),
                      0);
    own_mask_.assign(model.rules().student_set_ids.size() * model.days(), 0);
    for (const Placement& p : placements) count_own(p, +1);
  }

  std::uint64_t total() const {
    std::uint64_t sum = 0;
    for (const DayRule& rule : rules_) sum += cost(rule, week(rule), measured_.break_mask());
    return sum;
  }

  bool empty() const { return rules_.empty(); }

 protected:
  DayMask mask(bool teacher, Index person, std::uint64_t day) const {
    const std::size_t at = measured_.person_day(person, day);
    return teacher ? measured_.occupancy().teacher_busy[at] : own_mask_[at];
  }

  Week week(const DayRule& rule) const {
    Week days(measured_.days());
    for (std::uint64_t day = 0; day < days.size(); ++day) {
      days[day] = mask(rule.teacher, rule.person, day);
    }
    return days;
  }

  const ActivityRef& activity_of(const Placement& p) const {
    return measured_.activity(occurrences_[p.occurrence_index].activity_index);
  }

  // The periods of a set are those of the lessons that name it, counted per cell.
  void count_own(const Placement& p, int step) {
    const Occurrence& o = occurrences_[p.occurrence_index];
    const DayMask covered = measured_.block_mask(p.day, p.period, o.duration);
    for (Index set : activity_of(p).own_sets) {
      const std::size_t at = measured_.person_day(set, p.day);
      for (DayMask rest = covered; rest != 0; rest &= rest - 1) {
        const int period = std::countr_zero(rest);
        std::uint32_t& count = own_count_[at * measured_.cell_periods() + period];
        count = static_cast<std::uint32_t>(static_cast<int>(count) + step);
        if (count == 0) {
          own_mask_[at] &= ~(DayMask{1} << period);
        } else {
          own_mask_[at] |= DayMask{1} << period;
        }
      }
    }
  }

  const std::vector<Occurrence>& occurrences_;
  std::vector<DayRule> rules_;

 private:
  void collect_rules(const model::Institution& project) {
    const ModelRules& rules = measured_.rules();
    for (const model::Constraint& constraint : compile_constraints(project)) {
      if (!constraint.is_hard) continue;
      if (const auto* k = std::get_if<model::MinActivitiesPerDayTeacher>(&constraint.kind)) {
        add_minimum(true, rules.teacher_ids.find(k->teacher_id), k->min);
      } else if (const auto* k =
                     std::get_if<model::MinActivitiesPerDayStudentSet>(&constraint.kind)) {
        add_minimum(false, rules.student_set_ids.find(k->student_set_id), k->min);
      } else if (const auto* k = std::get_if<model::MaxHolesPerDayStudentSet>(&constraint.kind)) {
        const Index set = rules.student_set_ids.find(k->student_set_id);
        if (set != kNone) rules_.push_back({DayRule::Kind::MaxHoles, false, set, k->max});
      } else if (const auto* k = std::get_if<model::TeacherConsecutiveDays>(&constraint.kind)) {
        // The feasibility test keeps the span within the limit; the days in it must all be worked.
        const Index teacher = rules.teacher_ids.find(k->teacher_id);
        if (teacher != kNone) rules_.push_back({DayRule::Kind::UnbrokenDays, true, teacher, 0});
      }
    }
  }

  // A minimum of 1 holds on every day present.
  void add_minimum(bool teacher, Index person, std::uint32_t min) {
    if (person != kNone && min > 1) {
      rules_.push_back({DayRule::Kind::Minimum, teacher, person, min});
    }
  }

  const SchedulingModel& measured_;
  std::vector<std::uint32_t> own_count_;  // [set-day cell]: lessons naming the set there
  std::vector<DayMask> own_mask_;         // [set-day]
};

// Moves one session at a time, the one that lowers the shortfall most; when none helps, a session
// takes the slot of another, which moves on. It stops when nothing helps.
class MinimumRepair : public MinimumMeasure {
 public:
  MinimumRepair(const model::Institution& project, const std::vector<Occurrence>& occurrences,
                SchedulingModel& model, std::vector<Placement>& placements)
      : MinimumMeasure(project, occurrences, model, placements),
        model_(model),
        placements_(placements) {}

  // Descends, then shakes and descends again, keeping the best week found.
  void run(GenerationRandom& random, const std::function<bool()>& cancelled) {
    if (empty()) return;
    descend(cancelled);
    std::uint64_t best = total();
    std::vector<Placement> kept = placements_;
    for (std::size_t kick = 0; kick < kMaxKicks && best > 0; ++kick) {
      if (cancelled && cancelled()) break;
      if (!shake(random)) break;
      descend(cancelled);
      const std::uint64_t reached = total();
      if (reached < best) {
        best = reached;
        kept = placements_;
      } else {
        restore(kept);
      }
    }
  }

 private:
  void descend(const std::function<bool()>& cancelled) {
    for (std::size_t pass = 0; pass < kMaxPasses; ++pass) {
      if (cancelled && cancelled()) return;
      bool moved = false;
      for (const DayRule& rule : rules_) {
        for (std::uint64_t day = 0; day < model_.days(); ++day) {
          if (wants(rule, week(rule), day, model_.break_mask())) {
            moved = (improve(rule, day) || exchange(rule, day)) || moved;
          }
        }
      }
      if (!moved) return;
    }
  }

  // Moves, to a random start that every rule of the feasibility test accepts, a random session of
  // a person whose week breaks a rule (into or out of the day at fault), or a session of that
  // day sharing a teacher or a class with one of the person's, which may be what holds it back.
  bool shake(GenerationRandom& random) {
    std::vector<std::pair<const DayRule*, std::uint64_t>> faults;
    for (const DayRule& rule : rules_) {
      for (std::uint64_t day = 0; day < model_.days(); ++day) {
        if (wants(rule, week(rule), day, model_.break_mask())) faults.push_back({&rule, day});
      }
    }
    if (faults.empty()) return false;
    const auto [rule, day] = faults[random.below(faults.size())];
    std::vector<std::size_t> own;
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      if (involves(*rule, placements_[position])) own.push_back(position);
    }
    const auto near = [&](const Placement& p) {
      if (p.day != day) return false;
      return std::any_of(own.begin(), own.end(), [&](std::size_t position) {
        return shares_person(activity_of(p), activity_of(placements_[position]));
      });
    };
    std::vector<std::pair<std::size_t, Placement>> moves;
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      const Placement p = placements_[position];
      const Occurrence& o = occurrences_[p.occurrence_index];
      const bool person = involves(*rule, p);
      if (o.lock || o.group || !(person || near(p))) continue;
      take(p);
      if (removal_keeps_rules(model_, occurrences_, placements_, {p}, {position})) {
        for (std::uint64_t target_day = 0; target_day < model_.days(); ++target_day) {
          if (target_day == p.day || (person && p.day != day && target_day != day)) continue;
          for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
            if (const auto pick = pick_feasible_candidate({{target_day, period}}, model_,
                                                          activity_of(p), o, kNone)) {
              moves.push_back(
                  {position, {pick->day, pick->period, p.occurrence_index, pick->room}});
            }
          }
        }
      }
      put(p);
    }
    if (moves.empty()) return false;
    const auto& [position, to] = moves[random.below(moves.size())];
    take(placements_[position]);
    put(to);
    placements_[position] = to;
    return true;
  }

  // Puts the week back as `kept` holds it; only the moved sessions change.
  void restore(const std::vector<Placement>& kept) {
    for (std::size_t position = 0; position < kept.size(); ++position) {
      if (placements_[position] == kept[position]) continue;
      take(placements_[position]);
      put(kept[position]);
      placements_[position] = kept[position];
    }
  }

  struct Move {
    std::size_t position = 0;
    FeasiblePick pick;
    std::int64_t delta = 0;
  };

  bool involves(const DayRule& rule, const Placement& p) const {
    const ActivityRef& activity = activity_of(p);
    return lists(rule.teacher ? activity.teachers : activity.own_sets, rule.person);
  }

  void take(const Placement& p) {
    const Occurrence& o = occurrences_[p.occurrence_index];
    unplace_occurrence(model_, activity_of(p), o.duration, p.day, p.period, p.room);
    count_own(p, -1);
  }

  void put(const Placement& p) {
    const Occurrence& o = occurrences_[p.occurrence_index];
    place_occurrence(model_, activity_of(p), o.duration, p.day, p.period, p.room, kNone);
    count_own(p, +1);
  }

  // With the session taken out: how much the cost of every rule on one of its teachers or sets
  // changes when it goes from `from` to `to`.
  std::int64_t delta(const Placement& from, const FeasiblePick& to) const {
    const std::uint32_t duration = occurrences_[from.occurrence_index].duration;
    const DayMask old_cover = model_.block_mask(from.day, from.period, duration);
    const DayMask new_cover = model_.block_mask(to.day, to.period, duration);
    std::int64_t change = 0;
    for (const DayRule& rule : rules_) {
      if (!involves(rule, from)) continue;
      Week before = week(rule);
      Week after = before;
      before[from.day] |= old_cover;
      after[to.day] |= new_cover;
      change += static_cast<std::int64_t>(cost(rule, after, model_.break_mask())) -
                static_cast<std::int64_t>(cost(rule, before, model_.break_mask()));
    }
    return change;
  }

  // The best single move of a session of the rule's person out of `day` or into it.
  bool improve(const DayRule& rule, std::uint64_t day) {
    std::optional<Move> best;
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      const Placement p = placements_[position];
      const Occurrence& o = occurrences_[p.occurrence_index];
      if (o.lock || o.group || !involves(rule, p)) continue;
      take(p);
      if (removal_keeps_rules(model_, occurrences_, placements_, {p}, {position})) {
        consider_targets(p, position, day, best);
      }
      put(p);
    }
    if (!best || best->delta >= 0) return false;
    const Placement from = placements_[best->position];
    take(from);
    const Placement to{best->pick.day, best->pick.period, from.occurrence_index, best->pick.room};
    put(to);
    placements_[best->position] = to;
    return true;
  }

  // A session on `day` may go to any other day; one on another day may come to `day`.
  void consider_targets(const Placement& p, std::size_t position, std::uint64_t day,
                        std::optional<Move>& best) const {
    const Occurrence& o = occurrences_[p.occurrence_index];
    const ActivityRef& activity = activity_of(p);
    for (std::uint64_t target_day = 0; target_day < model_.days(); ++target_day) {
      if (target_day == p.day || (p.day != day && target_day != day)) continue;
      for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
        const auto pick =
            pick_feasible_candidate({{target_day, period}}, model_, activity, o, kNone);
        if (!pick) continue;
        const std::int64_t change = delta(p, *pick);
        if (change < 0 && (!best || change < best->delta)) best = Move{position, *pick, change};
      }
    }
  }

  // The cost of every rule on a teacher or set of either session, as the model now stands.
  std::uint64_t touching_cost(const Placement& a, const Placement& b) const {
    std::uint64_t sum = 0;
    for (const DayRule& rule : rules_) {
      if (involves(rule, a) || involves(rule, b)) {
        sum += cost(rule, week(rule), model_.break_mask());
      }
    }
    return sum;
  }

  // The position of the one movable session that shares a teacher or a class with `p` over the
  // periods `p` would cover at `slot`; none when no session or several do.
  std::optional<std::size_t> single_blocker(const Placement& p, const model::TimeSlot& slot) const {
    const std::uint32_t duration = occurrences_[p.occurrence_index].duration;
    const DayMask covered = model_.block_mask(slot.day, slot.period, duration);
    if (covered == 0) return std::nullopt;
    const ActivityRef& activity = activity_of(p);
    std::optional<std::size_t> blocker;
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      const Placement& q = placements_[position];
      if (q.day != slot.day || q.occurrence_index == p.occurrence_index) continue;
      const Occurrence& o = occurrences_[q.occurrence_index];
      if ((model_.block_mask(q.day, q.period, o.duration) & covered) == 0) continue;
      if (!shares_person(activity, activity_of(q))) continue;
      if (blocker || o.lock || o.group) return std::nullopt;
      blocker = position;
    }
    return blocker;
  }

  struct Exchange {
    std::size_t position = 0, other = 0;
    Placement to, other_to;
    std::int64_t delta = 0;
  };

  // A session of the rule's person goes where one other session stands, into `day` or out of it,
  // and that session goes to its best feasible start.
  bool exchange(const DayRule& rule, std::uint64_t day) {
    std::optional<Exchange> best;
    for (std::size_t position = 0; position < placements_.size(); ++position) {
      const Placement p = placements_[position];
      const Occurrence& o = occurrences_[p.occurrence_index];
      if (o.lock || o.group || !involves(rule, p)) continue;
      for (std::uint64_t target_day = 0; target_day < model_.days(); ++target_day) {
        if (target_day == p.day || (p.day != day && target_day != day)) continue;
        for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
          if (const auto blocker = single_blocker(p, {target_day, period})) {
            consider_exchange(position, *blocker, {target_day, period}, best);
          }
        }
      }
    }
    if (!best) return false;
    take(placements_[best->position]);
    take(placements_[best->other]);
    put(best->to);
    put(best->other_to);
    placements_[best->position] = best->to;
    placements_[best->other] = best->other_to;
    return true;
  }

  void consider_exchange(std::size_t position, std::size_t other, const model::TimeSlot& slot,
                         std::optional<Exchange>& best) {
    const Placement p = placements_[position];
    const Placement q = placements_[other];
    const std::uint64_t before = touching_cost(p, q);
    take(p);
    take(q);
    const Occurrence& o = occurrences_[p.occurrence_index];
    if (const auto pick = pick_feasible_candidate({slot}, model_, activity_of(p), o, kNone)) {
      const Placement to{pick->day, pick->period, p.occurrence_index, pick->room};
      put(to);
      if (removal_keeps_rules(model_, occurrences_, placements_, {p, q}, {position, other})) {
        const Occurrence& moved = occurrences_[q.occurrence_index];
        for (const model::TimeSlot& next : non_break_slots(model_)) {
          const auto on = pick_feasible_candidate({next}, model_, activity_of(q), moved, kNone);
          if (!on) continue;
          const Placement other_to{on->day, on->period, q.occurrence_index, on->room};
          put(other_to);
          const auto change = static_cast<std::int64_t>(touching_cost(to, other_to)) -
                              static_cast<std::int64_t>(before);
          take(other_to);
          if (change < 0 && (!best || change < best->delta)) {
            best = Exchange{position, other, to, other_to, change};
          }
        }
      }
      take(to);
    }
    put(q);
    put(p);
  }

  SchedulingModel& model_;
  std::vector<Placement>& placements_;
};

}  // namespace

std::uint64_t daily_minimum_shortfall(const model::Institution& project,
                                      const std::vector<Occurrence>& occurrences,
                                      const SchedulingModel& model,
                                      const std::vector<Placement>& placements) {
  return MinimumMeasure(project, occurrences, model, placements).total();
}

void raise_daily_minimums(const model::Institution& project,
                          const std::vector<Occurrence>& occurrences, SchedulingModel& model,
                          std::vector<Placement>& placements, GenerationRandom& random,
                          const std::function<bool()>& cancelled) {
  MinimumRepair(project, occurrences, model, placements).run(random, cancelled);
}

}  // namespace vorne::scheduler
