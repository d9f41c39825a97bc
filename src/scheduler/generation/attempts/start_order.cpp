// The starts a unit tries, lowest rank first, and the trial placement at one of them.

#include <algorithm>
#include <bit>
#include <limits>

#include "scheduler/generation/attempts/construction.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/rooms/room_choice.hpp"

namespace vorne::scheduler {
namespace {

bool names_rooms(const ActivityRef& activity) {
  return activity.fixed_room != kNone || !activity.preferred_rooms.empty();
}

// Idle periods a block [start, start + duration) leaves beside a day whose lessons span
// [first, last]; 0 for an empty day.
std::uint32_t idle_beside(DayMask busy, std::uint64_t start, std::uint32_t duration) {
  if (busy == 0) return 0;
  const auto first = static_cast<std::uint64_t>(std::countr_zero(busy));
  const auto last = static_cast<std::uint64_t>(63 - std::countl_zero(busy));
  if (start > last) return static_cast<std::uint32_t>(start - last - 1);
  if (start + duration < first) return static_cast<std::uint32_t>(first - start - duration);
  return 0;
}

}  // namespace

// What taking `day` costs the teachers and the named classes of the unit's pending members, in
// steps of the start's rank: opening a day for a teacher with a day budget, or a day that the
// block alone leaves below a daily minimum; a day begun and still below the minimum is wanted
// (it earns a step back).
std::uint32_t Construction::day_steps(std::uint32_t unit, std::uint64_t day) const {
  const SchedulingModel& model = week_.model;
  std::uint32_t steps = kNeutralSteps;
  for (std::uint32_t member : facts_.units.members[unit]) {
    if (decided_[member]) continue;
    const Occurrence& o = facts_.occurrences[member];
    for (Index teacher : model.activity(o.activity_index).teachers) {
      if (!watched(teacher)) continue;
      const std::uint32_t minimum = builder_.day_minimum_[teacher];
      if ((worked_[teacher] >> day & 1) == 0) {
        if (builder_.day_budget_[teacher] != 0) steps += kNewDaySteps;
        if (o.duration < minimum) steps += kShortDaySteps;
        continue;
      }
      const DayMask busy = model.occupancy().teacher_busy[model.person_day(teacher, day)];
      if (minimum != 0 && static_cast<std::uint32_t>(count_periods(busy)) < minimum && steps > 0)
        --steps;
    }
    // The classes the lesson names, measured by their own lessons as the report does.
    for (Index set : model.activity(o.activity_index).own_sets) {
      if (set == kNone || builder_.set_minimum_[set] == 0) continue;
      const auto own =
          static_cast<std::uint32_t>(count_periods(named_[model.person_day(set, day)]));
      if (own == 0) {
        if (o.duration < builder_.set_minimum_[set]) steps += kShortDaySteps;
      } else if (own < builder_.set_minimum_[set] && steps > 0) {
        --steps;
      }
    }
  }
  return steps;
}

// The unit's candidate starts, each with its rank: tried lowest rank first (next_start).
void Construction::gather_starts(std::uint32_t unit) {
  starts_.clear();
  const SchedulingModel& model = week_.model;
  const auto& members = facts_.units.members[unit];
  if (facts_.units.fixed[unit]) {
    for (std::uint64_t day = 0; day < days_; ++day) {
      for (DayMask rest = facts_.starts[unit * days_ + day]; rest != 0; rest &= rest - 1) {
        starts_.push_back({0, day, static_cast<std::uint64_t>(std::countr_zero(rest))});
      }
    }
    return;
  }
  const std::uint32_t lead = members.front();
  const Occurrence& o = facts_.occurrences[lead];
  if (members.size() == 1 && o.relation == model::BlockRelation::AdjacentSameDay &&
      facts_.previous_block[lead] != kNoSession && placed_at_[facts_.previous_block[lead]]) {
    const Placement& before = *placed_at_[facts_.previous_block[lead]];
    const std::uint32_t length = facts_.occurrences[before.occurrence_index].duration;
    starts_.push_back({0, before.day, before.period + length});
    if (before.period >= o.duration) starts_.push_back({0, before.day, before.period - o.duration});
    return;
  }
  // Days of the activity's placed blocks, for blocks meant for other days, and their
  // neighbours; grids of more than 64 days offer every day.
  std::uint64_t used = 0, beside = 0;
  for (std::uint32_t member : members) {
    const Occurrence& m = facts_.occurrences[member];
    if (m.relation == model::BlockRelation::DifferentDay) used |= activity_days_[m.activity_index];
  }
  beside = ((used << 1) | (used >> 1)) & ~used;
  const Occupancy& occupancy = model.occupancy();
  for (std::uint64_t day = 0; day < days_; ++day) {
    const bool day_used = day < 64 && (used >> day & 1) != 0;
    if (day_used) continue;
    const std::uint32_t tier = day < 64 && (beside >> day & 1) != 0 ? 1u << 16 : 0;
    DayMask open = free_starts(unit, day);
    if (open == 0) continue;
    const std::uint32_t steps = days_ <= 64 ? day_steps(unit, day) : kNeutralSteps;
    busy_.clear();
    named_busy_.clear();
    for (std::uint32_t member : members) {
      const ActivityRef& a = model.activity(facts_.occurrences[member].activity_index);
      note_named_days(a, day, facts_.occurrences[member].duration);
      for (Index teacher : a.teachers) {
        busy_.push_back({occupancy.teacher_busy[model.person_day(teacher, day)],
                         facts_.occurrences[member].duration});
      }
      for (Index set : a.occupied_sets) {
        busy_.push_back(
            {occupancy.set_busy[model.person_day(set, day)], facts_.occurrences[member].duration});
      }
    }
    for (; open != 0; open &= open - 1) {
      const auto period = static_cast<std::uint64_t>(std::countr_zero(open));
      std::uint32_t idle = 0;
      for (const auto& [mask, duration] : busy_) idle += idle_beside(mask, period, duration);
      for (const auto& [mask, duration] : named_busy_) {
        idle += mask.second ? idle_beside(mask.first, period, duration)
                            : inside_span(mask.first, period, duration);
      }
      starts_.push_back({tier + steps * kDayStep + idle, day, period});
    }
  }
}

// The untried start of lowest rank, drawn at random among equals; none when all were tried.
std::optional<Construction::Start> Construction::next_start() {
  std::uint32_t lowest = std::numeric_limits<std::uint32_t>::max();
  std::size_t ties = 0;
  for (const Start& start : starts_) {
    if (start.rank < lowest) {
      lowest = start.rank;
      ties = 1;
    } else if (start.rank == lowest) {
      ++ties;
    }
  }
  if (ties == 0 || lowest == kTried) return std::nullopt;
  std::size_t pick = ties == 1 ? 0 : random_.below(ties);
  for (Start& start : starts_) {
    if (start.rank != lowest) continue;
    if (pick-- == 0) {
      const Start chosen = start;
      start.rank = kTried;
      return chosen;
    }
  }
  return std::nullopt;
}

// Places every pending member at the start, or none of them.
bool Construction::try_start(std::uint32_t unit, std::uint64_t day, std::uint64_t period,
                             bool all) {
  SchedulingModel& model = week_.model;
  trial_.clear();
  for (std::uint32_t member : facts_.units.members[unit]) {
    if (decided_[member]) continue;
    const Occurrence& o = facts_.occurrences[member];
    const ActivityRef& activity = model.activity(o.activity_index);
    const Index room = pick_preferred_room(model, activity, day, period, o.duration);
    const bool fits = !(room == kNone && names_rooms(activity)) &&
                      can_place(model, activity, o.duration, day, period, room, activity.group);
    if (!fits) {
      if (!all) continue;
      undo_trial();
      return false;
    }
    place_occurrence(model, activity, o.duration, day, period, room, activity.group);
    trial_.push_back({day, period, member, room});
  }
  return !trial_.empty();
}

void Construction::undo_trial() {
  SchedulingModel& model = week_.model;
  for (auto p = trial_.rbegin(); p != trial_.rend(); ++p) {
    const Occurrence& o = facts_.occurrences[p->occurrence_index];
    unplace_occurrence(model, model.activity(o.activity_index), o.duration, p->day, p->period,
                       p->room);
  }
  trial_.clear();
}

// Classes whose holes are limited are measured, as the report measures them, by the lessons
// that name them. A class lesson should sit beside those (not only beside an option-group
// block of the class), and an option-group block at the edge of its classes' own day: inside
// it, the block is a hole of the class's own lessons.
void Construction::note_named_days(const ActivityRef& a, std::uint64_t day,
                                   std::uint32_t duration) {
  if (days_ > 64) return;
  const auto& sets = week_.model.rules().student_sets;
  for (Index set : a.occupied_sets) {
    if (!sets[set].max_holes_per_day) continue;
    const bool named = lists_index(a.own_sets, set);
    named_busy_.push_back({{named_[week_.model.person_day(set, day)], named}, duration});
  }
}

std::uint32_t Construction::inside_span(DayMask named, std::uint64_t start,
                                        std::uint32_t duration) {
  if (named == 0) return 0;
  const auto first = static_cast<std::uint64_t>(std::countr_zero(named));
  const auto last = static_cast<std::uint64_t>(63 - std::countl_zero(named));
  return start > first && start + duration <= last ? duration : 0;
}

void Construction::note_named(const Placement& p) {
  if (days_ > 64) return;
  const Occurrence& o = facts_.occurrences[p.occurrence_index];
  const ActivityRef& a = week_.model.activity(o.activity_index);
  const DayMask covered = week_.model.block_mask(p.day, p.period, o.duration);
  for (Index set : a.own_sets) {
    if (set != kNone) named_[week_.model.person_day(set, p.day)] |= covered;
  }
}

}  // namespace vorne::scheduler
