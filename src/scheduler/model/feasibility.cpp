#include "scheduler/model/feasibility.hpp"

#include <algorithm>
#include <array>
#include <bit>

namespace vorne::scheduler {
namespace {

struct Query {
  const SchedulingModel& model;
  const ActivityRef& activity;
  std::uint32_t duration;
  std::uint64_t day;
  std::uint64_t period;
  DayMask covered;
};

bool hits(const std::vector<DayMask>& per_day, std::uint64_t day, DayMask covered) {
  return !per_day.empty() && (per_day[day] & covered) != 0;
}

// No lesson of the subject in the slots it must avoid.
bool subject_allows(const Query& q) {
  return !hits(q.model.rules().subject_avoid[q.activity.subject], q.day, q.covered);
}

bool pair_hits(const std::vector<PairedAvoid>& pairs, Index other, std::uint64_t day,
               DayMask covered) {
  for (const PairedAvoid& pair : pairs) {
    if (pair.other == other && (pair.slots[day] & covered) != 0) return true;
  }
  return false;
}

// A teacher keeps away from the slots avoided with the lesson's subject or with a set it names.
bool teacher_pairs_allow(const Query& q) {
  for (Index teacher : q.activity.teachers) {
    const PersonRules& rules = q.model.rules().teachers[teacher];
    if (pair_hits(rules.subject_avoid, q.activity.subject, q.day, q.covered)) return false;
    for (Index set : q.activity.own_sets) {
      if (pair_hits(rules.set_avoid, set, q.day, q.covered)) return false;
    }
  }
  return true;
}

// A teacher teaches one lesson at a time, and never where unavailable.
bool teachers_free(const Query& q) {
  const auto& busy = q.model.occupancy().teacher_busy;
  for (Index teacher : q.activity.teachers) {
    if (busy[q.model.person_day(teacher, q.day)] & q.covered) return false;
    if (hits(q.model.rules().teachers[teacher].unavailable, q.day, q.covered)) return false;
  }
  return true;
}

// A student set has one lesson at a time, unless both lessons belong to one option group.
bool sets_free(const Query& q, Index group) {
  const Occupancy& o = q.model.occupancy();
  for (Index set : q.activity.occupied_sets) {
    const DayMask shared = o.set_busy[q.model.person_day(set, q.day)] & q.covered;
    if (shared != 0 && group == kNone) return false;
    for (DayMask rest = shared; rest != 0; rest &= rest - 1) {
      if (o.set_group[q.model.cell(set, q.day, std::countr_zero(rest))] != group) return false;
    }
    if (hits(q.model.rules().student_sets[set].unavailable, q.day, q.covered)) return false;
  }
  return true;
}

// A room holds one lesson at a time, and is never used where unavailable.
bool room_free(const Query& q, Index room) {
  if (room == kNone) return true;
  if (q.model.occupancy().room_busy[q.model.person_day(room, q.day)] & q.covered) return false;
  return !hits(q.model.rules().room_unavailable[room], q.day, q.covered);
}

int days_worked(const SchedulingModel& model, const std::vector<DayMask>& busy, Index person) {
  int worked = 0;
  for (std::uint64_t day = 0; day < model.days(); ++day) {
    worked += busy[model.person_day(person, day)] != 0;
  }
  return worked;
}

// A teacher teaches at most so many periods a day.
bool teachers_under_daily_limit(const Query& q) {
  const auto& busy = q.model.occupancy().teacher_busy;
  for (Index teacher : q.activity.teachers) {
    const auto& limit = q.model.rules().teachers[teacher].max_per_day;
    if (!limit) continue;
    const auto taught = count_periods(busy[q.model.person_day(teacher, q.day)]);
    if (static_cast<std::uint64_t>(taught) + q.duration > *limit) return false;
  }
  return true;
}

// A student set has at most so many periods a day. A set the activity names counts the block in
// full; a member class of a group it names counts only the periods the block adds to its day,
// since a parallel lesson of the same option group may already hold them.
bool sets_under_daily_limit(const Query& q) {
  const auto& busy = q.model.occupancy().set_busy;
  const auto& own = q.activity.own_sets;
  for (Index set : q.activity.occupied_sets) {
    const auto& limit = q.model.rules().student_sets[set].max_per_day;
    if (!limit) continue;
    const DayMask day = busy[q.model.person_day(set, q.day)];
    const bool named = std::find(own.begin(), own.end(), set) != own.end();
    const auto periods = named ? static_cast<std::uint64_t>(count_periods(day)) + q.duration
                               : static_cast<std::uint64_t>(count_periods(day | q.covered));
    if (periods > *limit) return false;
  }
  return true;
}

// Two lessons of the day are at least the minimum number of free periods apart.
bool gaps_respected(const Query& q, const std::vector<DayInterval>& existing,
                    std::uint32_t min_gaps) {
  const DayInterval tested{q.period, q.period + q.duration};
  std::array<DayInterval, 65> day{};
  if (existing.size() >= day.size()) {  // only stacked locks get here
    std::vector<DayInterval> all = existing;
    all.push_back(tested);
    return count_short_gaps_in_day(all, q.model.break_mask(), min_gaps) == 0;
  }
  std::copy(existing.begin(), existing.end(), day.begin());
  day[existing.size()] = tested;
  const std::span<const DayInterval> intervals(day.data(), existing.size() + 1);
  return count_short_gaps_in_day(intervals, q.model.break_mask(), min_gaps) == 0;
}

// The day of one teacher or student set, with the tested block added, keeps its hard limits:
// days per week, consecutive periods, minimum gaps and holes.
bool day_shape_allows(const Query& q, const PersonRules& rules, const std::vector<DayMask>& busy,
                      const std::vector<std::vector<DayInterval>>& intervals, Index person) {
  const DayMask existing = busy[q.model.person_day(person, q.day)];
  if (existing == 0 && rules.max_days_per_week &&
      static_cast<std::uint64_t>(days_worked(q.model, busy, person)) + 1 >
          *rules.max_days_per_week) {
    return false;
  }
  const DayMask day_covered = existing | q.covered;
  if (rules.max_consecutive_hours &&
      longest_run_in_mask(day_covered) > *rules.max_consecutive_hours) {
    return false;
  }
  if (rules.min_gaps &&
      !gaps_respected(q, intervals[q.model.person_day(person, q.day)], *rules.min_gaps)) {
    return false;
  }
  return !rules.max_holes_per_day ||
         count_holes_in_mask(day_covered, q.model.break_mask()) <= *rules.max_holes_per_day;
}

bool teacher_days_allow(const Query& q) {
  const Occupancy& o = q.model.occupancy();
  for (Index teacher : q.activity.teachers) {
    if (!day_shape_allows(q, q.model.rules().teachers[teacher], o.teacher_busy, o.teacher_intervals,
                          teacher)) {
      return false;
    }
  }
  return true;
}

// Student sets have no minimum-gap rule; the model never stores one for them.
bool set_days_allow(const Query& q) {
  const Occupancy& o = q.model.occupancy();
  for (Index set : q.activity.occupied_sets) {
    if (!day_shape_allows(q, q.model.rules().student_sets[set], o.set_busy, o.set_intervals, set)) {
      return false;
    }
  }
  return true;
}

// The finished timetable's report counts a set's holes among the lessons that name it alone: an
// option-group block between two lessons of a class that it does not name leaves the class a
// hole there. A set the lesson names keeps that count within its limit too, or the generator
// would hand over a timetable the report then finds broken.
bool own_holes_allowed(const Query& q) {
  const auto& own = q.model.occupancy().set_own_busy;
  for (Index set : q.activity.own_sets) {
    const auto& limit = q.model.rules().student_sets[set].max_holes_per_day;
    if (!limit) continue;
    const DayMask day = own[q.model.person_day(set, q.day)] | q.covered;
    if (count_holes_in_mask(day, q.model.break_mask()) > *limit) return false;
  }
  return true;
}

// No lesson of a teacher or of a student set in the slots it must avoid.
bool avoided_slots_free(const Query& q) {
  const ModelRules& rules = q.model.rules();
  for (Index teacher : q.activity.teachers) {
    if (hits(rules.teachers[teacher].avoid, q.day, q.covered)) return false;
  }
  for (Index set : q.activity.occupied_sets) {
    if (hits(rules.student_sets[set].avoid, q.day, q.covered)) return false;
  }
  return true;
}

bool activity_on_day(const Query& q, Index activity_id) {
  return q.model.occupancy().activity_blocks[q.model.person_day(activity_id, q.day)] != 0;
}

// Two activities declared apart never share a day.
bool paired_activities_apart(const Query& q) {
  for (Index other : q.model.rules().not_same_day[q.activity.id]) {
    if (activity_on_day(q, other)) return false;
  }
  return true;
}

// Single-period blocks start at the given period or later.
bool one_period_block_late_enough(const Query& q) {
  const auto& from = q.model.rules().one_hour_blocks_from_period;
  return q.duration != 1 || !from || q.period >= *from;
}

// An activity whose later blocks all ask for another day gets one block a day.
bool blocks_on_different_days(const Query& q) {
  return !q.activity.later_blocks_on_other_days || !activity_on_day(q, q.activity.id);
}

// A teacher's working days fit in a window of so many consecutive days.
bool teacher_days_consecutive(const Query& q, Index teacher) {
  const auto& window = q.model.rules().teachers[teacher].consecutive_days;
  if (!window) return true;
  std::uint64_t first = q.day;
  std::uint64_t last = q.day;
  const auto& busy = q.model.occupancy().teacher_busy;
  for (std::uint64_t day = 0; day < q.model.days(); ++day) {
    if (busy[q.model.person_day(teacher, day)] == 0) continue;
    first = std::min(first, day);
    last = std::max(last, day);
  }
  return last - first + 1 <= *window;
}

// A teacher meets a class at most once a day, across different activities.
bool teacher_meets_class_once(const Query& q, Index teacher) {
  if (!q.model.rules().same_class_once_per_day) return true;
  const auto& meetings = q.model.occupancy().teacher_classes[q.model.person_day(teacher, q.day)];
  for (const ClassMeeting& meeting : meetings) {
    if (meeting.activity == q.activity.id) continue;
    const auto& sets = q.activity.occupied_sets;
    if (std::find(sets.begin(), sets.end(), meeting.student_set) != sets.end()) return false;
  }
  return true;
}

bool teacher_week_allows(const Query& q) {
  for (Index teacher : q.activity.teachers) {
    if (!teacher_days_consecutive(q, teacher) || !teacher_meets_class_once(q, teacher)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool cells_allow(const SchedulingModel& model, const ActivityRef& activity, std::uint32_t duration,
                 std::uint64_t day, std::uint64_t period, Index room, Index group) {
  const DayMask covered = model.block_mask(day, period, duration);
  if (covered == 0) return false;
  const Query q{model, activity, duration, day, period, covered};
  return subject_allows(q) && teachers_free(q) && teacher_pairs_allow(q) && sets_free(q, group) &&
         room_free(q, room) && one_period_block_late_enough(q) && avoided_slots_free(q);
}

bool day_rules_allow(const SchedulingModel& model, const ActivityRef& activity,
                     std::uint32_t duration, std::uint64_t day, std::uint64_t period) {
  const DayMask covered = model.block_mask(day, period, duration);
  if (covered == 0) return false;
  const Query q{model, activity, duration, day, period, covered};
  return blocks_on_different_days(q) && paired_activities_apart(q) &&
         teachers_under_daily_limit(q) && sets_under_daily_limit(q) && teacher_days_allow(q) &&
         set_days_allow(q) && own_holes_allowed(q) && teacher_week_allows(q);
}

bool can_place(const SchedulingModel& model, const ActivityRef& activity, std::uint32_t duration,
               std::uint64_t day, std::uint64_t period, Index room, Index group) {
  // Cheap cell checks first, day measures after them.
  return cells_allow(model, activity, duration, day, period, room, group) &&
         day_rules_allow(model, activity, duration, day, period);
}

}  // namespace vorne::scheduler
