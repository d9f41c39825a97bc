#pragma once

// What the planted timetable looks like, week by week, for the teachers and classes: the
// measures from which the rules of a synthetic school are drawn so that the hard ones hold.

#include <array>
#include <cstdint>
#include <vector>

#include "synthetic_plan.hpp"

namespace vorne::bench::detail {

struct Interval {
  int start = 0, end = 0;  // periods [start, end)
};

// One teacher's or class's week.
struct Week {
  WeekMask busy = 0;
  std::array<std::vector<Interval>, kDays> intervals;

  std::uint32_t hours(int day) const;
  std::uint32_t holes(int day) const;        // idle teaching periods between first and last
  std::uint32_t longest_run(int day) const;  // periods taught back to back
  bool has_short_gap(int day) const;         // two lessons with no free period between
  std::uint32_t days_worked() const;
  std::uint32_t max_hours() const;
  std::uint32_t min_hours_on_worked_days() const;
  std::uint32_t max_holes() const;
  std::uint32_t max_run() const;
};

struct Facts {
  std::vector<Week> teachers;
  std::vector<Week> classes;  // lessons of the class and of its option groups
  // Lessons that name the class itself: the report measures a class's days by these alone, so a
  // hard rule on a class must hold on both weeks.
  std::vector<Week> named_classes;
  std::vector<WeekMask> subjects;
  std::vector<unsigned> lesson_days;  // bit d set when the lesson has a block on day d
};

Facts gather_facts(const Plan& plan);

}  // namespace vorne::bench::detail
