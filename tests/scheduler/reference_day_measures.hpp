#pragma once

// The day measures written literally (walks over every period, copies sorted by start), for the
// reference feasibility test.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace vorne::scheduler::testing {

using RefInterval = std::pair<std::uint64_t, std::uint64_t>;

std::uint32_t ref_count_holes(const std::vector<std::uint64_t>& periods,
                              const std::set<std::uint64_t>& breaks);
std::uint32_t ref_longest_run(const std::vector<RefInterval>& intervals);
std::uint32_t ref_short_gaps(const std::vector<RefInterval>& intervals,
                             const std::set<std::uint64_t>& breaks, std::uint32_t min_gaps);

}  // namespace vorne::scheduler::testing
