// Two blocks of one lesson, of different lengths, trading their days, for a block left out
// whose day is held by the other.

#include <algorithm>

#include "scheduler/search/displacement/displacement.hpp"
#include "scheduler/search/displacement/way_walk.hpp"

namespace vorne::scheduler::displacement {

// A block of a lesson whose blocks fall on different days is out, and a block of the same
// lesson with another length holds a day where the out block could go: the out block takes a
// start of that day overlapping the placed one, and the placed one goes to a free start on a
// day free of the lesson. On the tight lycée a one-hour block of French sat on the one day a
// two-hour block could take, and the day left for the two-hour block was full; no other move
// exchanges blocks of different lengths. The starts are read in order, with no draw, and each
// step passes the feasibility test and the removal check as a chain's do.
bool Search::exchange_block_days(std::size_t target) {
  const Occurrence& occurrence = occurrences_[target];
  if (occurrence.group) return false;
  const model::Activity& lesson = project_.activities[occurrence.activity_index];
  const auto on_different_days = [](model::BlockRelation r) {
    return r == model::BlockRelation::DifferentDay;
  };
  const auto adjacent = [](model::BlockRelation r) {
    return r == model::BlockRelation::AdjacentSameDay;
  };
  if (!any_relation(lesson, on_different_days) || any_relation(lesson, adjacent)) return false;
  const std::uint32_t duration = occurrence.duration;
  std::vector<ChainStep> steps;
  for (std::size_t sibling : siblings_[target]) {
    if (!exchangeable_sibling(target, sibling)) continue;
    const std::size_t own = position_of_[sibling];
    const Occurrence& other = occurrences_[sibling];
    const Placement from = placements_[own];
    const std::uint64_t first = from.period + 1 > duration ? from.period + 1 - duration : 0;
    take(from);
    for (std::uint64_t period = first; period < from.period + other.duration; ++period) {
      if (!step_to_free_start(target, std::nullopt, {from.day, period}, own, steps)) {
        continue;
      }
      if (place_block_elsewhere(sibling, from, steps)) {
        commit_chain(target, steps);
        return true;
      }
      undo_chain_step(steps);
    }
    put(from);
  }
  return exchange_block_days_by_chain(target);
}

// The exchange when no free start takes the placed block away: the out block takes any start
// of the placed block's day that its absence leaves free, and the placed block goes to another
// day by an ejection chain, as a lesson the out block displaced would. On the medium tight
// lycée a class's two-hour physics block found its one day left full, while the day of the
// one-hour block had two free periods later on; the one-hour block's only other day had its
// class free for one period, with every laboratory held there by another class's lesson that
// had to move on first. The chains' budget bounds the whole exchange.
bool Search::exchange_block_days_by_chain(std::size_t target) {
  std::size_t budget = kChainBudget;
  std::vector<ChainStep> steps;
  for (std::size_t sibling : siblings_[target]) {
    if (!exchangeable_sibling(target, sibling)) continue;
    const std::size_t own = position_of_[sibling];
    const Placement from = placements_[own];
    take(from);
    held_.push_back(sibling);
    for (std::uint64_t period = 0; period < model_.cell_periods() && budget > 0; ++period) {
      --budget;
      if (!step_to_free_start(target, std::nullopt, {from.day, period}, own, steps)) {
        continue;
      }
      if (extend_chain(sibling, kChainDepth - 1, budget, steps)) {
        held_.pop_back();
        commit_chain(target, steps);
        return true;
      }
      undo_chain_step(steps);
    }
    held_.pop_back();
    put(from);
  }
  return false;
}

// A placed block of the target's lesson with another length, free to change days: what the
// two exchanges above trade the target's day with.
bool Search::exchangeable_sibling(std::size_t target, std::size_t sibling) const {
  if (sibling == target || position_of_[sibling] == kOut) return false;
  const Occurrence& other = occurrences_[sibling];
  return other.duration != occurrences_[target].duration && !other.lock && !other.group;
}

// With the block out of the model (its entry still at `from`), puts it at a start free for it
// on another day; on success `steps` holds the move.
bool Search::place_block_elsewhere(std::size_t block, const Placement& from,
                                   std::vector<ChainStep>& steps) {
  const std::size_t own = position_of_[block];
  for (std::uint64_t day = 0; day < model_.days(); ++day) {
    if (day == from.day) continue;
    for (std::uint64_t period = 0; period < model_.cell_periods(); ++period) {
      if (!step_to_free_start(block, from, {day, period}, own, steps)) continue;
      if (chain_holds(steps)) return true;
      undo_chain_step(steps);
    }
  }
  return false;
}

// One step of the block exchange: `session` goes to `slot` when the start is open to it and
// nothing stands in its way but the block at position `own`, which the exchange moves.
bool Search::step_to_free_start(std::size_t session, const std::optional<Placement>& from,
                                model::TimeSlot slot, std::size_t own,
                                std::vector<ChainStep>& steps) {
  if (tabu(session, slot.day, slot.period) || !open_start(session, slot.day, slot.period)) {
    return false;
  }
  const auto leaving = [&](std::size_t other) { return position_of_[other] == own; };
  return way_clear(session, slot.day, slot.period, leaving) &&
         chain_step(session, from, slot, steps);
}

}  // namespace vorne::scheduler::displacement
