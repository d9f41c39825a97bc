#pragma once

// Where the quality phase has stopped gaining, measured against its own progress.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorne::scheduler::run {

// The phase stops once the later half of its rounds gained less than this share of all it has
// gained (1/kPlateauShare): the walks then lower the penalty at a small fraction of the rate
// they had, and more rounds buy little. Rounds, not seconds, so that where a pinned run stops
// never hangs on the machine's load. At a tenth, yeargroup-medium seed 1 stopped at 116 where
// the rounds without a lower week reach 110 (a late gain after a flat stretch).
inline constexpr std::uint64_t kPlateauShare = 20;
// Fewer rounds than this say nothing of a rate.
inline constexpr std::size_t kPlateauMinRounds = 4;

// `trace` holds the lowest penalty met, the start first and then after each round (never
// rising). Answers whether the phase should stop there.
inline bool quality_plateaued(const std::vector<std::uint64_t>& trace) {
  if (trace.empty()) return false;
  const std::size_t rounds = trace.size() - 1;
  if (rounds < kPlateauMinRounds) return false;
  const std::uint64_t now = trace.back();
  const std::uint64_t gained = trace.front() - now;
  const std::uint64_t lately = trace[rounds - (rounds + 1) / 2] - now;
  // A phase that gained nothing at all is stopped by the rounds without a lower week.
  return gained > 0 && lately * kPlateauShare < gained;
}

}  // namespace vorne::scheduler::run
