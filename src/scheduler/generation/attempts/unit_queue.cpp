// The queue of units still to place, by their free starts: the unit with fewest goes next.

#include <algorithm>
#include <bit>

#include "scheduler/generation/attempts/construction.hpp"

namespace vorne::scheduler {
namespace {

// The starts of a block of `duration` periods that would cover a busy period.
DayMask starts_hitting(DayMask busy, std::uint32_t duration) {
  DayMask hit = busy;
  for (std::uint32_t offset = 1; offset < duration && offset < 64; ++offset) hit |= busy >> offset;
  return hit;
}

}  // namespace

// The starts of the day where no pending member meets a busy cell of its people or its fixed
// room, among those the cell rules allow whatever is placed.
DayMask Construction::free_starts(std::uint32_t unit, std::uint64_t day) const {
  const SchedulingModel& model = week_.model;
  const Occupancy& o = model.occupancy();
  DayMask open = facts_.starts[unit * days_ + day];
  for (std::uint32_t member : facts_.units.members[unit]) {
    if (decided_[member]) continue;
    const Occurrence& occurrence = facts_.occurrences[member];
    // A block meant for another day than its activity's other blocks has no start on theirs.
    if (occurrence.relation == model::BlockRelation::DifferentDay &&
        (activity_days_[occurrence.activity_index] >> day & 1) != 0) {
      return 0;
    }
    const ActivityRef& activity = model.activity(occurrence.activity_index);
    DayMask busy = 0;
    for (Index teacher : activity.teachers) {
      if (day_closed(teacher, day)) return 0;
      busy |= o.teacher_busy[model.person_day(teacher, day)];
    }
    for (Index set : activity.occupied_sets) busy |= o.set_busy[model.person_day(set, day)];
    if (activity.fixed_room != kNone) {
      busy |= o.room_busy[model.person_day(activity.fixed_room, day)];
    }
    open &= ~starts_hitting(busy, facts_.occurrences[member].duration);
  }
  return open;
}

void Construction::enqueue(std::uint32_t unit) {
  std::uint32_t total = 0;
  for (std::uint64_t day = 0; day < days_; ++day) {
    free_[unit * days_ + day] = static_cast<std::uint32_t>(count_periods(free_starts(unit, day)));
    total += free_[unit * days_ + day];
  }
  total_[unit] = total;
  queued_[unit] = true;
  into_bucket(unit);
}

void Construction::into_bucket(std::uint32_t unit) {
  auto& bucket = buckets_[total_[unit]];
  where_[unit] = static_cast<std::uint32_t>(bucket.size());
  bucket.push_back(unit);
  lowest_ = std::min<std::size_t>(lowest_, total_[unit]);
}

void Construction::out_of_bucket(std::uint32_t unit) {
  auto& bucket = buckets_[total_[unit]];
  const std::uint32_t moved = bucket.back();
  bucket[where_[unit]] = moved;
  where_[moved] = where_[unit];
  bucket.pop_back();
}

// The queued unit with the fewest free starts, drawn at random among equals.
std::optional<std::uint32_t> Construction::pop() {
  while (lowest_ < buckets_.size() && buckets_[lowest_].empty()) ++lowest_;
  if (lowest_ == buckets_.size()) return std::nullopt;
  auto& bucket = buckets_[lowest_];
  const std::uint32_t unit = bucket[random_.below(bucket.size())];
  out_of_bucket(unit);
  queued_[unit] = false;
  return unit;
}

// After a unit took a start on `day`, the queued units sharing one of its people or its fixed
// room count that day's free starts again.
void Construction::recount(std::uint32_t placed_unit, std::uint64_t day) {
  if (++seen_generation_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    seen_generation_ = 1;
  }
  const auto visit = [&](const std::vector<std::uint32_t>& units) {
    for (std::uint32_t unit : units) {
      if (!queued_[unit] || seen_[unit] == seen_generation_) continue;
      seen_[unit] = seen_generation_;
      const auto now = static_cast<std::uint32_t>(count_periods(free_starts(unit, day)));
      std::uint32_t& before = free_[unit * days_ + day];
      if (now == before) continue;
      out_of_bucket(unit);
      total_[unit] = total_[unit] - before + now;
      before = now;
      into_bucket(unit);
    }
  };
  const SchedulingModel& model = week_.model;
  for (std::uint32_t member : facts_.units.members[placed_unit]) {
    const ActivityRef& activity = model.activity(facts_.occurrences[member].activity_index);
    for (Index teacher : activity.teachers) {
      visit(facts_.teacher_units[teacher]);
      if (!watched(teacher) || (worked_[teacher] >> day & 1) != 0) continue;
      worked_[teacher] |= std::uint64_t{1} << day;
      if (builder_.day_budget_[teacher] != 0 &&
          static_cast<std::uint32_t>(std::popcount(worked_[teacher])) ==
              builder_.day_budget_[teacher]) {
        closing_.push_back(teacher);
      }
    }
    for (Index set : activity.occupied_sets) visit(facts_.set_units[set]);
    if (activity.fixed_room != kNone) visit(facts_.room_units[activity.fixed_room]);
  }
  for (Index teacher : closing_) recount_week(facts_.teacher_units[teacher]);
  closing_.clear();
}

// The queued units among `units` count the free starts of every day again: a teacher of
// theirs just spent the day budget, which closes the days not worked.
void Construction::recount_week(const std::vector<std::uint32_t>& units) {
  for (std::uint32_t unit : units) {
    if (!queued_[unit]) continue;
    std::uint32_t total = 0;
    for (std::uint64_t day = 0; day < days_; ++day) {
      if (day_closed_for(unit, day)) free_[unit * days_ + day] = 0;
      total += free_[unit * days_ + day];
    }
    if (total == total_[unit]) continue;
    out_of_bucket(unit);
    total_[unit] = total;
    into_bucket(unit);
  }
}

bool Construction::day_closed_for(std::uint32_t unit, std::uint64_t day) const {
  const SchedulingModel& model = week_.model;
  for (std::uint32_t member : facts_.units.members[unit]) {
    if (decided_[member]) continue;
    for (Index teacher : model.activity(facts_.occurrences[member].activity_index).teachers) {
      if (day_closed(teacher, day)) return true;
    }
  }
  return false;
}

// How much the unit's trial placement on `day` (in the model) takes from the queued units that
// share a teacher, a class or a fixed room with it: a unit left without a free start weighs
// most, one left with a few weighs more than one left with many.
std::uint32_t Construction::squeeze(std::uint32_t unit, std::uint64_t day) {
  // The days the trial opens, as if kept.
  opened_.clear();
  for (const Placement& p : trial_) {
    for (Index teacher :
         week_.model.activity(facts_.occurrences[p.occurrence_index].activity_index).teachers) {
      if (!watched(teacher) || (worked_[teacher] >> day & 1) != 0) continue;
      worked_[teacher] |= std::uint64_t{1} << day;
      opened_.push_back(teacher);
    }
  }
  if (++seen_generation_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    seen_generation_ = 1;
  }
  seen_[unit] = seen_generation_;
  std::uint32_t taken = 0;
  const auto visit = [&](const std::vector<std::uint32_t>& units) {
    for (std::uint32_t other : units) {
      if (!queued_[other] || seen_[other] == seen_generation_) continue;
      seen_[other] = seen_generation_;
      // Only the trial's day changes, unless the trial spends a teacher's day budget.
      std::uint32_t now = total_[other] - free_[other * days_ + day] +
                          static_cast<std::uint32_t>(count_periods(free_starts(other, day)));
      if (!opened_.empty()) {
        for (std::uint64_t d = 0; d < days_; ++d) {
          if (d != day && day_closed_for(other, d)) now -= free_[other * days_ + d];
        }
      }
      taken += weight(now) - std::min(weight(now), weight(total_[other]));
    }
  };
  for (const Placement& p : trial_) {
    const ActivityRef& activity =
        week_.model.activity(facts_.occurrences[p.occurrence_index].activity_index);
    for (Index teacher : activity.teachers) visit(facts_.teacher_units[teacher]);
    for (Index set : activity.occupied_sets) visit(facts_.set_units[set]);
    if (activity.fixed_room != kNone) visit(facts_.room_units[activity.fixed_room]);
  }
  for (Index teacher : opened_) worked_[teacher] &= ~(std::uint64_t{1} << day);
  return taken;
}

// What a queued unit with `free` starts left weighs in squeeze.
std::uint32_t Construction::weight(std::uint32_t free) {
  if (free == 0) return kNoStartWeight;
  return free < kTightStarts ? kTightStarts / free : 0;
}

}  // namespace vorne::scheduler
