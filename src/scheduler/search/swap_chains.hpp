#pragma once

// Swap chains over a week whose sessions are all placed: a unit at its start trades its periods
// with as many periods at another start, as a Kempe chain does in graph colouring. The sessions
// there that share a teacher, a class or a room with a mover go to the unit's periods, keeping
// their offset, those there that share one with them go the other way, and so on. No cell is used
// twice and every session keeps its room, so on a week whose classes are nearly full (34 of 35
// periods) a lesson, or a two-period block against two lessons, can reach any start without
// leaving a session out. What a chain does to the day and week rules is for the caller to judge:
// the walk that settles the hard rules (week_chains.hpp) and the quality phase each weigh it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/school/time_grid.hpp"
#include "scheduler/search/indexed_week.hpp"
#include "scheduler/search/search_facts.hpp"

namespace vorne::scheduler {

struct SwapChain {
  std::vector<std::uint32_t> movers;  // occurrences
  std::vector<Placement> to;          // where each goes
  std::int64_t delta = 0;             // what the caller measured of it
};

class SwapChains {
 public:
  SwapChains(const SearchFacts& facts, SearchWeek& week);

  // Whether a unit of several periods may move within its own window, a period or more: a
  // two-period block from the day's last two periods to the two before, the lesson before it
  // going to the last period.
  enum class Overlap { Refused, Shifted };

  // The chain that swaps the window of the unit's periods at its start with the window as long
  // at `target`. When the two overlap, and shifts are asked for, the unit moves to `target` and
  // the periods it enters trade with the periods it leaves. None when the windows overlap and
  // shifts are not asked for, the chain reaches a locked session or one that sticks out of its
  // window, or grows too long. For one-period lessons the windows are the two starts.
  std::optional<SwapChain> build(std::uint32_t unit, const model::TimeSlot& target,
                                 Overlap overlap = Overlap::Refused);

  // Puts the chain's sessions where it takes them, in the model alone, calls `measure()` while
  // they stand there, and puts them back. False, without measuring, when a session it moves
  // breaks a cell rule where it arrives (an unavailable or avoided slot, a room's hours).
  template <class Measure>
  bool trial(const SwapChain& chain, Measure&& measure) {
    const std::size_t dropped = try_on(chain);
    const bool fits = dropped == chain.movers.size();
    if (fits) measure();
    take_off(chain, dropped);
    return fits;
  }

  // Makes the chain stand, the week's lists following it.
  void apply(const SwapChain& chain);

 private:
  bool overlaps(std::uint32_t occurrence, std::uint64_t day, std::uint64_t period,
                std::uint64_t width) const;
  bool join(SwapChain& chain, std::uint32_t unit, const model::TimeSlot& from,
            const model::TimeSlot& to, std::uint64_t width);
  void next_mark();
  // Lifts the movers and drops them at their targets while the cell rules allow; answers how
  // many were dropped.
  std::size_t try_on(const SwapChain& chain);
  // Back as it stood, the first `dropped` movers having been dropped.
  void take_off(const SwapChain& chain, std::size_t dropped);

  const SearchFacts& facts_;
  SearchWeek& week_;
  std::vector<std::uint32_t> in_chain_;  // [occurrence]: marked in the chain being built
  std::uint32_t mark_ = 0;
  std::vector<Placement> saved_from_;
};

}  // namespace vorne::scheduler
