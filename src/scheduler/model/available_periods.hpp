#pragma once

// Where, and how many periods a week, a teacher, a class or a room can be taught: the grid's
// teaching periods, less those a hard day-end rule closes to the whole school, less the slots the
// person or room is unavailable, within the hard per-day and days-per-week limits. One
// computation, read by the pre-generation load checks and by the explanation of an unplaced
// session, so that both count the same week.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/institution.hpp"

namespace vorne::scheduler {

// The slots of the week where a lesson may take place at all.
class OpenWeek {
 public:
  explicit OpenWeek(const model::Institution& project);

  std::uint64_t days() const { return days_; }
  // A teaching period of the grid on a day of the grid that no hard day-end rule closes.
  bool open(std::uint64_t day, std::uint64_t period) const;
  // The open periods of one day, in grid order.
  std::vector<std::uint64_t> open_periods(std::uint64_t day) const;
  // The open slots of the week.
  std::uint64_t slot_count() const;

 private:
  std::uint64_t days_ = 0;
  std::vector<bool> teaching_;
  // For each day, the last period still open; none when no rule ends that day early.
  std::vector<std::optional<std::uint64_t>> last_open_;
};

struct AvailablePeriods {
  // For each day, the open periods not unavailable (before the limits).
  std::vector<std::uint32_t> per_day;
  // The most periods a week the limits leave: each day capped by the daily limit, then the best
  // `max_days` days (all of them without a limit) summed.
  std::uint64_t week = 0;
  // Days with at least one available period.
  std::uint64_t days = 0;
};

// `unavailable` tells the slots (day, period) the teacher, class or room cannot take; an empty
// function for none.
AvailablePeriods available_periods(
    const OpenWeek& week, const std::function<bool(std::uint64_t, std::uint64_t)>& unavailable,
    std::optional<std::uint32_t> max_per_day, std::optional<std::uint32_t> max_days);

// The weekly total of `per_day` under the limits, as `AvailablePeriods::week` counts it.
std::uint64_t weekly_capacity(const std::vector<std::uint32_t>& per_day,
                              std::optional<std::uint32_t> max_per_day,
                              std::optional<std::uint32_t> max_days);

}  // namespace vorne::scheduler
