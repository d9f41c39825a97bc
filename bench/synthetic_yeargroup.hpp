#pragma once

// The year-group schools, "yeargroup-<size>": every student set is an atomic set of a year group
// of sixteen, and every one is taught in each of the 30 hours of its week (5 days of 6 periods, no
// break). A year group has whole-group courses, taught to its sixteen sets at once in one-hour
// sessions on different days, and nested electives: in each other hour its sets split into
// aligned blocks of 2, 4, 8 or 12 (a block of 4 lies inside one of 8 or 12, a block of 2 inside
// one of 4), each block following a course of its own. The teachers of whole-group English are
// away all of Monday and the first hour of Tuesday and Wednesday, the other whole-group teachers
// one day a week, and the elective teachers work on three or four days.
//
// In the crossed variant ("yeargroup-crossed", the large size) an hour's blocks may follow one of
// two other orders of the sixteen sets, as two independent choices of a real year group do (a language, a science):
// beside the aligned blocks of the order [a b c d | e f g h | ...], those of the order taking the sets
// four apart ({a e i m}, {b f j n} ...) and of the bit-reversed order ({a i}, {a i e m} ...). The
// blocks of different orders cross, so an elective's sets meet those of many others in small
// pieces, and no block of sets moves as one through the week.
//
// As with the other synthetic schools the timetable is planted first and the rules are drawn
// from it, so the school is known to be feasible: whole-group courses first, year group by year
// group, where their teacher is free; then the electives fill every hour left; then each
// elective course goes to the busiest teacher of its subject free at its hours (a new one when
// none is).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "synthetic_plan.hpp"
#include "synthetic_school.hpp"

namespace vorne::bench::detail {

inline constexpr int kYearDays = 5;
inline constexpr int kYearPeriods = 6;
inline constexpr std::uint32_t kSetsPerYear = 16;

using YearMask = std::uint32_t;  // bit day * kYearPeriods + period

constexpr YearMask year_slot_bit(int day, int period) {
  return YearMask{1} << (day * kYearPeriods + period);
}

constexpr YearMask year_day_bits(int day) {
  return ((YearMask{1} << kYearPeriods) - 1) << (day * kYearPeriods);
}

// One course: a subject taught to the sets [first_set, first_set + set_count) of one year group,
// one hour per session, each session on a day of its own.
struct YearCourse {
  std::size_t year = 0;
  std::uint32_t first_set = 0;  // positions in `order`
  std::uint32_t set_count = 0;
  std::uint32_t order = 0;  // which order of the sets the block is aligned in (year_set)
  std::size_t subject = 0;  // into year_group_subjects()
  std::size_t teacher = 0;
  std::vector<int> days, periods;  // planted start of each session
};

struct YearTeacher {
  std::size_t subject = 0;
  std::uint32_t max_hours = 0;
  std::uint32_t day_limit = kYearDays;
  std::uint32_t hours = 0;
  YearMask busy = 0;
  YearMask away = 0;  // an unavailability the teacher keeps whatever its lessons
};

// The set at `position` of the order: 0 the sets in turn, 1 the sets four apart, 2 bit-reversed.
std::uint32_t year_set(std::uint32_t order, std::uint32_t position);

// The `index`th set of the course.
inline std::uint32_t course_set(const YearCourse& course, std::uint32_t index) {
  return year_set(course.order, course.first_set + index);
}

struct YearGroupPlan {
  SchoolSize size = SchoolSize::Small;
  std::size_t years = 0;
  bool crossed = false;  // electives over blocks of three crossing orders
  std::vector<YearCourse> courses;  // whole-group courses first, then electives
  std::vector<YearTeacher> teachers;
};

struct YearSubject {
  const char *id, *name, *short_name, *color, *key;
  std::uint32_t whole_group_sessions;  // 0: an elective
};

const std::vector<YearSubject>& year_group_subjects();

// The planted plan of the size; its draws continue `rng`.
YearGroupPlan plant_year_groups(SchoolSize size, bool crossed, Rng& rng);

// The project of a planted plan (its rules drawn from the planted week) and its timetable.
SyntheticSchool assemble_year_group_school(const YearGroupPlan& plan, Rng& rng);

}  // namespace vorne::bench::detail
