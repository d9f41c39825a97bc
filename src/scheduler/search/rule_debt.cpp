/*
 * Puts a number on how far a week breaks its rules, per teacher, class and activity, so that a
 * move can be weighed by the change in the total. RuleDebt gathers the limits once in its
 * constructor, then works each debt out from the week it is handed and stores none. Touched
 * collects whom a move may affect, without repeats. DebtLedger keeps the last settled debts: move
 * the week, ask change for the difference, then call settle if the move stays. One walk over the
 * days yields both a debt and the days that owe it.
 */
#include "scheduler/search/rule_debt.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <bit>
#include <type_traits>
#include <variant>

#include "scheduler/model/constraint_compilation.hpp"

#include "scheduler/model/day_measures.hpp"

namespace vorne::scheduler {
namespace {

// An absent limit owes nothing, and a value at or under its limit owes nothing either, so the
// unsigned subtraction cannot wrap. A load of 7 against a limit of 5 owes 2.
std::uint32_t excess(std::uint64_t value, std::optional<std::uint32_t> limit) {
  return limit && value > *limit ? static_cast<std::uint32_t>(value - *limit) : 0;
}

// Several constraints may name one person, and the smallest value wins: 6 and then 4 leaves 4, in
// either order. An absent limit takes the first value as it is.
void lower(std::optional<std::uint32_t>& limit, std::uint32_t value) {
  limit = limit ? std::min(*limit, value) : value;
}

// Tests whether a limit is present, not its value, so a limit of 0 counts as one.
bool limits_days(const PersonRules& rules) {
  return rules.max_per_day || rules.max_days_per_week || rules.max_consecutive_hours ||
         rules.max_holes_per_day || rules.min_gaps || rules.consecutive_days;
}

// Whether two meetings may name one class: a class seen twice always shares its bit of the
// set's index, most days of distinct classes share none.
bool may_meet_a_class_twice(const std::vector<ClassMeeting>& meetings) {
  std::uint64_t seen = 0;
  for (const ClassMeeting& meeting : meetings) {
    // Sets 3 and 67 both fall on bit 3, so true means only "perhaps" and the full comparison must
    // follow. False is proof that the classes are distinct.
    const std::uint64_t bit = std::uint64_t{1} << (meeting.student_set % 64);
    if ((seen & bit) != 0) return true;
    seen |= bit;
  }
  return false;
}

// A teacher meeting one class in two different activities on one day: each activity after the
// first that meets the class counts once.
std::uint32_t repeated_meetings(const std::vector<ClassMeeting>& meetings) {
  if (!may_meet_a_class_twice(meetings)) return 0;
  std::uint32_t repeated = 0;
  // Compares each meeting with the earlier ones. For one class met in activities 1, 2, 1 the
  // second meeting counts, a new activity for a class already met; the third does not, as its
  // activity was seen before. The result is 1.
  for (std::size_t i = 0; i < meetings.size(); ++i) {
    bool first_of_pair = true, class_met = false;
    for (std::size_t j = 0; j < i; ++j) {
      if (meetings[j].student_set != meetings[i].student_set) continue;
      if (meetings[j].activity == meetings[i].activity) first_of_pair = false;
      class_met = true;
    }
    repeated += first_of_pair && class_met;
  }
  return repeated;
}

}  // namespace

RuleDebt::RuleDebt(const model::Institution& project, const SchedulingModel& model)
    : teachers_(model.rules().teacher_ids.size()),
      sets_(model.rules().student_set_ids.size()),
      activities_(model.rules().activity_ids.size()) {
  const ModelRules& rules = model.rules();
  // The model's own limits come first and the hard constraints then tighten them. The reverse
  // order would overwrite what tighten had set.
  for (std::size_t teacher = 0; teacher < teachers_.size(); ++teacher) {
    teachers_[teacher].limits = rules.teachers[teacher];
  }
  for (std::size_t set = 0; set < sets_.size(); ++set) sets_[set].limits = rules.student_sets[set];
  for (const model::Constraint& constraint : compile_constraints(project)) {
    if (constraint.is_hard) tighten(constraint.kind, model);
  }
  for (const DayRule& rule : collect_week_rules(project, model)) {
    Rating& rating = rule.teacher ? teachers_[rule.person] : sets_[rule.person];
    rating.week_rules.push_back(rule);
    rating.rated = true;
  }
  // Must follow tighten, which can give a limit to a person who had none; an unrated person is
  // skipped by teacher_owed and set_owed. The or keeps the mark set by a week rule. The once-a-day
  // rule for classes belongs to the whole model, so it rates every teacher.
  for (std::size_t teacher = 0; teacher < teachers_.size(); ++teacher) {
    teachers_[teacher].rated = teachers_[teacher].rated || rules.same_class_once_per_day ||
                               limits_days(teachers_[teacher].limits);
  }
  for (std::size_t set = 0; set < sets_.size(); ++set) {
    sets_[set].rated = sets_[set].rated || limits_days(sets_[set].limits);
  }
  for (std::size_t id = 0; id < activities_.size(); ++id) {
    activities_[id].rated = !rules.not_same_day[id].empty();
  }
  // The rating belongs to the activity id, so one entry that asks for blocks on different days
  // sets it for all entries with that id.
  for (const ActivityRef& activity : rules.activities) {
    if (!activity.later_blocks_on_other_days) continue;
    activities_[activity.id].rated = true;
    activities_[activity.id].one_block_a_day = true;
  }
}

// Finds the person by the id field the constraint carries, then narrows that person's limit. An id
// absent from the model, or a kind with neither field, leaves everything unchanged, as does a kind
// with no branch below.
void RuleDebt::tighten(const model::ConstraintKind& kind, const SchedulingModel& model) {
  const IdTable& teacher_ids = model.rules().teacher_ids;
  const IdTable& set_ids = model.rules().student_set_ids;
  const auto teacher = [&](const std::string& id) -> PersonRules* {
    const Index index = teacher_ids.find(id);
    return index == kNone ? nullptr : &teachers_[index].limits;
  };
  const auto set = [&](const std::string& id) -> PersonRules* {
    const Index index = set_ids.find(id);
    return index == kNone ? nullptr : &sets_[index].limits;
  };
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        using namespace model;
        PersonRules* rules = nullptr;
        if constexpr (requires { k.teacher_id; }) rules = teacher(k.teacher_id);
        // A constraint that carries both ids is taken as the teacher's. Without the inner test the
        // class would replace the teacher found just before.
        if constexpr (requires { k.student_set_id; }) {
          if constexpr (!requires { k.teacher_id; }) rules = set(k.student_set_id);
        }
        if (rules == nullptr) return;
        if constexpr (std::is_same_v<K, MaxActivitiesPerDayTeacher> ||
                      std::is_same_v<K, MaxActivitiesPerDayStudentSet>) {
          lower(rules->max_per_day, k.max);
        } else if constexpr (std::is_same_v<K, MaxHolesPerDayTeacher> ||
                             std::is_same_v<K, MaxHolesPerDayStudentSet>) {
          lower(rules->max_holes_per_day, k.max);
        } else if constexpr (std::is_same_v<K, TeacherMaxDaysPerWeek> ||
                             std::is_same_v<K, StudentSetMaxDaysPerWeek>) {
          lower(rules->max_days_per_week, k.max);
        } else if constexpr (std::is_same_v<K, MaxConsecutiveHoursTeacher> ||
                             std::is_same_v<K, MaxConsecutiveHoursStudentSet>) {
          lower(rules->max_consecutive_hours, k.max);
        } else if constexpr (std::is_same_v<K, TeacherConsecutiveDays>) {
          lower(rules->consecutive_days, k.days);
        } else if constexpr (std::is_same_v<K, MinGapsBetweenActivitiesTeacher>) {
          // The larger value is the stricter one here, so this takes the maximum where the other
          // limits take the minimum.
          rules->min_gaps = std::max(rules->min_gaps.value_or(0), k.min_gaps);
        }
      },
      kind);
}

namespace {

// A set of days is held as the bits of one 64-bit word, and the arrays of loads have a slot for
// each bit.
constexpr std::size_t kMostDays = 64;

// What a rule on days counts against one day: a short day owes the periods it lacks, or those it
// would have to give away to be left empty, whichever is fewer; holes too many owe their excess.
std::uint32_t day_debt(const DayRule& rule, DayMask day, DayMask breaks) {
  const std::uint64_t cost = day_cost(rule, day, breaks);
  if (rule.kind != DayRule::Kind::Minimum) return static_cast<std::uint32_t>(cost);
  // A day of 2 periods that lacks 3 owes 2, as emptying it is cheaper; a day of 4 that lacks 1
  // owes 1. An empty day owes nothing under a minimum.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(cost, count_periods(day)));
}

// The periods of the lightest days present that must move for at most `most` days to remain:
// a week one day over its limit owes the periods of the day that is easiest to empty.
std::uint32_t periods_beyond_days(std::array<std::uint32_t, kMostDays> loads, std::size_t days,
                                  std::optional<std::uint32_t> most) {
  if (!most) return 0;
  // The loads come in by value because this step and the partial sort below reorder them. Empty
  // days are squeezed out first, or they would pass for the lightest days and cost nothing to give
  // up.
  std::uint32_t* end = std::remove(loads.data(), loads.data() + days, 0u);
  const auto present = static_cast<std::size_t>(end - loads.data());
  if (present <= *most) return 0;
  const std::size_t extra = present - *most;
  // Brings the lightest days to the front without sorting the rest. Loads 5, 0, 2, 4, 6 with at
  // most 3 days leave 4 present and 1 extra, so the debt is 2. With a limit of 0 every present day
  // is extra and the whole load is owed.
  std::nth_element(loads.data(), loads.data() + extra, end);
  std::uint32_t periods = 0;
  for (std::size_t i = 0; i < extra; ++i) periods += loads[i];
  return periods;
}

// The periods outside the best window of `width` days in a row.
std::uint32_t periods_outside_window(const std::array<std::uint32_t, kMostDays>& loads,
                                     std::size_t days, std::optional<std::uint32_t> width) {
  if (!width || *width >= days) return 0;
  std::uint32_t total = 0, window = 0, best = 0;
  for (std::size_t day = 0; day < days; ++day) total += loads[day];
  // Slides a sum over the days, dropping the one that falls out behind. Loads 4, 0, 3, 5, 0 with a
  // width of 2 give a best window of 8 out of 12, so 4 is owed. The shorter sums at the start do
  // no harm: they never exceed the first full window.
  for (std::size_t day = 0; day < days; ++day) {
    window += loads[day];
    if (day >= *width) window -= loads[day - *width];
    best = std::max(best, window);
  }
  return total - best;
}

// The present days that must be emptied for at most `most` to remain: the lightest ones, every
// day as light as the heaviest of them included (any of those may be the one to give up).
std::uint64_t lightest_days_beyond(const std::array<std::uint32_t, kMostDays>& loads,
                                   std::size_t days, std::optional<std::uint32_t> most) {
  if (!most) return 0;
  std::array<std::uint32_t, kMostDays> present{};
  std::size_t count = 0;
  for (std::size_t day = 0; day < days; ++day) {
    if (loads[day] != 0) present[count++] = loads[day];
  }
  if (count <= *most) return 0;
  const std::size_t extra = count - *most;
  // At least one day is extra here, so the index cannot fall below zero. Loads 2, 5, 2, 6 with at
  // most 3 days have one extra day of load 2, and both days of load 2 are marked although emptying
  // one is enough.
  std::nth_element(present.data(), present.data() + extra - 1, present.data() + count);
  const std::uint32_t heaviest_given = present[extra - 1];
  std::uint64_t mask = 0;
  for (std::size_t day = 0; day < days; ++day) {
    if (loads[day] != 0 && loads[day] <= heaviest_given) mask |= std::uint64_t{1} << day;
  }
  return mask;
}

// The present days outside the first best window of `width` days in a row.
std::uint64_t days_outside_window(const std::array<std::uint32_t, kMostDays>& loads,
                                  std::size_t days, std::optional<std::uint32_t> width) {
  if (!width || *width >= days || periods_outside_window(loads, days, width) == 0) return 0;
  std::uint32_t window = 0, best = 0;
  std::size_t best_end = *width - 1;
  for (std::size_t day = 0; day < days; ++day) {
    window += loads[day];
    if (day >= *width) window -= loads[day - *width];
    // Unlike the sum of periods, the position matters here, so only full windows compete, and the
    // strict comparison keeps the earliest of equals. Loads 4, 0, 3, 5, 0 with a width of 2 end
    // the best window on day 3, which leaves day 0 to be marked.
    if (day + 1 >= *width && window > best) {
      best = window;
      best_end = day;
    }
  }
  std::uint64_t mask = 0;
  for (std::size_t day = 0; day < days; ++day) {
    // Adding the width on the left avoids an unsigned subtraction that could wrap.
    const bool inside = day <= best_end && day + *width > best_end;
    if (loads[day] != 0 && !inside) mask |= std::uint64_t{1} << day;
  }
  return mask;
}

}  // namespace

// A null pointer asks for the debt alone and spares the work of finding the days.
std::uint32_t RuleDebt::teacher(const SearchWeek& week, Index teacher) const {
  return teacher_owed(week, teacher, nullptr);
}

std::uint32_t RuleDebt::set(const SearchWeek& week, Index set) const {
  return set_owed(week, set, nullptr);
}

std::uint32_t RuleDebt::activity(const SearchWeek& week, Index activity_id) const {
  return activity_owed(week, activity_id, nullptr);
}

// The mask has to start at zero, because teacher_owed only adds bits to it and leaves it untouched
// for an unrated teacher.
std::uint64_t RuleDebt::teacher_days(const SearchWeek& week, Index teacher) const {
  std::uint64_t days = 0;
  teacher_owed(week, teacher, &days);
  return days;
}

std::uint64_t RuleDebt::set_days(const SearchWeek& week, Index set) const {
  std::uint64_t days = 0;
  set_owed(week, set, &days);
  return days;
}

std::uint64_t RuleDebt::activity_days(const SearchWeek& week, Index activity_id) const {
  std::uint64_t days = 0;
  activity_owed(week, activity_id, &days);
  return days;
}

// Adds up what each day owes by itself, then what only the whole week can show: too many days,
// days outside the window, and days off between working days. Debts under different rules add up,
// so one long day can owe under several of them.
std::uint32_t RuleDebt::teacher_owed(const SearchWeek& week, Index teacher,
                                     std::uint64_t* owing_days) const {
  const Rating& rating = teachers_[teacher];
  if (!rating.rated) return 0;
  const SchedulingModel& model = week.model();
  const PersonRules& rules = rating.limits;
  const Occupancy& o = model.occupancy();
  const DayMask breaks = model.break_mask();
  const std::size_t days = std::min<std::size_t>(model.days(), kMostDays);
  std::array<std::uint32_t, kMostDays> loads{};
  std::uint32_t debt = 0, present = 0;
  // The first day starts past the end so that any working day lowers it.
  std::uint64_t first = days, last = 0;
  for (std::uint64_t day = 0; day < days; ++day) {
    const std::size_t at = model.person_day(teacher, day);
    const DayMask busy = o.teacher_busy[at];
    if (busy == 0) continue;
    ++present;
    first = std::min(first, day);
    last = day;
    loads[day] = static_cast<std::uint32_t>(count_periods(busy));
    // The day is marked when the debt has grown by the end of the round, whichever rule caused it.
    const std::uint32_t before = debt;
    debt += excess(loads[day], rules.max_per_day);
    if (rules.max_consecutive_hours) {
      debt += excess(longest_run_in_mask(busy), rules.max_consecutive_hours);
    }
    if (rules.max_holes_per_day) {
      debt += excess(count_holes_in_mask(busy, breaks), rules.max_holes_per_day);
    }
    if (rules.min_gaps) {
      debt += count_short_gaps_in_day(o.teacher_intervals[at], breaks, *rules.min_gaps);
    }
    if (model.rules().same_class_once_per_day) debt += repeated_meetings(o.teacher_classes[at]);
    for (const DayRule& rule : rating.week_rules) {
      if (rule.kind != DayRule::Kind::UnbrokenDays) debt += day_debt(rule, busy, breaks);
    }
    if (owing_days != nullptr && debt > before) *owing_days |= std::uint64_t{1} << day;
  }
  // A teacher with no sessions must leave here: with no first or last day set, the span computed
  // further down would wrap around.
  if (present == 0) return debt;
  debt += periods_beyond_days(loads, days, rules.max_days_per_week);
  debt += periods_outside_window(loads, days, rules.consecutive_days);
  if (owing_days != nullptr) {
    *owing_days |= lightest_days_beyond(loads, days, rules.max_days_per_week) |
                   days_outside_window(loads, days, rules.consecutive_days);
  }
  for (const DayRule& rule : rating.week_rules) {
    if (rule.kind != DayRule::Kind::UnbrokenDays) continue;
    // Working days 0, 2 and 4 span 5 days with 3 present, so 2 are owed.
    const std::uint64_t off = last - first + 1 - present;
    debt += static_cast<std::uint32_t>(off);
    // Days off inside the span are filled, or a day at either end is emptied.
    if (owing_days != nullptr && off > 0) {
      // In that example days 1 and 3 are marked as gaps to fill and days 0 and 4 as ends to empty;
      // day 2 is not, since emptying it would only widen the gap.
      for (std::uint64_t day = first; day <= last; ++day) {
        if (loads[day] == 0 || day == first || day == last) *owing_days |= std::uint64_t{1} << day;
      }
    }
  }
  return debt;
}

// Differs from the teacher's walk in that it reads two views of a day: the limits use the periods
// in which the class is busy, the week rules those of the lessons that name it.
std::uint32_t RuleDebt::set_owed(const SearchWeek& week, Index set,
                                 std::uint64_t* owing_days) const {
  const Rating& rating = sets_[set];
  if (!rating.rated) return 0;
  const SchedulingModel& model = week.model();
  const PersonRules& rules = rating.limits;
  const Occupancy& o = model.occupancy();
  const DayMask breaks = model.break_mask();
  const std::size_t days = std::min<std::size_t>(model.days(), kMostDays);
  std::array<std::uint32_t, kMostDays> loads{};
  std::uint32_t debt = 0;
  for (std::uint64_t day = 0; day < days; ++day) {
    const std::uint32_t before = debt;
    const DayMask busy = o.set_busy[model.person_day(set, day)];
    if (busy != 0) {
      loads[day] = static_cast<std::uint32_t>(count_periods(busy));
      debt += excess(loads[day], rules.max_per_day);
      if (rules.max_consecutive_hours) {
        debt += excess(longest_run_in_mask(busy), rules.max_consecutive_hours);
      }
      if (rules.max_holes_per_day) {
        debt += excess(count_holes_in_mask(busy, breaks), rules.max_holes_per_day);
      }
    }
    // Stands outside the test for a busy day, so week rules are also asked about days on which the
    // class has nothing.
    if (!rating.week_rules.empty()) {
      const DayMask named = week.named_mask(set, day);
      for (const DayRule& rule : rating.week_rules) debt += day_debt(rule, named, breaks);
    }
    if (owing_days != nullptr && debt > before) *owing_days |= std::uint64_t{1} << day;
  }
  if (owing_days != nullptr) {
    *owing_days |= lightest_days_beyond(loads, days, rules.max_days_per_week);
  }
  return debt + periods_beyond_days(loads, days, rules.max_days_per_week);
}

std::uint32_t RuleDebt::activity_owed(const SearchWeek& week, Index activity_id,
                                      std::uint64_t* owing_days) const {
  const ActivityRating& rating = activities_[activity_id];
  if (!rating.rated) return 0;
  const SchedulingModel& model = week.model();
  const auto& blocks = model.occupancy().activity_blocks;
  std::uint32_t debt = 0;
  for (std::uint64_t day = 0; day < model.days(); ++day) {
    // The block counts use the same row-and-day index as people do, with the activity id as the
    // row.
    const std::uint32_t here = blocks[model.person_day(activity_id, day)];
    if (here == 0) continue;
    const std::uint32_t before = debt;
    // Three blocks on one day owe 2, one for each block beyond the first.
    if (rating.one_block_a_day) debt += here - 1;
    for (Index other : model.rules().not_same_day[activity_id]) {
      // An activity kept apart from itself may hold one block a day.
      if (other == activity_id) {
        debt += here - 1;
      } else {
        // Another activity present on the day owes 1 however many blocks it has there.
        debt += blocks[model.person_day(other, day)] != 0;
      }
    }
    // This loop runs over all the model's days, so the bound keeps the shift within the 64 bits of
    // the mask.
    if (owing_days != nullptr && debt > before && day < kMostDays) {
      *owing_days |= std::uint64_t{1} << day;
    }
  }
  return debt;
}

Touched::Touched(const SchedulingModel& model)
    : seen_teacher_(model.rules().teacher_ids.size(), 0),
      seen_set_(model.rules().student_set_ids.size(), 0),
      seen_activity_(model.rules().activity_ids.size(), 0) {}

// Moving to a new generation makes all earlier marks stale at once, so the arrays as large as the
// model need not be wiped for each move.
void Touched::clear() {
  teachers.clear();
  sets.clear();
  activities.clear();
  ++generation_;
}

void Touched::add(const SchedulingModel& model, const RuleDebt& debt, const ActivityRef& activity) {
  const auto mark = [&](std::vector<std::uint32_t>& seen, std::vector<Index>& list, Index index) {
    // Each index must enter its list once: DebtLedger::change adds a difference per entry and
    // would count a repeated person twice.
    if (seen[index] == generation_) return;
    seen[index] = generation_;
    list.push_back(index);
  };
  for (Index teacher : activity.teachers) {
    if (debt.rates_teacher(teacher)) mark(seen_teacher_, teachers, teacher);
  }
  for (Index set : activity.occupied_sets) {
    if (debt.rates_set(set)) mark(seen_set_, sets, set);
  }
  if (activity.id == kNone) return;
  if (debt.rates_activity(activity.id)) mark(seen_activity_, activities, activity.id);
  // The debt of an activity depends on the blocks of those it is kept apart from, so moving one
  // can change the other's. Unrated ones may enter as well; they owe 0 and leave the sums as they
  // are.
  for (Index other : model.rules().not_same_day[activity.id]) {
    mark(seen_activity_, activities, other);
  }
}

DebtLedger::DebtLedger(const RuleDebt& debt, const SearchWeek& week)
    : debt_(debt),
      week_(week),
      teachers_(week.model().rules().teacher_ids.size(), 0),
      sets_(week.model().rules().student_set_ids.size(), 0),
      activities_(week.model().rules().activity_ids.size(), 0) {
  recount();
}

// Works out every debt afresh, where settle visits only the listed ones. It goes through set_debt,
// so the total follows from whatever was stored before.
void DebtLedger::recount() {
  for (Index teacher = 0; teacher < teachers_.size(); ++teacher) {
    set_debt(teachers_, teacher, debt_.teacher(week_, teacher));
  }
  for (Index set = 0; set < sets_.size(); ++set) set_debt(sets_, set, debt_.set(week_, set));
  for (Index id = 0; id < activities_.size(); ++id) {
    set_debt(activities_, id, debt_.activity(week_, id));
  }
}

// All writes to the stored debts pass through here, which keeps the total equal to their sum. The
// list of debtors goes stale only when a debt reaches or leaves zero: going from 3 to 1 keeps it,
// going from 1 to 0 does not.
void DebtLedger::set_debt(std::vector<std::uint32_t>& debts, Index index, std::uint32_t value) {
  total_ = total_ - debts[index] + value;
  if ((debts[index] == 0) != (value == 0)) debtors_known_ = false;
  debts[index] = value;
}

// Compares the week as it now stands with the settled debts, so call it after the move and before
// settle. It stores nothing, and a move that is undone needs no repair. A negative result is an
// improvement.
std::int64_t DebtLedger::change(const TouchedPeople& touched) const {
  std::int64_t change = 0;
  for (Index teacher : touched.teachers) {
    // The cast comes before the subtraction so that a fall from 5 to 2 gives -3 rather than a huge
    // unsigned number.
    change += static_cast<std::int64_t>(debt_.teacher(week_, teacher)) - teachers_[teacher];
  }
  for (Index set : touched.sets) {
    change += static_cast<std::int64_t>(debt_.set(week_, set)) - sets_[set];
  }
  for (Index id : touched.activities) {
    change += static_cast<std::int64_t>(debt_.activity(week_, id)) - activities_[id];
  }
  return change;
}

// The lists must name everyone whose debt the move changed; a debt left out stays stale in the
// total until it is next settled or recounted.
void DebtLedger::settle(const TouchedPeople& touched) {
  for (Index teacher : touched.teachers) set_debt(teachers_, teacher, debt_.teacher(week_, teacher));
  for (Index set : touched.sets) set_debt(sets_, set, debt_.set(week_, set));
  for (Index id : touched.activities) set_debt(activities_, id, debt_.activity(week_, id));
}

std::uint32_t DebtLedger::owed(const Debtor& debtor) const {
  switch (debtor.kind) {
    case Debtor::Kind::Teacher:
      return teachers_[debtor.index];
    case Debtor::Kind::Set:
      return sets_[debtor.index];
    case Debtor::Kind::Activity:
      return activities_[debtor.index];
  }
  return 0;
}

// Worked out from the week at the time of the call, whereas owed gives the settled figure; between
// a move and settle the two can disagree.
std::uint64_t DebtLedger::owing_days(const Debtor& debtor) const {
  switch (debtor.kind) {
    case Debtor::Kind::Teacher:
      return debt_.teacher_days(week_, debtor.index);
    case Debtor::Kind::Set:
      return debt_.set_days(week_, debtor.index);
    case Debtor::Kind::Activity:
      return debt_.activity_days(week_, debtor.index);
  }
  return 0;
}

// Rebuilt on demand, in the order teachers, classes, activities, by rising index within each. The
// returned list is the ledger's own, and a later call may refill it after debts have changed, so
// copy it before settling moves while walking through it.
const std::vector<DebtLedger::Debtor>& DebtLedger::debtors() const {
  if (debtors_known_) return debtors_;
  debtors_.clear();
  for (Index teacher = 0; teacher < teachers_.size(); ++teacher) {
    if (teachers_[teacher] > 0) debtors_.push_back({Debtor::Kind::Teacher, teacher});
  }
  for (Index set = 0; set < sets_.size(); ++set) {
    if (sets_[set] > 0) debtors_.push_back({Debtor::Kind::Set, set});
  }
  for (Index id = 0; id < activities_.size(); ++id) {
    if (activities_[id] > 0) debtors_.push_back({Debtor::Kind::Activity, id});
  }
  debtors_known_ = true;
  return debtors_;
}

}  // namespace vorne::scheduler
