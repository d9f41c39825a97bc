#pragma once

// The figures of a generation report, computed the same way by every kind of run so that the
// same timetable always reports the same digits.

#include <cstddef>
#include <cstdint>

#include "model/timetable/generation.hpp"

namespace vorne::model {

// The four penalty counters of a finished timetable.
struct PenaltyCounters {
  std::uint32_t teachers = 0;
  std::uint32_t classes = 0;
  std::uint32_t gaps = 0;
  std::uint32_t preferences = 0;
};

// Percentage of blocks placed: 2 of 3 give 66.66666666666666; nothing to place gives 0.0.
double placement_score(std::size_t placed_blocks, std::size_t blocks_to_place);

// 100.0 for no penalty, about 5 less per unit, 0.0 from 20 on: 9 gives 55.00000000000001.
double sub_score(std::uint32_t counter);

QualityBreakdown quality_breakdown_of(const PenaltyCounters& counters);

// The sum of the four counters, held at the largest 32-bit value rather than wrapping round.
std::uint32_t soft_violation_total(const PenaltyCounters& counters);

// Sets score, soft_violations, cancelled and quality_breakdown of a result whose placements
// are filled; a cancelled run has no breakdown.
void set_report_figures(GenerationResult& result, std::size_t blocks_to_place,
                        const PenaltyCounters& counters, bool cancelled);

}  // namespace vorne::model
