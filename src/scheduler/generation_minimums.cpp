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

// Every pass lowers the shortfall or ends the repair, so this only bounds a very long tail.
constexpr std::size_t kMaxPasses = 64;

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

// Moves one session at a time, the one that lowers the shortfall most, until no move helps.
class MinimumRepair : public MinimumMeasure {
 public:
  MinimumRepair(const model::Institution& project, const std::vector<Occurrence>& occurrences,
                SchedulingModel& model, std::vector<Placement>& placements)
      : MinimumMeasure(project, occurrences, model, placements),
        model_(model),
        placements_(placements) {}

  void run(const std::function<bool()>& cancelled) {
    if (empty()) return;
    for (std::size_t pass = 0; pass < kMaxPasses; ++pass) {
      if (cancelled && cancelled()) return;
      bool moved = false;
      for (const DayRule& rule : rules_) {
        for (std::uint64_t day = 0; day < model_.days(); ++day) {
          if (wants(rule, week(rule), day, model_.break_mask())) {
            moved = improve(rule, day) || moved;
          }
        }
      }
      if (!moved) return;
    }
  }

 private:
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
                          std::vector<Placement>& placements,
                          const std::function<bool()>& cancelled) {
  MinimumRepair(project, occurrences, model, placements).run(cancelled);
}

}  // namespace vorne::scheduler
