#include "scheduler/report/scoring.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>

#include "scheduler/model/constraint_compilation.hpp"
#include "scheduler/report/scoring_tables.hpp"

namespace vorne::scheduler {
namespace {

using model::PlacedActivity;

enum class Counter { None, Teachers, Classes, Gaps, Preferences };

struct Charge {
  Counter counter = Counter::None;
  std::uint64_t excess = 0;
};

// The teachers' and sets' days are added to the tables the first time a rule asks for them.
struct Context {
  const model::Institution& project;
  const std::vector<PlacedActivity>& timetable;
  TimetableTables& tables;
  bool days_added = false;
};

std::uint32_t saturated(std::uint64_t value) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

void add(std::uint32_t& counter, std::uint64_t amount) {
  counter = saturated(std::uint64_t{counter} + amount);
}

std::uint64_t over(std::uint64_t value, std::uint64_t limit) {
  return value > limit ? value - limit : 0;
}

// Sum over the present days of one teacher or set of `measure(day)`.
template <class Measure>
std::uint64_t per_day(const EntityDays* days, Measure measure) {
  if (days == nullptr) return 0;
  std::uint64_t sum = 0;
  for (const auto& [day, entries] : *days) sum += measure(entries);
  return sum;
}

// Periods taught above the daily maximum.
std::uint64_t periods_over(const EntityDays* days, std::uint32_t max) {
  return per_day(days, [&](const DayEntries& e) { return over(e.periods.size(), max); });
}

// Holes above the daily maximum.
std::uint64_t holes_over(const EntityDays* days, const std::vector<std::uint64_t>& breaks,
                         std::uint32_t max) {
  return per_day(days,
                 [&](const DayEntries& e) { return over(count_holes(e.periods, breaks), max); });
}

// Periods missing to the daily minimum, on days with at least one period taught.
std::uint64_t periods_under(const EntityDays* days, std::uint32_t min) {
  return per_day(days, [&](const DayEntries& e) -> std::uint64_t {
    const std::uint64_t taught = e.periods.size();
    return taught >= 1 && taught < min ? min - taught : 0;
  });
}

// Back-to-back length above the maximum.
std::uint64_t run_over(const EntityDays* days, std::uint32_t max) {
  return per_day(days, [&](const DayEntries& e) { return over(longest_run(e.intervals), max); });
}

std::uint64_t days_over(const EntityDays* days, std::uint32_t max) {
  return days == nullptr ? 0 : over(days->size(), max);
}

// Present days not in one unbroken stretch, plus a stretch longer than allowed.
std::uint64_t consecutive_days_excess(const EntityDays* days, std::uint32_t allowed) {
  if (days == nullptr || days->empty()) return 0;
  const std::uint64_t span = days->rbegin()->first - days->begin()->first + 1;
  return (span - days->size()) + over(span, allowed);
}

// Covered periods of the matching sessions that fall on avoided slots.
template <class Matches>
std::uint64_t avoided_periods(const Context& ctx, const model::Slots& slots, Matches matches) {
  std::uint64_t count = 0;
  visit_avoided_periods(ctx.tables, ctx.timetable, slots, matches, [&](std::uint64_t) { ++count; });
  return count;
}

// Single-period blocks that start before the allowed period.
std::uint64_t early_single_periods(const Context& ctx, std::uint64_t from_period) {
  std::uint64_t count = 0;
  for (std::size_t i = 0; i < ctx.timetable.size(); ++i) {
    const PlacedActivity& placed = ctx.timetable[i];
    const model::Activity* activity = ctx.tables.placed_activities[i];
    if (activity == nullptr) continue;
    const auto& blocks = activity->blocks;
    if (placed.block_index >= blocks.size() || blocks[placed.block_index].duration != 1) continue;
    if (placed.start.period < from_period) ++count;
  }
  return count;
}

void need_days(Context& ctx) {
  if (ctx.days_added) return;
  add_entity_days(ctx.project, ctx.tables, ctx.timetable);
  ctx.days_added = true;
}
const EntityDays* teacher(Context& ctx, const std::string& id) {
  need_days(ctx);
  return find_days(ctx.tables.teachers, id);
}
const EntityDays* student_set(Context& ctx, const std::string& id) {
  need_days(ctx);
  return find_days(ctx.tables.student_sets, id);
}

// The counter and excess of one compiled rule; kinds that the model forbids outright charge none.
Charge charge(Context& ctx, const model::ConstraintKind& kind) {
  const auto& breaks = ctx.tables.breaks;
  return std::visit(
      [&](const auto& k) -> Charge {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, model::MaxActivitiesPerDayTeacher>) {
          return {Counter::Teachers, periods_over(teacher(ctx, k.teacher_id), k.max)};
        } else if constexpr (std::is_same_v<K, model::MaxActivitiesPerDayStudentSet>) {
          return {Counter::Classes, periods_over(student_set(ctx, k.student_set_id), k.max)};
        } else if constexpr (std::is_same_v<K, model::MinGapsBetweenActivitiesTeacher>) {
          return {Counter::Teachers, per_day(teacher(ctx, k.teacher_id), [&](const DayEntries& e) {
                    return std::uint64_t{count_short_gaps(e.intervals, breaks, k.min_gaps)};
                  })};
        } else if constexpr (std::is_same_v<K, model::MaxHolesPerDayTeacher>) {
          return {Counter::Gaps, holes_over(teacher(ctx, k.teacher_id), breaks, k.max)};
        } else if constexpr (std::is_same_v<K, model::MaxHolesPerDayStudentSet>) {
          return {Counter::Gaps, holes_over(student_set(ctx, k.student_set_id), breaks, k.max)};
        } else if constexpr (std::is_same_v<K, model::TeacherMaxDaysPerWeek>) {
          return {Counter::Teachers, days_over(teacher(ctx, k.teacher_id), k.max)};
        } else if constexpr (std::is_same_v<K, model::StudentSetMaxDaysPerWeek>) {
          return {Counter::Classes, days_over(student_set(ctx, k.student_set_id), k.max)};
        } else if constexpr (std::is_same_v<K, model::MinActivitiesPerDayTeacher>) {
          return {Counter::Teachers, periods_under(teacher(ctx, k.teacher_id), k.min)};
        } else if constexpr (std::is_same_v<K, model::MinActivitiesPerDayStudentSet>) {
          return {Counter::Classes, periods_under(student_set(ctx, k.student_set_id), k.min)};
        } else if constexpr (std::is_same_v<K, model::MaxConsecutiveHoursTeacher>) {
          return {Counter::Teachers, run_over(teacher(ctx, k.teacher_id), k.max)};
        } else if constexpr (std::is_same_v<K, model::MaxConsecutiveHoursStudentSet>) {
          return {Counter::Classes, run_over(student_set(ctx, k.student_set_id), k.max)};
        } else if constexpr (std::is_same_v<K, model::TeacherAvoidSlots>) {
          return {Counter::Preferences, avoided_periods(ctx, k.slots, [&](const auto& a) {
                    return lists_id(a.teacher_ids, k.teacher_id);
                  })};
        } else if constexpr (std::is_same_v<K, model::StudentSetAvoidSlots>) {
          return {Counter::Preferences, avoided_periods(ctx, k.slots, [&](const auto& a) {
                    return lists_id(a.student_set_ids, k.student_set_id);
                  })};
        } else if constexpr (std::is_same_v<K, model::ActivitiesNotSameDay>) {
          return {Counter::Preferences,
                  count_in_set(days_of_activity(ctx.timetable, k.activity_id_a),
                               days_of_activity(ctx.timetable, k.activity_id_b))};
        } else if constexpr (std::is_same_v<K, model::TeacherSubjectAvoidSlots>) {
          return {Counter::Preferences, avoided_periods(ctx, k.slots, [&](const auto& a) {
                    return a.subject_id == k.subject_id && lists_id(a.teacher_ids, k.teacher_id);
                  })};
        } else if constexpr (std::is_same_v<K, model::TeacherStudentSetAvoidSlots>) {
          return {Counter::Preferences, avoided_periods(ctx, k.slots, [&](const auto& a) {
                    return lists_id(a.teacher_ids, k.teacher_id) &&
                           lists_id(a.student_set_ids, k.student_set_id);
                  })};
        } else if constexpr (std::is_same_v<K, model::TeacherConsecutiveDays>) {
          return {Counter::Teachers, consecutive_days_excess(teacher(ctx, k.teacher_id), k.days)};
        } else if constexpr (std::is_same_v<K, model::TeacherSameClassOncePerDay>) {
          return {Counter::Teachers, count_same_class_twice(ctx.project.activities, ctx.timetable)};
        } else if constexpr (std::is_same_v<K, model::OneHourBlocksFromPeriod>) {
          return {Counter::Preferences, early_single_periods(ctx, k.period)};
        } else {
          return {};  // unavailability and subject slots: the model forbids them outright
        }
      },
      kind);
}

// Later blocks that must lie on other days but sit the day after or before an earlier block.
// Each later block looks only at the occurrences of its own activity (bucketed once), so the
// count costs a pass over the placements, not placements × occurrences.
std::uint64_t neighbouring_day_blocks(const std::vector<Occurrence>& occurrences,
                                      const std::vector<Placement>& placements) {
  std::vector<const Placement*> first_placement(occurrences.size(), nullptr);
  for (const auto& placement : placements) {
    auto& first = first_placement[placement.occurrence_index];
    if (first == nullptr) first = &placement;
  }
  // Occurrence indexes grouped by activity, in index order: by_activity[begin[a] .. begin[a+1]).
  std::size_t activities = 0;
  for (const Occurrence& o : occurrences) {
    activities = std::max<std::size_t>(activities, std::size_t{o.activity_index} + 1);
  }
  std::vector<std::size_t> begin(activities + 1, 0);
  for (const Occurrence& o : occurrences) ++begin[o.activity_index + 1];
  for (std::size_t a = 0; a < activities; ++a) begin[a + 1] += begin[a];
  std::vector<std::size_t> by_activity(occurrences.size());
  std::vector<std::size_t> fill(begin.begin(), begin.end() - 1);
  for (std::size_t i = 0; i < occurrences.size(); ++i) {
    by_activity[fill[occurrences[i].activity_index]++] = i;
  }
  std::uint64_t count = 0;
  for (const auto& placement : placements) {
    const Occurrence& later = occurrences[placement.occurrence_index];
    if (later.relation != model::BlockRelation::DifferentDay || later.block_index == 0) continue;
    for (std::size_t k = begin[later.activity_index]; k < begin[later.activity_index + 1]; ++k) {
      const std::size_t other = by_activity[k];
      const Occurrence& earlier = occurrences[other];
      if (earlier.block_index >= later.block_index || first_placement[other] == nullptr) continue;
      const std::uint64_t day = first_placement[other]->day;
      if (day + 1 == placement.day || placement.day + 1 == day) ++count;
    }
  }
  return count;
}

std::uint32_t& counter_of(PenaltyTotals& totals, Counter counter) {
  switch (counter) {
    case Counter::Teachers:
      return totals.teachers;
    case Counter::Classes:
      return totals.classes;
    case Counter::Gaps:
      return totals.gaps;
    default:
      return totals.preferences;
  }
}

}  // namespace

PenaltyTotals penalty_totals(const model::Institution& project,
                             const std::vector<Occurrence>& occurrences,
                             const std::vector<Placement>& placements,
                             const std::vector<PlacedActivity>& timetable) {
  PenaltyTotals totals;
  add(totals.preferences, neighbouring_day_blocks(occurrences, placements));
  TimetableTables tables = build_timetable_index(project, timetable);
  Context ctx{project, timetable, tables};
  for (const auto& constraint : compile_constraints(project)) {
    const Charge c = charge(ctx, constraint.kind);
    if (c.counter == Counter::None || c.excess == 0) continue;
    const std::uint64_t weight = constraint.is_hard ? kHardWeight : kSoftWeight;
    add(counter_of(totals, c.counter), saturated(c.excess) * weight);
  }
  return totals;
}

std::uint32_t count_same_class_twice(const std::vector<model::Activity>& activities,
                                     const std::vector<PlacedActivity>& timetable) {
  const ActivityIndex index = index_activities_by_id(activities);
  std::map<std::tuple<std::string, std::uint64_t, std::string>, std::set<std::string>> meetings;
  for (const auto& placed : timetable) {
    const auto found = index.find(placed.activity_id);
    if (found == index.end()) continue;
    const model::Activity& activity = *found->second;
    for (const auto& teacher_id : activity.teacher_ids) {
      for (const auto& set_id : activity.student_set_ids) {
        meetings[{teacher_id, placed.start.day, set_id}].insert(activity.id);
      }
    }
  }
  std::uint64_t count = 0;
  for (const auto& [key, ids] : meetings) count += ids.size() - 1;
  return saturated(count);
}

std::uint32_t count_in_set(const std::set<std::uint64_t>& a, const std::set<std::uint64_t>& b) {
  const auto& walked = a.size() <= b.size() ? a : b;
  const auto& other = a.size() <= b.size() ? b : a;
  std::uint32_t count = 0;
  for (std::uint64_t day : walked) count += other.contains(day) ? 1 : 0;
  return count;
}

}  // namespace vorne::scheduler
