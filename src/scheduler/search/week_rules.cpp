/*
 * Turns a project's hard constraints on the shape of a week into rules and sums how far a
 * timetable is from them, zero meaning that all of them hold. Each rule is measured on one
 * person's week of period masks. Teacher masks are read live from the model's occupancy, while
 * student-set masks come from a separate count of the lessons that name the set. The two sources
 * change separately, so code that moves a session must update the model and call count_own as
 * well, or the costs mix two different weeks.
 */
#include "scheduler/search/week_rules.hpp"

#include <algorithm>
#include <bit>
#include <variant>

#include "scheduler/model/constraint_compilation.hpp"
#include "scheduler/model/day_measures.hpp"

namespace vorne::scheduler {
namespace {

// An empty day costs nothing, so clearing a short day satisfies the rule as well as filling it.
// With a minimum of 3, a day of 1 period costs 2 and a day of none costs 0.
std::uint64_t shortfall(std::uint32_t min, DayMask day) {
  const auto periods = static_cast<std::uint32_t>(count_periods(day));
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
  // With days 0, 1 and 4 present the span is 4 - 0 + 1 = 5 days, less the 3 present, which leaves
  // 2 days off. An empty week has no span and is answered first.
  return present == 0 ? 0 : last - first + 1 - present;
}

std::uint64_t excess_holes(std::uint32_t most, DayMask day, DayMask breaks) {
  const std::uint32_t holes = count_holes_in_mask(day, breaks);
  return holes > most ? holes - most : 0;
}

bool shares_any(const std::vector<Index>& a, const std::vector<Index>& b) {
  return std::any_of(a.begin(), a.end(), [&](Index id) { return lists_index(b, id); });
}

}  // namespace

// Takes Minimum and MaxHoles rules only: any other kind would be counted as holes, so the week
// functions below deal with UnbrokenDays before calling it.
std::uint64_t day_cost(const DayRule& rule, DayMask day, DayMask breaks) {
  return rule.kind == DayRule::Kind::Minimum ? shortfall(rule.limit, day)
                                             : excess_holes(rule.limit, day, breaks);
}

std::uint64_t week_cost(const DayRule& rule, const Week& week, DayMask breaks) {
  if (rule.kind == DayRule::Kind::UnbrokenDays) return days_off_between(week);
  std::uint64_t sum = 0;
  for (DayMask day : week) sum += day_cost(rule, day, breaks);
  return sum;
}

// Counts days, not their size: under a minimum of 4, days of 1 and 2 periods cost 3 + 2 = 5 but
// are 2 broken days.
std::uint64_t broken_days(const DayRule& rule, const Week& week, DayMask breaks) {
  if (rule.kind == DayRule::Kind::UnbrokenDays) return days_off_between(week) > 0 ? 1 : 0;
  return static_cast<std::uint64_t>(std::count_if(
      week.begin(), week.end(), [&](DayMask day) { return day_cost(rule, day, breaks) > 0; }));
}

bool wants_change(const DayRule& rule, const Week& week, std::uint64_t day, DayMask breaks) {
  if (rule.kind != DayRule::Kind::UnbrokenDays) return day_cost(rule, week[day], breaks) > 0;
  if (week[day] != 0) return false;
  const auto present = [&](DayMask mask) { return mask != 0; };
  // Both ranges leave out the day itself. On the first or last day of the week one range is empty,
  // so a day off there never counts as a gap.
  return std::any_of(week.begin(), week.begin() + static_cast<std::ptrdiff_t>(day), present) &&
         std::any_of(week.begin() + static_cast<std::ptrdiff_t>(day) + 1, week.end(), present);
}

bool lists_index(const std::vector<Index>& ids, Index id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool shares_person(const ActivityRef& a, const ActivityRef& b) {
  return shares_any(a.teachers, b.teachers) || shares_any(a.occupied_sets, b.occupied_sets);
}

namespace {

// A minimum of 1 holds on every day present.
void add_minimum(std::vector<DayRule>& rules, bool teacher, Index person, std::uint32_t min) {
  if (person != kNone && min > 1) rules.push_back({DayRule::Kind::Minimum, teacher, person, min});
}

}  // namespace

std::vector<DayRule> collect_week_rules(const model::Institution& project,
                                        const SchedulingModel& model) {
  const ModelRules& ids = model.rules();
  std::vector<DayRule> rules;
  for (const model::Constraint& constraint : compile_constraints(project)) {
    if (!constraint.is_hard) continue;
    if (const auto* k = std::get_if<model::MinActivitiesPerDayTeacher>(&constraint.kind)) {
      add_minimum(rules, true, ids.teacher_ids.find(k->teacher_id), k->min);
    } else if (const auto* k =
                   std::get_if<model::MinActivitiesPerDayStudentSet>(&constraint.kind)) {
      add_minimum(rules, false, ids.student_set_ids.find(k->student_set_id), k->min);
    } else if (const auto* k = std::get_if<model::MaxHolesPerDayStudentSet>(&constraint.kind)) {
      const Index set = ids.student_set_ids.find(k->student_set_id);
      if (set != kNone) rules.push_back({DayRule::Kind::MaxHoles, false, set, k->max});
    } else if (const auto* k = std::get_if<model::TeacherConsecutiveDays>(&constraint.kind)) {
      // The feasibility test keeps the span within the limit; the days in it must all be worked.
      const Index teacher = ids.teacher_ids.find(k->teacher_id);
      // The limit stays 0 because the cost of UnbrokenDays never reads it.
      if (teacher != kNone) rules.push_back({DayRule::Kind::UnbrokenDays, true, teacher, 0});
    }
  }
  return rules;
}

NamedSetDays::NamedSetDays(const SchedulingModel& model)
    : count_(model.rules().student_set_ids.size() * model.days() * model.cell_periods(), 0),
      mask_(model.rules().student_set_ids.size() * model.days(), 0) {}

void NamedSetDays::count(const SchedulingModel& model, const ActivityRef& activity,
                         std::uint64_t day, DayMask covered, int step) {
  for (Index set : activity.own_sets) {
    const std::size_t at = model.person_day(set, day);
    // Each pass handles the lowest set bit, and rest &= rest - 1 clears it.
    for (DayMask rest = covered; rest != 0; rest &= rest - 1) {
      const int period = std::countr_zero(rest);
      std::uint32_t& count = count_[at * model.cell_periods() + period];
      count = static_cast<std::uint32_t>(static_cast<int>(count) + step);
      // Several lessons may name the set in the same period, so the bit goes only when the last
      // one leaves: at a count of 2, one removal leaves 1 and the period stays busy. A removal
      // must match an earlier addition, or the unsigned count wraps below zero.
      if (count == 0) {
        mask_[at] &= ~(DayMask{1} << period);
      } else {
        mask_[at] |= DayMask{1} << period;
      }
    }
  }
}

// The occurrences and the model are kept by reference and must outlive this object. The placements
// are only read here, to fill the set counts.
WeekRules::WeekRules(const model::Institution& project, const std::vector<Occurrence>& occurrences,
                     const SchedulingModel& model, const std::vector<Placement>& placements)
    : occurrences_(occurrences),
      rules_(collect_week_rules(project, model)),
      measured_(model),
      named_(model) {
  for (const Placement& p : placements) count_own(p, +1);
}

std::uint64_t WeekRules::total() const {
  std::uint64_t sum = 0;
  for (const DayRule& rule : rules_) sum += week_cost(rule, week(rule), measured_.break_mask());
  return sum;
}

DayMask WeekRules::mask(bool teacher, Index person, std::uint64_t day) const {
  if (!teacher) return named_.mask(measured_, person, day);
  return measured_.occupancy().teacher_busy[measured_.person_day(person, day)];
}

Week WeekRules::week(const DayRule& rule) const {
  Week days;
  fill_week(rule, days);
  return days;
}

void WeekRules::fill_week(const DayRule& rule, Week& days) const {
  days.resize(measured_.days());
  for (std::uint64_t day = 0; day < days.size(); ++day) {
    days[day] = mask(rule.teacher, rule.person, day);
  }
}

const ActivityRef& WeekRules::activity_of(const Placement& p) const {
  return measured_.activity(occurrences_[p.occurrence_index].activity_index);
}

// The day and period come from p, so a session must be removed with its old placement before being
// added with the new one.
void WeekRules::count_own(const Placement& p, int step) {
  const Occurrence& o = occurrences_[p.occurrence_index];
  named_.count(measured_, activity_of(p), p.day, measured_.block_mask(p.day, p.period, o.duration),
               step);
}

}  // namespace vorne::scheduler
