#include "scheduler/search/swap_chains.hpp"

#include <algorithm>
#include <span>

#include "scheduler/model/feasibility.hpp"

namespace vorne::scheduler {
namespace {

// A chain longer than this touches so many people that it seldom pays.
constexpr std::size_t kLongestChain = 24;

}  // namespace

SwapChains::SwapChains(const SearchFacts& facts, SearchWeek& week)
    : facts_(facts), week_(week), in_chain_(facts.occurrences.size(), 0) {}

void SwapChains::next_mark() {
  if (++mark_ == 0) {
    std::fill(in_chain_.begin(), in_chain_.end(), 0);
    mark_ = 1;
  }
}

// Whether the session covers a period of [period, period + width) on `day`.
bool SwapChains::overlaps(std::uint32_t occurrence, std::uint64_t day, std::uint64_t period,
                          std::uint64_t width) const {
  const Placement& p = week_.placement(occurrence);
  return p.day == day && p.period < period + width &&
         period < p.period + facts_.occurrences[occurrence].duration;
}

// Adds the unit's members to the chain, each keeping its offset within the window of `width`
// periods it leaves (from `from`) in the window it goes to (from `to`); false when the unit
// is locked or a member reaches out of its window.
bool SwapChains::join(SwapChain& chain, std::uint32_t unit, const model::TimeSlot& from,
                      const model::TimeSlot& to, std::uint64_t width) {
  if (facts_.units.fixed[unit]) return false;
  for (std::uint32_t member : facts_.units.members[unit]) {
    if (in_chain_[member] == mark_) continue;
    if (!week_.placed(member)) return false;
    const Placement& p = week_.placement(member);
    const std::uint64_t duration = facts_.occurrences[member].duration;
    if (p.day != from.day || p.period < from.period || p.period + duration > from.period + width) {
      return false;
    }
    in_chain_[member] = mark_;
    chain.movers.push_back(member);
    chain.to.push_back({to.day, to.period + (p.period - from.period), p.occurrence_index, p.room});
  }
  return chain.movers.size() <= kLongestChain;
}

std::optional<SwapChain> SwapChains::build(std::uint32_t unit, const model::TimeSlot& target,
                                           Overlap overlap) {
  const Placement& at = week_.placement(facts_.units.members[unit].front());
  const model::TimeSlot start{at.day, at.period};
  std::uint64_t width = 0;
  for (std::uint32_t member : facts_.units.members[unit]) {
    width = std::max<std::uint64_t>(width, facts_.occurrences[member].duration);
  }
  // The two windows the chain trades between: the unit's and the target's, or, for a shift
  // within the unit's own window, the periods it leaves and the periods it enters.
  model::TimeSlot leaves = start, enters = target;
  std::uint64_t traded = width;
  if (start.day == target.day && start.period < target.period + width &&
      target.period < start.period + width) {
    if (overlap == Overlap::Refused || start.period == target.period) return std::nullopt;
    const bool later = target.period > start.period;
    traded = later ? target.period - start.period : start.period - target.period;
    leaves = {start.day, later ? start.period : target.period + width};
    enters = {start.day, later ? start.period + width : target.period};
  }
  next_mark();
  SwapChain chain;
  if (!join(chain, unit, start, target, width)) return std::nullopt;
  const std::size_t unit_movers = chain.movers.size();
  for (std::size_t next = 0; next < chain.movers.size(); ++next) {
    const std::uint32_t mover = chain.movers[next];
    const Placement& to = chain.to[next];
    // The window it goes to is the one the others there leave; the unit's own sessions meet
    // others only in the periods they enter.
    const bool to_enters =
        next < unit_movers ||
        (to.day == enters.day && to.period >= enters.period && to.period < enters.period + traded);
    const model::TimeSlot& facing = to_enters ? enters : leaves;
    const model::TimeSlot& back = to_enters ? leaves : enters;
    const std::uint64_t day = to.day, period = to.period;
    const std::uint64_t duration = facts_.occurrences[mover].duration;
    const ActivityRef& activity = week_.activity_of(mover);
    const auto pull = [&](std::span<const std::uint32_t> sessions) {
      for (std::uint32_t other : sessions) {
        if (in_chain_[other] == mark_ || !overlaps(other, day, period, duration)) continue;
        if (!join(chain, facts_.units.unit_of[other], facing, back, traded)) return false;
      }
      return true;
    };
    for (Index teacher : activity.teachers) {
      if (!pull(week_.teacher_day(teacher, day))) return std::nullopt;
    }
    for (Index set : activity.occupied_sets) {
      if (!pull(week_.set_day(set, day))) return std::nullopt;
    }
    const Index room = week_.placement(mover).room;
    if (room != kNone && !pull(week_.room_day(room, day))) return std::nullopt;
  }
  return chain;
}

std::size_t SwapChains::try_on(const SwapChain& chain) {
  saved_from_.clear();
  for (std::uint32_t mover : chain.movers) saved_from_.push_back(week_.placement(mover));
  for (std::uint32_t mover : chain.movers) week_.lift_for_trial(mover);
  const SchedulingModel& model = week_.model();
  std::size_t dropped = 0;
  for (; dropped < chain.movers.size(); ++dropped) {
    const Placement& to = chain.to[dropped];
    const Occurrence& o = facts_.occurrences[to.occurrence_index];
    const ActivityRef& activity = week_.activity_of(to.occurrence_index);
    if (!cells_allow(model, activity, o.duration, to.day, to.period, to.room, activity.group)) {
      break;
    }
    week_.drop_for_trial(to);
  }
  return dropped;
}

void SwapChains::take_off(const SwapChain& chain, std::size_t dropped) {
  for (std::size_t i = 0; i < chain.movers.size(); ++i) {
    if (i < dropped) week_.lift_for_trial(chain.movers[i]);
  }
  for (std::size_t i = 0; i < chain.movers.size(); ++i) week_.drop_for_trial(saved_from_[i]);
}

void SwapChains::apply(const SwapChain& chain) {
  for (std::uint32_t mover : chain.movers) week_.lift(mover);
  for (const Placement& to : chain.to) week_.drop(to);
}

}  // namespace vorne::scheduler
