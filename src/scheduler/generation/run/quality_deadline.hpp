#pragma once

// Where the quality phase of a run ends, on the clock.

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace vorne::scheduler::run {

// The phase polishing a week takes its own seconds, cut where the whole run reaches its seconds
// (ten in the product), so that a generation whose search ended early enough is answered in
// them; a week whose search took nearly as long, or longer, still gets this much.
inline constexpr std::chrono::seconds kQualityFloor{1};

struct QualityClock {
  std::chrono::steady_clock::time_point run_start;
  std::chrono::steady_clock::time_point phase_start;
  std::uint64_t quality_seconds = 0;      // the phase's own ceiling
  std::uint64_t run_seconds = 0;          // the run's, 0 for none
  std::uint64_t budget_seconds = 0;       // the search's budget, 0 for none: never passed
};

inline std::chrono::steady_clock::time_point quality_deadline(const QualityClock& c) {
  auto deadline = c.phase_start + std::chrono::seconds(c.quality_seconds);
  if (c.run_seconds > 0) {
    const auto run_end = c.run_start + std::chrono::seconds(c.run_seconds);
    deadline = std::min(deadline, std::max(run_end, c.phase_start + kQualityFloor));
  }
  if (c.budget_seconds > 0) {
    deadline = std::min(deadline, c.run_start + std::chrono::seconds(c.budget_seconds));
  }
  return deadline;
}

}  // namespace vorne::scheduler::run
