/*
 * Compares the displaced week with the search's best, by sessions out first and by debt only on a
 * tie, and answers with a lane count.
 */
#include "scheduler/generation/lane_handover.hpp"

namespace vorne::scheduler {

std::size_t lanes_taking_displaced_week(const DisplacedStanding& displaced,
                                        const SearchScore& search_best, bool search_gained,
                                        std::size_t lanes) {
  const bool leads = displaced.unplaced != search_best.unplaced
                         ? displaced.unplaced < search_best.unplaced
                         : displaced.debt < search_best.debt;
  if (leads) return lanes;
  const bool level = displaced.unplaced > 0 && displaced.unplaced == search_best.unplaced;
  if (!level || search_gained || displaced.handed_already) return 0;
  // Four lanes give 3 here, a single lane gives 0.
  return lanes - 1;
}

}  // namespace vorne::scheduler
