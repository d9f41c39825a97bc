/*
 * Turns one rule, held as a variant, into a counter and an excess, or tells the caller which
 * person, slots or sessions the rule concerns. Per-day rules go through per_day, which adds one
 * small measure over a person's present days; the days worked and the days in a row are measured
 * on the list of days as a whole. A person rule takes two steps: person_of_rule names whose days
 * to fetch, then person_rule_charge measures them. Slot rules are matched session by session and
 * leave the counting to the caller. Nothing here keeps state.
 */
#include "scheduler/report/rule_charges.hpp"

#include <type_traits>
#include <variant>

#include "scheduler/model/day_measures.hpp"

namespace vorne::scheduler {
namespace {

// The comparison comes first because the values are unsigned: 3 against a limit of 5 would
// otherwise wrap to a huge excess instead of 0.
std::uint64_t over(std::uint64_t value, std::uint64_t limit) {
  return value > limit ? value - limit : 0;
}

// Sum over the present days of one teacher or set of `measure(day)`.
template <class Measure>
std::uint64_t per_day(const EntityDays* days, Measure measure) {
  // A person with no placed session has no entry in the tables, so the per-day measures all give 0
  // here, the daily minimums included.
  if (days == nullptr) return 0;
  std::uint64_t sum = 0;
  for (const auto& [day, entries] : *days) sum += measure(entries);
  return sum;
}

// Periods taught above the daily maximum.
std::uint64_t periods_over(const EntityDays* days, std::uint32_t max) {
  // Each day is held to the limit alone, and a light day never offsets a heavy one: with a maximum
  // of 4, days of 6 and 2 periods give 2 + 0 = 2. A period taught twice is listed twice and so
  // counts twice.
  return per_day(days, [&](const DayEntries& e) { return over(e.periods.size(), max); });
}

// Holes above the daily maximum.
std::uint64_t holes_over(const EntityDays* days, std::span<const std::uint64_t> breaks,
                         std::uint32_t max) {
  return per_day(days,
                 [&](const DayEntries& e) { return over(count_holes(e.periods, breaks), max); });
}

// Periods missing to the daily minimum, on days with at least one period taught.
std::uint64_t periods_under(const EntityDays* days, std::uint32_t min) {
  return per_day(days, [&](const DayEntries& e) -> std::uint64_t {
    // A day can be present with no period at all, through a session of 0 periods; it is not
    // charged. With a minimum of 3, days of 1, 0 and 4 periods give 2 + 0 + 0 = 2.
    const std::uint64_t taught = e.periods.size();
    return taught >= 1 && taught < min ? min - taught : 0;
  });
}

// Back-to-back length above the maximum.
std::uint64_t run_over(const EntityDays* days, std::uint32_t max) {
  return per_day(days, [&](const DayEntries& e) { return over(longest_run(e.intervals), max); });
}

// Free periods missing between neighbouring lessons.
std::uint64_t short_gaps(const EntityDays* days, std::span<const std::uint64_t> breaks,
                         std::uint32_t min_gaps) {
  return per_day(days, [&](const DayEntries& e) {
    return std::uint64_t{count_short_gaps(e.intervals, breaks, min_gaps)};
  });
}

std::uint64_t days_over(const EntityDays* days, std::uint32_t max) {
  // This reads the size of the list itself rather than going through per_day, so it needs its own
  // null test. A day holding nothing but a session of 0 periods still counts as worked.
  return days == nullptr ? 0 : over(days->size(), max);
}

// Present days not in one unbroken stretch, plus a stretch longer than allowed.
std::uint64_t consecutive_days_excess(const EntityDays* days, std::uint32_t allowed) {
  if (days == nullptr || days->empty()) return 0;
  // Relies on the days being sorted and distinct: the first and last entries then bound the week,
  // and the span is at least the number of days, so the subtraction below cannot wrap. Days 0, 1
  // and 3 with 3 allowed span 4 days: one missing day plus one day too many gives 2.
  const std::uint64_t span = days->rbegin()->first - days->begin()->first + 1;
  return (span - days->size()) + over(span, allowed);
}

}  // namespace

// The id returned points into `kind`, so the rule must outlive the result. A kind that matches no
// branch falls silently to Kind::None, so a new person rule has to be added both here and in
// person_rule_charge; with either one missing, the scoring charges it nothing.
RulePerson person_of_rule(const model::ConstraintKind& kind) {
  return std::visit(
      [](const auto& k) -> RulePerson {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, model::MaxActivitiesPerDayTeacher> ||
                      std::is_same_v<K, model::MinGapsBetweenActivitiesTeacher> ||
                      std::is_same_v<K, model::MaxHolesPerDayTeacher> ||
                      std::is_same_v<K, model::TeacherMaxDaysPerWeek> ||
                      std::is_same_v<K, model::MinActivitiesPerDayTeacher> ||
                      std::is_same_v<K, model::MaxConsecutiveHoursTeacher> ||
                      std::is_same_v<K, model::TeacherConsecutiveDays>) {
          return {RulePerson::Kind::Teacher, &k.teacher_id};
        } else if constexpr (std::is_same_v<K, model::MaxActivitiesPerDayStudentSet> ||
                             std::is_same_v<K, model::MaxHolesPerDayStudentSet> ||
                             std::is_same_v<K, model::StudentSetMaxDaysPerWeek> ||
                             std::is_same_v<K, model::MinActivitiesPerDayStudentSet> ||
                             std::is_same_v<K, model::MaxConsecutiveHoursStudentSet>) {
          return {RulePerson::Kind::StudentSet, &k.student_set_id};
        } else {
          return {};
        }
      },
      kind);
}

bool charged_by_day(const model::ConstraintKind& kind) {
  // These three depend on the week as a whole: five days worked against a maximum of 4 give an
  // excess of 1, while any one of those days measured alone gives 0. The answer has meaning for
  // person rules only, since other kinds also return true.
  return !std::holds_alternative<model::TeacherMaxDaysPerWeek>(kind) &&
         !std::holds_alternative<model::StudentSetMaxDaysPerWeek>(kind) &&
         !std::holds_alternative<model::TeacherConsecutiveDays>(kind);
}

RuleCharge person_rule_charge(const model::ConstraintKind& kind, const EntityDays* days,
                              std::span<const std::uint64_t> breaks) {
  using C = PenaltyCounter;
  return std::visit(
      [&](const auto& k) -> RuleCharge {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, model::MaxActivitiesPerDayTeacher>) {
          return {C::Teachers, periods_over(days, k.max)};
        } else if constexpr (std::is_same_v<K, model::MaxActivitiesPerDayStudentSet>) {
          return {C::Classes, periods_over(days, k.max)};
        } else if constexpr (std::is_same_v<K, model::MinGapsBetweenActivitiesTeacher>) {
          return {C::Teachers, short_gaps(days, breaks, k.min_gaps)};
        } else if constexpr (std::is_same_v<K, model::MaxHolesPerDayTeacher> ||
                             std::is_same_v<K, model::MaxHolesPerDayStudentSet>) {
          // Holes of teachers and of student sets share one counter, whereas the other measures
          // are split between Teachers and Classes.
          return {C::Gaps, holes_over(days, breaks, k.max)};
        } else if constexpr (std::is_same_v<K, model::TeacherMaxDaysPerWeek>) {
          return {C::Teachers, days_over(days, k.max)};
        } else if constexpr (std::is_same_v<K, model::StudentSetMaxDaysPerWeek>) {
          return {C::Classes, days_over(days, k.max)};
        } else if constexpr (std::is_same_v<K, model::MinActivitiesPerDayTeacher>) {
          return {C::Teachers, periods_under(days, k.min)};
        } else if constexpr (std::is_same_v<K, model::MinActivitiesPerDayStudentSet>) {
          return {C::Classes, periods_under(days, k.min)};
        } else if constexpr (std::is_same_v<K, model::MaxConsecutiveHoursTeacher>) {
          return {C::Teachers, run_over(days, k.max)};
        } else if constexpr (std::is_same_v<K, model::MaxConsecutiveHoursStudentSet>) {
          return {C::Classes, run_over(days, k.max)};
        } else if constexpr (std::is_same_v<K, model::TeacherConsecutiveDays>) {
          return {C::Teachers, consecutive_days_excess(days, k.days)};
        } else {
          // The default charge carries PenaltyCounter::None, which the scoring loop skips.
          return {};
        }
      },
      kind);
}

const model::Slots* avoided_slots_of(const model::ConstraintKind& kind) {
  return std::visit(
      [](const auto& k) -> const model::Slots* {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, model::TeacherAvoidSlots> ||
                      std::is_same_v<K, model::StudentSetAvoidSlots> ||
                      std::is_same_v<K, model::TeacherSubjectAvoidSlots> ||
                      std::is_same_v<K, model::TeacherStudentSetAvoidSlots>) {
          // The address is that of the list inside `kind`, which works because the visitor takes
          // its argument by reference; a copy would leave the pointer dangling.
          return &k.slots;
        } else {
          return nullptr;
        }
      },
      kind);
}

bool slot_rule_matches(const model::ConstraintKind& kind, const model::Activity& activity) {
  return std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, model::TeacherAvoidSlots>) {
          return lists_id(activity.teacher_ids, k.teacher_id);
        } else if constexpr (std::is_same_v<K, model::StudentSetAvoidSlots>) {
          return lists_id(activity.student_set_ids, k.student_set_id);
        } else if constexpr (std::is_same_v<K, model::TeacherSubjectAvoidSlots>) {
          // Both conditions must hold on the same activity: the teacher's sessions in other
          // subjects are left alone, as are other teachers' sessions in this subject.
          return activity.subject_id == k.subject_id && lists_id(activity.teacher_ids, k.teacher_id);
        } else if constexpr (std::is_same_v<K, model::TeacherStudentSetAvoidSlots>) {
          return lists_id(activity.teacher_ids, k.teacher_id) &&
                 lists_id(activity.student_set_ids, k.student_set_id);
        } else {
          return false;
        }
      },
      kind);
}

bool early_single_period(const model::Activity& activity, std::uint64_t block_index,
                         std::uint64_t period, std::uint64_t from_period) {
  const auto& blocks = activity.blocks;
  // The index is tested before the block is read, so a session whose block does not exist is not
  // charged. The duration must be exactly 1. With from_period 2, one-period blocks starting at 0
  // or 1 match and one starting at 2 does not.
  if (block_index >= blocks.size() || blocks[block_index].duration != 1) return false;
  return period < from_period;
}

}  // namespace vorne::scheduler
