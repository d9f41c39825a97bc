// The project document of a planted year-group school: its grid, year groups and atomic sets,
// teachers, courses and the rules drawn from the planted week.

#include <algorithm>
#include <string>
#include <vector>

#include "synthetic_yeargroup.hpp"

namespace vorne::bench::detail {
namespace {

// Pads to two digits, so 7 becomes "07" and 12 stays "12"; a number of three digits passes through
// unchanged.
std::string two_digits(std::size_t number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

// Years count from 0 in the plan and from 1 in ids, so year 0 is "niv-01". Student sets name their
// parent by this id and subjects key their hours by it, so both must build it here.
std::string year_id(std::size_t year) { return "niv-" + two_digits(year + 1); }

char set_letter(std::uint32_t set) { return static_cast<char>('a' + set); }

std::string set_id(std::size_t year, std::uint32_t set) {
  return "cl-n" + two_digits(year + 1) + "-" + set_letter(set);
}

model::TimeGrid year_group_grid() {
  model::TimeGrid grid{{"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi"}, {}};
  // No gap in the clock: the planted week lays blocks across every join.
  for (const char* label : {"8h-9h", "9h-10h", "10h-11h", "11h-12h", "12h-13h", "13h-14h"}) {
    grid.periods.push_back({label, false});
  }
  return grid;
}

// All the years come before the first atomic set. Each set takes one draw for its size, year by
// year and set by set, so another loop order would give the same seed other sizes.
std::vector<model::StudentSet> student_sets(const YearGroupPlan& plan, Rng& rng) {
  std::vector<model::StudentSet> sets;
  for (std::size_t year = 0; year < plan.years; ++year) {
    sets.push_back({year_id(year), "Niveau " + std::to_string(year + 1), std::nullopt,
                    model::StudentSetLevel::Year, 0, {}, std::nullopt});
  }
  for (std::size_t year = 0; year < plan.years; ++year) {
    for (std::uint32_t set = 0; set < kSetsPerYear; ++set) {
      std::string name = "N" + std::to_string(year + 1) + " ";
      name += static_cast<char>('A' + set);
      sets.push_back({set_id(year, set), name, year_id(year), model::StudentSetLevel::Class,
                      static_cast<std::uint32_t>(14 + rng.below(8)), {}, std::nullopt});
    }
  }
  return sets;
}

std::vector<model::Subject> subjects(const YearGroupPlan& plan) {
  std::vector<model::Subject> list;
  for (const YearSubject& subject : year_group_subjects()) {
    model::Subject entry{subject.id, subject.name, subject.short_name, subject.color, {}};
    // Sessions last one hour, so their number is also the weekly hours of the level. An elective
    // has no fixed hours per level and leaves the map empty.
    if (subject.whole_group_sessions > 0) {
      for (std::size_t year = 0; year < plan.years; ++year) {
        entry.hours_by_level[year_id(year)] = subject.whole_group_sessions;
      }
    }
    list.push_back(std::move(entry));
  }
  return list;
}

std::string course_id(const YearCourse& course, std::size_t number) {
  std::string id = "act-" + std::string(year_group_subjects()[course.subject].key) + "-n" +
                   two_digits(course.year + 1);
  // A whole-group id ends here with no number, so it stays unique only while a year has one such
  // course per subject.
  if (course.set_count == kSetsPerYear) return id;
  id += "-";
  // An elective adds the letters of its first and last set in its own order, then its number: sets
  // e to h in turn, as seventh course of the year, end in "-eh-7". The number keeps apart two
  // courses of one subject over the same block.
  id += set_letter(course_set(course, 0));
  id += set_letter(course_set(course, course.set_count - 1));
  return id + "-" + std::to_string(number);
}

model::Activity activity(const YearCourse& course, const std::string& id) {
  model::Activity result{id, year_group_subjects()[course.subject].id, {teacher_id(course.teacher)}};
  for (std::uint32_t set = 0; set < course.set_count; ++set) {
    result.student_set_ids.push_back(set_id(course.year, course_set(course, set)));
  }
  // One block of one hour per session, in planted order. The first is free and the later ones ask
  // for a different day, which the planted week already respects.
  for (std::size_t session = 0; session < course.days.size(); ++session) {
    result.blocks.push_back({1, session == 0 ? model::BlockRelation::Free
                                             : model::BlockRelation::DifferentDay});
  }
  return result;
}

std::vector<model::Teacher> teachers(const YearGroupPlan& plan, Rng& rng) {
  std::vector<model::Teacher> list;
  for (std::size_t t = 0; t < plan.teachers.size(); ++t) {
    const YearTeacher& planned = plan.teachers[t];
    model::Teacher teacher = named_teacher(t, year_group_subjects()[planned.subject].id, rng);
    teacher.official_hours = planned.max_hours;
    list.push_back(std::move(teacher));
  }
  // The list follows the plan's order, so a course's teacher index finds its entry directly. A set
  // met again through another course of the same teacher is listed once.
  for (const YearCourse& course : plan.courses) {
    std::vector<std::string>& assigned = list[course.teacher].assigned_class_ids;
    for (std::uint32_t set = 0; set < course.set_count; ++set) {
      const std::string id = set_id(course.year, course_set(course, set));
      if (std::find(assigned.begin(), assigned.end(), id) == assigned.end()) assigned.push_back(id);
    }
  }
  return list;
}

model::Slots slots_of(YearMask week) {
  model::Slots slots;
  for (int day = 0; day < kYearDays; ++day) {
    for (int period = 0; period < kYearPeriods; ++period) {
      // Bit 7, for example, is day 1, period 1, since 7 = 1 * 6 + 1.
      if ((week & year_slot_bit(day, period)) != 0) {
        slots.push_back({static_cast<std::uint64_t>(day), static_cast<std::uint64_t>(period)});
      }
    }
  }
  return slots;
}

// A whole-group teacher keeps its time away; an elective teacher, three times in four, its days
// without lessons as unavailability, else the number of days it works as its limit.
std::vector<model::Constraint> teacher_rules(const YearGroupPlan& plan, Rng& rng) {
  std::vector<model::Constraint> rules;
  for (std::size_t t = 0; t < plan.teachers.size(); ++t) {
    const YearTeacher& teacher = plan.teachers[t];
    const std::string id = "absences-" + teacher_id(t);
    // Leaves before the draw below, so a teacher with time away uses up no random number.
    if (teacher.away != 0) {
      rules.push_back({id, model::TeacherNotAvailable{teacher_id(t), slots_of(teacher.away)}, true});
      continue;
    }
    YearMask off = 0;
    std::uint32_t worked = 0;
    for (int day = 0; day < kYearDays; ++day) {
      if ((teacher.busy & year_day_bits(day)) != 0) {
        ++worked;
      } else {
        off |= year_day_bits(day);
      }
    }
    // The draw comes first in the test, so it is made even for a teacher with lessons on all five
    // days, who then gets a limit of 5. With lessons on days 0, 1 and 3 the rule is either the
    // twelve slots of days 2 and 4 or a limit of 3 days. The planted week meets both.
    if (rng.chance(3, 4) && off != 0) {
      rules.push_back({id, model::TeacherNotAvailable{teacher_id(t), slots_of(off)}, true});
    } else {
      rules.push_back({id, model::TeacherMaxDaysPerWeek{teacher_id(t), worked}, true});
    }
  }
  return rules;
}

}  // namespace

// The helpers share one generator, so their order is part of the result: moving a call that draws
// changes the school a seed gives.
SyntheticSchool assemble_year_group_school(const YearGroupPlan& plan, Rng& rng) {
  SyntheticSchool school;
  model::Institution& project = school.project;
  name_school(SchoolKind::Lycee, project, rng);
  project.time_grid = year_group_grid();
  project.teachers = teachers(plan, rng);
  project.subjects = subjects(plan);
  project.student_sets = student_sets(plan, rng);
  // Counts every course of a year, whole-group ones included, so the electives' numbers continue
  // after those.
  std::vector<std::size_t> numbers(plan.years, 0);
  for (const YearCourse& course : plan.courses) {
    const std::string id = course_id(course, ++numbers[course.year]);
    project.activities.push_back(activity(course, id));
    for (std::size_t session = 0; session < course.days.size(); ++session) {
      // The session index must match the block order made by activity(), as the pair of id and
      // index ties a planted hour to its block.
      school.planted.push_back({id, session, static_cast<std::uint64_t>(course.days[session]),
                                static_cast<std::uint64_t>(course.periods[session]), ""});
    }
  }
  project.constraints = teacher_rules(plan, rng);
  return school;
}

}  // namespace vorne::bench::detail
