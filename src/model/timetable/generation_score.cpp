/*
 * Turns block counts and penalty counters into the figures of a generation report. The last
 * function fills a result from the smaller ones above it, and needs the placements to be complete
 * first.
 */
#include "model/timetable/generation_score.hpp"

#include <algorithm>
#include <limits>

namespace vorne::model {

// The order of the operations is part of the result: it fixes the last digit written.
double placement_score(std::size_t placed_blocks, std::size_t blocks_to_place) {
  // With nothing to place the divisor becomes 1, so 0 / 1 gives 0.0 where 0 / 0 would give NaN.
  const double share = static_cast<double>(placed_blocks) /
                       static_cast<double>(std::max<std::size_t>(blocks_to_place, 1));
  return share * 100.0;
}

double sub_score(std::uint32_t counter) {
  // Uncapped, a counter of 25 would score -25.
  const std::uint32_t capped = std::min<std::uint32_t>(counter, 20);
  const double quotient = static_cast<double>(capped) / 20.0;
  // For 9: 9 / 20 is 0.45, 1 - 0.45 is 0.55, times 100 is 55.00000000000001.
  return (1.0 - quotient) * 100.0;
}

QualityBreakdown quality_breakdown_of(const PenaltyCounters& counters) {
  return {sub_score(counters.teachers), sub_score(counters.classes), sub_score(counters.gaps),
          sub_score(counters.preferences)};
}

std::uint32_t soft_violation_total(const PenaltyCounters& counters) {
  // The first operand is 64 bits wide, which widens every addition after it, so the sum cannot
  // wrap before it is capped.
  const std::uint64_t sum =
      std::uint64_t{counters.teachers} + counters.classes + counters.gaps + counters.preferences;
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
}

void set_report_figures(GenerationResult& result, std::size_t blocks_to_place,
                        const PenaltyCounters& counters, bool cancelled) {
  result.score = placement_score(result.placements.size(), blocks_to_place);
  result.soft_violations = soft_violation_total(counters);
  result.cancelled = cancelled;
  if (cancelled) {
    // Clears a breakdown left from an earlier use of the same result.
    result.quality_breakdown.reset();
  } else {
    result.quality_breakdown = quality_breakdown_of(counters);
  }
}

}  // namespace vorne::model
