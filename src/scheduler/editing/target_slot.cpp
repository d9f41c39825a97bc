/*
 * Judges a start against the grid alone and returns the first refusal met, the test for a gap
 * between covered periods coming last.
 */
#include "scheduler/editing/target_slot.hpp"

#include <algorithm>

#include "model/school/clock_time.hpp"

namespace vorne::scheduler::editing {

Status check_target_slot(const model::TimeGrid& grid, std::uint64_t day, std::uint64_t period,
                         std::uint32_t duration) {
  const std::uint64_t periods = grid.periods.size();
  if (day >= grid.days.size() || period >= periods) {
    return Error{"Créneau hors de la grille horaire."};
  }
  const std::uint64_t length = std::max<std::uint32_t>(1, duration);
  // Here period < periods holds, so the subtraction cannot wrap: in a day of 8 periods, a start at
  // 6 takes a length of 2 at most.
  if (length > periods - period) return Error{"La séance déborderait de la fin de journée."};
  for (std::uint64_t covered = period; covered < period + length; ++covered) {
    if (grid.periods[covered].is_break)
      return Error{"Impossible de placer un cours sur une pause."};
  }
  if (model::block_spans_gap(grid, period, length)) {
    return Error{"Impossible de placer un cours à cheval sur une interruption entre deux créneaux."};
  }
  return {};
}

}  // namespace vorne::scheduler::editing
