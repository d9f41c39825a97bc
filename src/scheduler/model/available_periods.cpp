/*
 * Works out how many periods a week offers, first for the school's grid and then for someone with
 * unavailable slots and limits. OpenWeek leaves out breaks and periods closed by hard end-of-day
 * rules; available_periods counts what remains free on each day, and weekly_capacity turns those
 * counts into a weekly total under the limits.
 */
#include "scheduler/model/available_periods.hpp"

#include <algorithm>
#include <variant>

namespace vorne::scheduler {

OpenWeek::OpenWeek(const model::Institution& project)
    : days_(project.time_grid.days.size()), last_open_(days_) {
  for (const auto& period : project.time_grid.periods) teaching_.push_back(!period.is_break);
  // The same reading as the rule's expansion into the classes' unavailable slots: a hard rule
  // closes every period after `last_period` on its day, and the earliest end of a day wins.
  for (const model::Constraint& rule : project.constraints) {
    const auto* ends = std::get_if<model::DayEndsAfterPeriod>(&rule.kind);
    // A rule for a day outside the grid is skipped, as it would index past the list.
    if (ends == nullptr || !rule.is_hard || ends->day >= days_) continue;
    auto& last = last_open_[ends->day];
    last = last ? std::min(*last, ends->last_period) : ends->last_period;
  }
}

bool OpenWeek::open(std::uint64_t day, std::uint64_t period) const {
  if (day >= days_ || period >= teaching_.size() || !teaching_[period]) return false;
  // The last period is itself open: with a last period of 4, period 4 passes and 5 does not.
  return !last_open_[day] || period <= *last_open_[day];
}

std::vector<std::uint64_t> OpenWeek::open_periods(std::uint64_t day) const {
  std::vector<std::uint64_t> periods;
  for (std::uint64_t period = 0; period < teaching_.size(); ++period) {
    if (open(day, period)) periods.push_back(period);
  }
  return periods;
}

std::uint64_t OpenWeek::slot_count() const {
  std::uint64_t count = 0;
  for (std::uint64_t day = 0; day < days_; ++day) count += open_periods(day).size();
  return count;
}

AvailablePeriods available_periods(
    const OpenWeek& week, const std::function<bool(std::uint64_t, std::uint64_t)>& unavailable,
    std::optional<std::uint32_t> max_per_day, std::optional<std::uint32_t> max_days) {
  AvailablePeriods available;
  for (std::uint64_t day = 0; day < week.days(); ++day) {
    std::uint32_t free = 0;
    for (const std::uint64_t period : week.open_periods(day)) {
      // An empty function means that nothing is unavailable, so every open period counts.
      free += !unavailable || !unavailable(day, period);
    }
    available.per_day.push_back(free);
    available.days += free > 0;
  }
  // The limits apply to the weekly total alone; the daily counts and the number of days stay
  // uncapped.
  available.week = weekly_capacity(available.per_day, max_per_day, max_days);
  return available;
}

std::uint64_t weekly_capacity(const std::vector<std::uint32_t>& per_day,
                              std::optional<std::uint32_t> max_per_day,
                              std::optional<std::uint32_t> max_days) {
  std::vector<std::uint32_t> counts = per_day;
  if (max_per_day) {
    for (auto& count : counts) count = std::min(count, *max_per_day);
  }
  // The fullest days come first, so the day limit keeps the best ones. Counts of 5, 2, 6 and 0
  // with at most 4 a day and 2 days become 4, 4, 2, 0 and give 8.
  std::sort(counts.begin(), counts.end(), std::greater<>());
  // A day limit above the number of days has no effect.
  const std::size_t days = max_days && *max_days <= counts.size() ? *max_days : counts.size();
  std::uint64_t capacity = 0;
  for (std::size_t day = 0; day < days; ++day) capacity += counts[day];
  return capacity;
}

}  // namespace vorne::scheduler
