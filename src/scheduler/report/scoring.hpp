#pragma once

// How far a finished timetable breaks the project's rules, as four counters. A hard rule weighs
// 1000 per unit of excess and a soft one 1. The measure judges a timetable once it is built; it
// never decides where a session may go (that is the feasibility test).

#include <cstdint>
#include <set>
#include <vector>

#include "model/institution.hpp"
#include "model/timetable/generation.hpp"
#include "model/timetable/generation_score.hpp"
#include "scheduler/model/occurrence.hpp"

namespace vorne::scheduler {

// teachers, classes, gaps, preferences. Additions stop at the largest 32-bit value rather than
// wrapping round, so that a huge excess never ranks a timetable as a good one. The result
// figures come from `model::set_report_figures` with these counters.
using PenaltyTotals = model::PenaltyCounters;

inline constexpr std::uint32_t kHardWeight = 1000;
inline constexpr std::uint32_t kSoftWeight = 1;

// The penalty of a timetable. `placements` (with `occurrences`) feed the count of blocks that
// must lie on different days but sit on neighbouring days; `timetable` feeds every rule.
PenaltyTotals penalty_totals(const model::Institution& project,
                             const std::vector<Occurrence>& occurrences,
                             const std::vector<Placement>& placements,
                             const std::vector<model::PlacedActivity>& timetable);

// Over every (teacher, day, student set): the distinct activities that meet there, less one.
std::uint32_t count_same_class_twice(const std::vector<model::Activity>& activities,
                                     const std::vector<model::PlacedActivity>& timetable);

// The number of days present in both sets.
std::uint32_t count_in_set(const std::set<std::uint64_t>& a, const std::set<std::uint64_t>& b);

}  // namespace vorne::scheduler
