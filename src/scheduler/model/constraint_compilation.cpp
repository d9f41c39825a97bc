/*
 * Rewrites the school-wide shorthand constraints as records on single teachers, classes or
 * subjects. The entry function at the end works out the grid's teaching periods, the class ids and
 * the teachers with activities once, then visits the constraints in order. Each shorthand goes to
 * its own expand overload, which appends records through the shared Context, and other kinds are
 * appended unchanged. Both paths write to one output vector, so the records of a constraint stay
 * together and follow the input order.
 */
#include "scheduler/model/constraint_compilation.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_set>

namespace vorne::scheduler {
namespace {

using model::Constraint;
using model::TimeSlot;

// What an expansion needs, held by reference to the locals of compile_constraints, so a Context
// must not outlive the loop step that builds it.
struct Context {
  const model::Institution& project;
  std::uint64_t days;
  const std::vector<std::uint64_t>& teaching_periods;
  const std::vector<std::string>& classes;
  const std::vector<std::string>& teachers_with_activities;
  std::vector<Constraint>& out;
  const Constraint& source;

  template <class Kind>
  void emit(Kind kind, bool is_hard) const {
    // Each record takes the id of the constraint it came from, so an id can occur many times in
    // the output and still leads back to its source.
    out.push_back({.id = source.id, .kind = std::move(kind), .is_hard = is_hard});
  }
};

// The results are positions in the grid, not a running count of lessons: lesson, break, lesson
// gives 0 and 2.
std::vector<std::uint64_t> teaching_periods(const model::TimeGrid& grid) {
  std::vector<std::uint64_t> periods;
  for (std::uint64_t period = 0; period < grid.periods.size(); ++period) {
    if (!grid.periods[period].is_break) periods.push_back(period);
  }
  return periods;
}

std::vector<std::string> class_ids(const model::Institution& project) {
  std::vector<std::string> ids;
  for (const auto& set : project.student_sets) {
    if (set.level == model::StudentSetLevel::Class) ids.push_back(set.id);
  }
  return ids;
}

// Walks the project's teachers rather than the set, so the order is stable and an id that only an
// activity mentions is left out.
std::vector<std::string> teachers_with_activities(const model::Institution& project) {
  std::unordered_set<std::string_view> teaching;
  for (const auto& activity : project.activities) {
    teaching.insert(activity.teacher_ids.begin(), activity.teacher_ids.end());
  }
  std::vector<std::string> ids;
  for (const auto& teacher : project.teachers) {
    if (teaching.contains(teacher.id)) ids.push_back(teacher.id);
  }
  return ids;
}

// Teachers who list one of the subjects, or who teach an activity of one of them.
std::vector<std::string> teachers_of_subjects(const model::Institution& project,
                                              const std::vector<std::string>& subject_ids) {
  const auto in_subjects = [&](const std::string& id) {
    return std::find(subject_ids.begin(), subject_ids.end(), id) != subject_ids.end();
  };
  std::unordered_set<std::string_view> teaching;
  for (const auto& activity : project.activities) {
    if (in_subjects(activity.subject_id)) {
      teaching.insert(activity.teacher_ids.begin(), activity.teacher_ids.end());
    }
  }
  std::vector<std::string> ids;
  // One pass over the teachers yields each at most once, even one who both lists a subject and
  // teaches it.
  for (const auto& teacher : project.teachers) {
    if (teaching.contains(teacher.id) ||
        std::any_of(teacher.subject_ids.begin(), teacher.subject_ids.end(), in_subjects)) {
      ids.push_back(teacher.id);
    }
  }
  return ids;
}

// Day-major slots of the teaching periods that satisfy `condition`.
model::Slots slots_where(const Context& context,
                         const std::function<bool(std::uint64_t, std::uint64_t)>& condition) {
  // Only teaching periods are tried, so a break never enters the slots, whatever the condition
  // says.
  model::Slots slots;
  for (std::uint64_t day = 0; day < context.days; ++day) {
    for (std::uint64_t period : context.teaching_periods) {
      if (condition(day, period)) slots.push_back({day, period});
    }
  }
  return slots;
}

// Hard becomes unavailability and soft becomes slots to avoid. A day outside the grid matches
// nothing, yet each teacher still gets a record, with no slots.
void expand(const Context& c, const model::SubjectTeachersDayOff& kind, bool hard) {
  const auto slots = slots_where(c, [&](auto day, auto) { return day == kind.day; });
  for (const auto& teacher : teachers_of_subjects(c.project, kind.subject_ids)) {
    if (hard)
      c.emit(model::TeacherNotAvailable{teacher, slots}, true);
    else
      c.emit(model::TeacherAvoidSlots{teacher, slots}, false);
  }
}

// The last period itself stays open: with periods 0 to 7, no breaks and a last period of 5, the
// slots are 6 and 7 of that day.
void expand(const Context& c, const model::DayEndsAfterPeriod& kind, bool hard) {
  const auto slots = slots_where(
      c, [&](auto day, auto period) { return day == kind.day && period > kind.last_period; });
  for (const auto& set : c.classes) {
    if (hard)
      c.emit(model::StudentSetNotAvailable{set, slots}, true);
    else
      c.emit(model::StudentSetAvoidSlots{set, slots}, false);
  }
}

// Hard and soft share one record kind here, and the slots are passed on as given, without the
// teaching-period filter of slots_where.
void expand(const Context& c, const model::AllClassesAvoidSlots& kind, bool hard) {
  for (const auto& set : c.classes) c.emit(model::StudentSetAvoidSlots{set, kind.slots}, hard);
}

// The given period is itself allowed: a start at 2 closes periods 0 and 1 on every day. The
// teacher is taken as named, with or without activities.
void expand(const Context& c, const model::TeacherStartsAtPeriod& kind, bool hard) {
  const auto slots = slots_where(c, [&](auto, auto period) { return period < kind.period; });
  if (hard)
    c.emit(model::TeacherNotAvailable{kind.teacher_id, slots}, true);
  else
    c.emit(model::TeacherAvoidSlots{kind.teacher_id, slots}, false);
}

void expand(const Context& c, const model::SubjectOnlyBeforePeriod& kind, bool hard) {
  const auto slots = slots_where(c, [&](auto, auto period) { return period >= kind.period; });
  // The hard form needs one record on the subject. The soft form is spread over the subject's
  // teachers, so a subject without any yields no record.
  if (hard) {
    c.emit(model::SubjectAvoidSlots{kind.subject_id, slots}, true);
    return;
  }
  for (const auto& teacher : teachers_of_subjects(c.project, {kind.subject_id})) {
    c.emit(model::TeacherSubjectAvoidSlots{teacher, kind.subject_id, slots}, false);
  }
}

void expand(const Context& c, const model::AllTeachersMinDaysOff& kind, bool hard) {
  // Turns days off into days worked: 5 days with 2 off leaves 3. Asking for 6 off out of 5 gives
  // 0, where the unsigned subtraction would wrap to a huge limit.
  const std::uint64_t max = kind.min_days_off > c.days ? 0 : c.days - kind.min_days_off;
  for (const auto& teacher : c.teachers_with_activities) {
    c.emit(model::TeacherMaxDaysPerWeek{teacher, static_cast<std::uint32_t>(max)}, hard);
  }
}

// Teachers without activities get no record, as for the other rules on all teachers.
void expand(const Context& c, const model::AllTeachersMinHoursPerDay& kind, bool hard) {
  for (const auto& teacher : c.teachers_with_activities) {
    c.emit(model::MinActivitiesPerDayTeacher{teacher, kind.min}, hard);
  }
}

void expand(const Context& c, const model::AllTeachersMaxHolesPerDay& kind, bool hard) {
  for (const auto& teacher : c.teachers_with_activities) {
    c.emit(model::MaxHolesPerDayTeacher{teacher, kind.max}, hard);
  }
}

void expand(const Context& c, const model::AllClassesMaxHolesPerDay& kind, bool hard) {
  for (const auto& set : c.classes) c.emit(model::MaxHolesPerDayStudentSet{set, kind.max}, hard);
}

// Must name every kind that has an expand overload. A kind left out would be copied through
// unexpanded, and one listed without an overload would not compile.
template <class Kind>
constexpr bool is_shorthand = std::is_same_v<Kind, model::SubjectTeachersDayOff> ||
                              std::is_same_v<Kind, model::DayEndsAfterPeriod> ||
                              std::is_same_v<Kind, model::AllClassesAvoidSlots> ||
                              std::is_same_v<Kind, model::TeacherStartsAtPeriod> ||
                              std::is_same_v<Kind, model::SubjectOnlyBeforePeriod> ||
                              std::is_same_v<Kind, model::AllTeachersMinDaysOff> ||
                              std::is_same_v<Kind, model::AllTeachersMinHoursPerDay> ||
                              std::is_same_v<Kind, model::AllTeachersMaxHolesPerDay> ||
                              std::is_same_v<Kind, model::AllClassesMaxHolesPerDay>;

}  // namespace

std::vector<model::Constraint> compile_constraints(const model::Institution& project) {
  std::vector<Constraint> compiled;
  // A starting size only: expansion may grow the vector past it, which is harmless because the
  // contexts refer to the vector and not to its elements.
  compiled.reserve(project.constraints.size());
  const std::uint64_t days = project.time_grid.days.size();
  const auto periods = teaching_periods(project.time_grid);
  const auto classes = class_ids(project);
  const auto teachers = teachers_with_activities(project);
  for (const Constraint& constraint : project.constraints) {
    // Built anew for each constraint because the source, and with it the emitted id, changes.
    const Context context{project, days, periods, classes, teachers, compiled, constraint};
    // The branch is chosen at compile time, since expand has no overload for the kinds that are
    // copied.
    std::visit(
        [&](const auto& kind) {
          using Kind = std::decay_t<decltype(kind)>;
          if constexpr (is_shorthand<Kind>)
            expand(context, kind, constraint.is_hard);
          else
            compiled.push_back(constraint);
        },
        constraint.kind);
  }
  return compiled;
}

}  // namespace vorne::scheduler
