// The project's rules against a planted timetable. The shorthand kinds are first written out
// per teacher or class; then each rule reads the lessons of the one it names.

#include <algorithm>
#include <set>
#include <variant>

#include "planted_timetable_check.hpp"

namespace vorne::bench::testing {
namespace {

using model::Constraint;
using model::Slots;
using Intervals = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// Returns indices into the full period list, not a renumbering: with a break at index 2 of five
// periods the result is 0, 1, 3, 4. Slots and sessions use the same numbering.
std::vector<std::uint64_t> teaching_periods(const model::Institution& project) {
  std::vector<std::uint64_t> periods;
  for (std::uint64_t p = 0; p < project.time_grid.periods.size(); ++p) {
    if (!project.time_grid.periods[p].is_break) periods.push_back(p);
  }
  return periods;
}

// Lists the (day, period) pairs that meet the condition, day by day. Breaks are left out, so a
// rule built from these slots never forbids a break period; check_fits deals with lessons on
// breaks.
template <class Condition>
Slots slots_where(const model::Institution& project, Condition condition) {
  Slots slots;
  for (std::uint64_t d = 0; d < project.time_grid.days.size(); ++d) {
    for (std::uint64_t p : teaching_periods(project)) {
      if (condition(d, p)) slots.push_back({d, p});
    }
  }
  return slots;
}

std::vector<std::string> class_ids(const model::Institution& project) {
  std::vector<std::string> ids;
  for (const model::StudentSet& set : project.student_sets) {
    if (set.level == model::StudentSetLevel::Class) ids.push_back(set.id);
  }
  return ids;
}

// Teachers without an activity are skipped, so the all-teachers shorthands write no rule for them.
// The break keeps a teacher with several activities from being listed once for each.
std::vector<std::string> teachers_with_activities(const model::Institution& project) {
  std::vector<std::string> ids;
  for (const model::Teacher& teacher : project.teachers) {
    for (const model::Activity& a : project.activities) {
      if (std::count(a.teacher_ids.begin(), a.teacher_ids.end(), teacher.id) != 0) {
        ids.push_back(teacher.id);
        break;
      }
    }
  }
  return ids;
}

// A teacher counts when the subject is in the teacher's own list or when an activity of that
// subject names the teacher, so either source alone is enough.
std::vector<std::string> teachers_of(const model::Institution& project,
                                     const std::vector<std::string>& subjects) {
  auto in = [&](const std::string& s) {
    return std::find(subjects.begin(), subjects.end(), s) != subjects.end();
  };
  std::vector<std::string> ids;
  for (const model::Teacher& teacher : project.teachers) {
    bool teaches = std::any_of(teacher.subject_ids.begin(), teacher.subject_ids.end(), in);
    for (const model::Activity& a : project.activities) {
      teaches = teaches || (in(a.subject_id) && std::count(a.teacher_ids.begin(),
                                                           a.teacher_ids.end(), teacher.id) != 0);
    }
    if (teaches) ids.push_back(teacher.id);
  }
  return ids;
}

// The shorthands written out as the rules they stand for; the others as they are.
std::vector<Constraint> written_out(const model::Institution& project) {
  std::vector<Constraint> out;
  const auto days = static_cast<std::uint32_t>(project.time_grid.days.size());
  for (const Constraint& c : project.constraints) {
    // Each written-out rule keeps the id and weight of its source, so a fault still points to the
    // constraint in the project, and several rules may share one id.
    auto add = [&](model::ConstraintKind kind) {
      out.push_back({c.id, std::move(kind), c.is_hard});
    };
    const bool hard = c.is_hard;
    if (const auto* k = std::get_if<model::SubjectTeachersDayOff>(&c.kind)) {
      // The day is an index into the grid's days, and the slots are that day's teaching periods.
      const Slots slots = slots_where(project, [&](auto d, auto) { return d == k->day; });
      for (const std::string& t : teachers_of(project, k->subject_ids)) {
        if (hard)
          add(model::TeacherNotAvailable{t, slots});
        else
          add(model::TeacherAvoidSlots{t, slots});
      }
    } else if (const auto* k = std::get_if<model::DayEndsAfterPeriod>(&c.kind)) {
      // last_period itself stays allowed: with seven periods and last_period 4, periods 5 and 6 of
      // that day are listed.
      const Slots slots =
          slots_where(project, [&](auto d, auto p) { return d == k->day && p > k->last_period; });
      for (const std::string& s : class_ids(project)) {
        if (hard)
          add(model::StudentSetNotAvailable{s, slots});
        else
          add(model::StudentSetAvoidSlots{s, slots});
      }
    } else if (const auto* k = std::get_if<model::AllClassesAvoidSlots>(&c.kind)) {
      for (const std::string& s : class_ids(project)) add(model::StudentSetAvoidSlots{s, k->slots});
    } else if (const auto* k = std::get_if<model::TeacherStartsAtPeriod>(&c.kind)) {
      // The start period is allowed: period 2 lists periods 0 and 1 of each day, less any break.
      const Slots slots = slots_where(project, [&](auto, auto p) { return p < k->period; });
      if (hard)
        add(model::TeacherNotAvailable{k->teacher_id, slots});
      else
        add(model::TeacherAvoidSlots{k->teacher_id, slots});
    } else if (const auto* k = std::get_if<model::SubjectOnlyBeforePeriod>(&c.kind)) {
      // The bound is exclusive: period 3 lists 3 and later, so a lesson may cover periods 0 to 2.
      // A hard rule becomes one rule on the subject; a soft one becomes a rule for each teacher of
      // the subject, which is why the teacher loop runs over an empty list when hard.
      const Slots slots = slots_where(project, [&](auto, auto p) { return p >= k->period; });
      if (hard) add(model::SubjectAvoidSlots{k->subject_id, slots});
      for (const std::string& t :
           hard ? std::vector<std::string>{} : teachers_of(project, {k->subject_id})) {
        add(model::TeacherSubjectAvoidSlots{t, k->subject_id, slots});
      }
    } else if (const auto* k = std::get_if<model::AllTeachersMinDaysOff>(&c.kind)) {
      // Turns days off into a limit on days worked: 5 days with 2 off gives 3. Asking for more
      // days off than the week has gives 0, since the unsigned subtraction would otherwise wrap to
      // a huge limit.
      const std::uint32_t max = k->min_days_off > days ? 0 : days - k->min_days_off;
      for (const std::string& t : teachers_with_activities(project))
        add(model::TeacherMaxDaysPerWeek{t, max});
    } else if (const auto* k = std::get_if<model::AllTeachersMinHoursPerDay>(&c.kind)) {
      for (const std::string& t : teachers_with_activities(project))
        add(model::MinActivitiesPerDayTeacher{t, k->min});
    } else if (const auto* k = std::get_if<model::AllTeachersMaxHolesPerDay>(&c.kind)) {
      for (const std::string& t : teachers_with_activities(project))
        add(model::MaxHolesPerDayTeacher{t, k->max});
    } else if (const auto* k = std::get_if<model::AllClassesMaxHolesPerDay>(&c.kind)) {
      for (const std::string& s : class_ids(project))
        add(model::MaxHolesPerDayStudentSet{s, k->max});
    } else {
      // Kinds not matched above pass through unchanged. A shorthand added to the model without a
      // branch here ends up in the catch-all rule of RuleChecker and is reported there.
      out.push_back(c);
    }
  }
  return out;
}

// Counts distinct periods, so parallel lessons count once: [0, 2) and [1, 3) give 3, not 4. This
// matters for a class whose option group runs several lessons at the same time.
std::uint64_t busy_periods(const Intervals& day) {
  std::set<std::uint64_t> periods;
  for (const auto& [start, end] : day) {
    for (std::uint64_t p = start; p < end; ++p) periods.insert(p);
  }
  return periods.size();
}

// Counts free periods between the first and last busy one, leaving out breaks. Lessons in periods
// 0 and 4 with a break at 2 give 2 holes, periods 1 and 3. Free time before the first or after the
// last lesson does not count.
std::uint64_t holes(const Intervals& day, const std::set<std::uint64_t>& breaks) {
  std::set<std::uint64_t> periods;
  for (const auto& [start, end] : day) {
    for (std::uint64_t p = start; p < end; ++p) periods.insert(p);
  }
  // begin() and rbegin() must not be dereferenced on an empty set.
  if (periods.empty()) return 0;
  std::uint64_t idle = 0;
  for (std::uint64_t p = *periods.begin(); p <= *periods.rbegin(); ++p) {
    if (periods.count(p) == 0 && breaks.count(p) == 0) ++idle;
  }
  return idle;
}

// Length of the longest stretch without a free period. Sorting comes first because each lesson is
// compared with the run built so far: [0, 2), [2, 3), [4, 5) join at 2, restart at 4 and give 3.
// An uncovered break ends a run like any other gap.
std::uint64_t longest_run(Intervals day) {
  std::sort(day.begin(), day.end());
  std::uint64_t longest = 0, run_start = 0, run_end = 0;
  for (std::size_t i = 0; i < day.size(); ++i) {
    // A strict comparison, so a lesson that starts just where the run ends extends it.
    if (i == 0 || day[i].first > run_end) run_start = day[i].first, run_end = day[i].second;
    run_end = std::max(run_end, day[i].second);
    longest = std::max(longest, run_end - run_start);
  }
  return longest;
}

// Smallest count of non-break periods between neighbouring lessons, sorted by start. [0, 1) and
// [3, 4) with a break at 2 give 1. Lessons that touch or overlap give 0, and a day with fewer than
// two lessons gives UINT64_MAX, which no minimum exceeds.
std::uint64_t shortest_gap(Intervals day, const std::set<std::uint64_t>& breaks) {
  std::sort(day.begin(), day.end());
  std::uint64_t shortest = UINT64_MAX;
  for (std::size_t i = 1; i < day.size(); ++i) {
    std::uint64_t gap = 0;
    for (std::uint64_t p = day[i - 1].second; p < day[i].first; ++p) gap += breaks.count(p) == 0;
    shortest = std::min(shortest, gap);
  }
  return shortest;
}

// Checks one constraint at a time against the view. check() sets the text that fail() puts before
// each fault, then std::visit picks the rule overload for the kind. The view and the fault list
// are held by reference and must outlive the checker.
class RuleChecker {
 public:
  RuleChecker(const TimetableView& view, Faults& faults) : view_(view), faults_(faults) {}

  void check(const Constraint& c) {
    where_ = "constraint " + c.id + " (" + std::string(model::constraint_kind_name(c.kind)) + ")";
    // The lambda parameter hides the method of the same name, so the call needs this->.
    std::visit([&](const auto& rule) { this->rule(rule); }, c.kind);
  }

 private:
  void fail(const std::string& what) { faults_.push_back(where_ + ": " + what); }

  const DayIntervals& days_of(const std::map<std::string, DayIntervals>& table,
                              const std::string& id) {
    // A teacher or set without sessions has no entry in the table. The static empty week gives the
    // returned reference something that lives on, and the limits then find no day to test.
    static const DayIntervals kNone;
    const auto found = table.find(id);
    return found == table.end() ? kNone : found->second;
  }

  // Sessions matching `who` must avoid every listed slot.
  template <class Who>
  void avoid(const Slots& slots, Who who) {
    for (const Session& s : view_.sessions) {
      if (!who(s)) continue;
      for (const model::TimeSlot& slot : slots) {
        // Reports each listed slot a session covers, so a two-hour lesson over two forbidden slots
        // gives two faults.
        if (s.covers(slot.day, slot.period)) fail(s.activity->id + " uses a forbidden slot");
      }
    }
  }
  bool taught_by(const Session& s, const std::string& t) {
    return std::count(s.activity->teacher_ids.begin(), s.activity->teacher_ids.end(), t) != 0;
  }
  // occupied_sets includes the member classes of a group, so a lesson given to a group also counts
  // against the rules of its classes.
  bool attended_by(const Session& s, const std::string& set) {
    return std::count(s.occupied_sets.begin(), s.occupied_sets.end(), set) != 0;
  }

  // The day-shape limits shared by teachers and student sets.
  void per_day(const DayIntervals& week, std::uint64_t max_hours, std::uint64_t min_hours,
               std::uint64_t max_holes, std::uint64_t max_run) {
    for (const auto& [day, lessons] : week) {
      // A day without lessons is a day off, not a day with too few hours, so minimums apply to
      // days with some teaching.
      if (lessons.empty()) continue;
      if (busy_periods(lessons) > max_hours) fail("too many hours on day " + std::to_string(day));
      if (busy_periods(lessons) < min_hours) fail("too few hours on day " + std::to_string(day));
      if (holes(lessons, view_.breaks) > max_holes)
        fail("too many holes on day " + std::to_string(day));
      if (longest_run(lessons) > max_run) fail("too long a run on day " + std::to_string(day));
    }
  }
  void max_days(const DayIntervals& week, std::uint64_t max) {
    const auto worked =
        std::count_if(week.begin(), week.end(), [](const auto& d) { return !d.second.empty(); });
    if (static_cast<std::uint64_t>(worked) > max) fail("too many days");
  }

  void rule(const model::TeacherNotAvailable& r) {
    avoid(r.slots, [&](const Session& s) { return taught_by(s, r.teacher_id); });
  }
  void rule(const model::StudentSetNotAvailable& r) {
    avoid(r.slots, [&](const Session& s) { return attended_by(s, r.student_set_id); });
  }
  void rule(const model::RoomNotAvailable& r) {
    avoid(r.slots, [&](const Session& s) { return s.room == r.room_id; });
  }
  void rule(const model::SubjectAvoidSlots& r) {
    avoid(r.slots, [&](const Session& s) { return s.activity->subject_id == r.subject_id; });
  }
  void rule(const model::TeacherAvoidSlots& r) {
    rule(model::TeacherNotAvailable{r.teacher_id, r.slots});
  }
  void rule(const model::StudentSetAvoidSlots& r) {
    rule(model::StudentSetNotAvailable{r.student_set_id, r.slots});
  }
  void rule(const model::TeacherSubjectAvoidSlots& r) {
    avoid(r.slots, [&](const Session& s) {
      return taught_by(s, r.teacher_id) && s.activity->subject_id == r.subject_id;
    });
  }
  void rule(const model::TeacherStudentSetAvoidSlots& r) {
    avoid(r.slots, [&](const Session& s) {
      return taught_by(s, r.teacher_id) && attended_by(s, r.student_set_id);
    });
  }
  void rule(const model::MaxActivitiesPerDayTeacher& r) {
    // per_day takes all four limits; the ones a rule does not set get values that cannot fail, 0
    // for the minimum and UINT64_MAX for the maximums.
    per_day(days_of(view_.teacher_days, r.teacher_id), r.max, 0, UINT64_MAX, UINT64_MAX);
  }
  void rule(const model::MaxActivitiesPerDayStudentSet& r) {
    // Testing set_days is enough for a maximum: it holds all that named_days holds plus lessons
    // reached through groups, so its hours are never fewer.
    per_day(days_of(view_.set_days, r.student_set_id), r.max, 0, UINT64_MAX, UINT64_MAX);
  }
  void rule(const model::MinActivitiesPerDayTeacher& r) {
    per_day(days_of(view_.teacher_days, r.teacher_id), UINT64_MAX, r.min, UINT64_MAX, UINT64_MAX);
  }
  void rule(const model::MinActivitiesPerDayStudentSet& r) {
    // Both tables must pass, since group lessons can hide a fault in the lessons that name the set
    // itself. A class named at periods 0 and 2, with its group at 1, has three hours by set_days
    // but two by named_days, so a minimum of 3 fails on the second.
    per_day(days_of(view_.set_days, r.student_set_id), UINT64_MAX, r.min, UINT64_MAX, UINT64_MAX);
    per_day(days_of(view_.named_days, r.student_set_id), UINT64_MAX, r.min, UINT64_MAX, UINT64_MAX);
  }
  void rule(const model::MaxHolesPerDayTeacher& r) {
    per_day(days_of(view_.teacher_days, r.teacher_id), UINT64_MAX, 0, r.max, UINT64_MAX);
  }
  void rule(const model::MaxHolesPerDayStudentSet& r) {
    // The same pair of tests for holes: in that example set_days shows none, while named_days
    // shows one at period 1.
    per_day(days_of(view_.set_days, r.student_set_id), UINT64_MAX, 0, r.max, UINT64_MAX);
    per_day(days_of(view_.named_days, r.student_set_id), UINT64_MAX, 0, r.max, UINT64_MAX);
  }
  void rule(const model::MaxConsecutiveHoursTeacher& r) {
    per_day(days_of(view_.teacher_days, r.teacher_id), UINT64_MAX, 0, UINT64_MAX, r.max);
  }
  void rule(const model::MaxConsecutiveHoursStudentSet& r) {
    per_day(days_of(view_.set_days, r.student_set_id), UINT64_MAX, 0, UINT64_MAX, r.max);
  }
  void rule(const model::TeacherMaxDaysPerWeek& r) {
    max_days(days_of(view_.teacher_days, r.teacher_id), r.max);
  }
  void rule(const model::StudentSetMaxDaysPerWeek& r) {
    max_days(days_of(view_.set_days, r.student_set_id), r.max);
  }
  void rule(const model::MinGapsBetweenActivitiesTeacher& r) {
    for (const auto& [day, lessons] : days_of(view_.teacher_days, r.teacher_id)) {
      // One fault at most for each day, however many pairs of lessons are too close.
      if (lessons.size() > 1 && shortest_gap(lessons, view_.breaks) < r.min_gaps)
        fail("lessons too close");
    }
  }
  void rule(const model::ActivitiesNotSameDay& r) {
    // The days of the first activity are collected in full before the second is compared, so the
    // order of the sessions does not matter.
    std::set<std::uint64_t> days_a;
    for (const Session& s : view_.sessions)
      if (s.activity->id == r.activity_id_a) days_a.insert(s.day);
    for (const Session& s : view_.sessions) {
      if (s.activity->id == r.activity_id_b && days_a.count(s.day) != 0) fail("both on one day");
    }
  }
  // Teaching days in one unbroken run of at most `days` days.
  void rule(const model::TeacherConsecutiveDays& r) {
    std::set<std::uint64_t> worked;
    for (const auto& [day, lessons] : days_of(view_.teacher_days, r.teacher_id))
      if (!lessons.empty()) worked.insert(day);
    if (worked.empty()) return;
    // The days form one run when the span from first to last equals their number. Days 1, 2, 4
    // span 4 but number 3, a fault; days 1, 2, 3 pass with a limit of 3. The early return keeps
    // rbegin() and begin() valid.
    const std::uint64_t span = *worked.rbegin() - *worked.begin() + 1;
    if (span != worked.size() || span > r.days) fail("days not consecutive within the limit");
  }
  void rule(const model::TeacherSameClassOncePerDay&) {
    // Keyed by teacher, day and set, with activity ids as the value. Two blocks of one activity on
    // a day stay a single entry, so a fault needs two different activities.
    std::map<std::tuple<std::string, std::uint64_t, std::string>, std::set<std::string>> met;
    for (const Session& s : view_.sessions) {
      for (const std::string& t : s.activity->teacher_ids) {
        for (const std::string& set : s.occupied_sets) met[{t, s.day, set}].insert(s.activity->id);
      }
    }
    for (const auto& [key, activities] : met)
      if (activities.size() > 1)
        fail(std::get<0>(key) + " meets " + std::get<2>(key) + " twice a day");
  }
  void rule(const model::OneHourBlocksFromPeriod& r) {
    for (const Session& s : view_.sessions)
      if (s.duration == 1 && s.period < r.period)
        fail(s.activity->id + " has an early single period");
  }
  // Overload resolution prefers the exact non-template overloads, so this takes just the kinds
  // that have none, and makes such a rule a fault instead of letting it pass unseen.
  template <class Shorthand>
  void rule(const Shorthand&) {
    fail("left unexpanded");
  }

  const TimetableView& view_;
  Faults& faults_;
  std::string where_;
};

}  // namespace

Faults rule_faults(const TimetableView& view) {
  Faults faults;
  RuleChecker checker(view, faults);
  for (const Constraint& c : written_out(*view.project)) {
    // Goes by position in the ConstraintKind variant: its first four alternatives are checked even
    // when soft. Moving alternatives around there changes which soft constraints count.
    const bool refuses_slots = c.kind.index() <= 3;  // unavailability counts whatever its weight
    if (c.is_hard || refuses_slots) checker.check(c);
  }
  return faults;
}

}  // namespace vorne::bench::testing
