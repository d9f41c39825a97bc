/*
 * Measures a planted timetable for each teacher and class. gather_facts goes through the lessons
 * once and records each block twice, as bits in a busy mask and as an interval in the list of its
 * day. Hours, holes and runs are read from the mask, while has_short_gap needs the intervals,
 * because touching lessons merge in the mask. The weekly figures are built from the daily ones.
 * The blocks must have their days and periods before gather_facts is called.
 */
#include "synthetic_facts.hpp"

#include <algorithm>

namespace vorne::bench::detail {

std::uint32_t Week::hours(int day) const {
  return static_cast<std::uint32_t>(popcount(busy & day_mask(day)));
}

std::uint32_t Week::holes(int day) const {
  // On a day without lessons these values leave the second loop nothing to visit, so the result is
  // 0.
  int first = kPeriods, last = -1;
  for (int period = 0; period < kPeriods; ++period) {
    if ((busy & slot_bit(day, period)) == 0) continue;
    first = std::min(first, period);
    last = period;
  }
  std::uint32_t idle = 0;
  for (int period = first + 1; period < last; ++period) {
    if (period != kBreakPeriod && (busy & slot_bit(day, period)) == 0) ++idle;
  }
  return idle;
}

// Breaks are never taught, so a run of busy bits is a run of touching lessons.
std::uint32_t Week::longest_run(int day) const {
  std::uint32_t longest = 0, run = 0;
  for (int period = 0; period < kPeriods; ++period) {
    run = (busy & slot_bit(day, period)) != 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

bool Week::has_short_gap(int day) const {
  // A sorted copy, since the intervals were added in lesson order and only neighbours in time are
  // compared below.
  std::vector<Interval> sorted = intervals[day];
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Interval& a, const Interval& b) { return a.start < b.start; });
  for (std::size_t index = 1; index < sorted.size(); ++index) {
    int free_periods = 0;
    for (int period = sorted[index - 1].end; period < sorted[index].start; ++period) {
      // The break does not count as free time, so two lessons with only the break between them are
      // still a short gap.
      if (period != kBreakPeriod) ++free_periods;
    }
    if (free_periods == 0) return true;
  }
  return false;
}

std::uint32_t Week::days_worked() const {
  std::uint32_t days = 0;
  for (int day = 0; day < kDays; ++day) days += hours(day) > 0 ? 1 : 0;
  return days;
}

std::uint32_t Week::max_hours() const {
  std::uint32_t most = 0;
  for (int day = 0; day < kDays; ++day) most = std::max(most, hours(day));
  return most;
}

std::uint32_t Week::min_hours_on_worked_days() const {
  // Stays at kPeriods when no day is worked, so an empty week does not read as a week with a day
  // of 0 hours.
  std::uint32_t least = kPeriods;
  for (int day = 0; day < kDays; ++day) {
    if (hours(day) > 0) least = std::min(least, hours(day));
  }
  return least;
}

std::uint32_t Week::max_holes() const {
  std::uint32_t most = 0;
  for (int day = 0; day < kDays; ++day) most = std::max(most, holes(day));
  return most;
}

std::uint32_t Week::max_run() const {
  std::uint32_t most = 0;
  for (int day = 0; day < kDays; ++day) most = std::max(most, longest_run(day));
  return most;
}

Facts gather_facts(const Plan& plan) {
  Facts facts;
  facts.teachers.resize(plan.teachers.size());
  facts.classes.resize(plan.classes.size());
  facts.named_classes.resize(plan.classes.size());
  facts.subjects.resize(plan.subjects.size(), 0);
  for (const Lesson& lesson : plan.lessons) {
    unsigned days = 0;
    for (std::size_t block = 0; block < lesson.durations.size(); ++block) {
      const int day = lesson.days[block];
      // The end is exclusive: two periods from period 3 give [3, 5).
      const Interval interval{lesson.periods[block],
                              lesson.periods[block] + static_cast<int>(lesson.durations[block])};
      const WeekMask covered = block_mask(lesson, block);
      days |= 1u << day;
      facts.subjects[lesson.subject] |= covered;
      facts.teachers[lesson.teacher].busy |= covered;
      facts.teachers[lesson.teacher].intervals[day].push_back(interval);
      // A group lesson counts for all the classes its members come from, but not in named_classes
      // below.
      for (std::size_t c : lesson_classes(plan, lesson)) {
        facts.classes[c].busy |= covered;
        facts.classes[c].intervals[day].push_back(interval);
      }
      if (lesson.class_index) {
        facts.named_classes[*lesson.class_index].busy |= covered;
        facts.named_classes[*lesson.class_index].intervals[day].push_back(interval);
      }
    }
    // One entry per lesson, so the index is that of plan.lessons.
    facts.lesson_days.push_back(days);
  }
  return facts;
}

}  // namespace vorne::bench::detail
