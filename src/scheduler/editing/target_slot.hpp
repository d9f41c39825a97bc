#pragma once

// The checks of a target start that need no model: the grid, the end of the day and the breaks.

#include <cstdint>

#include "json/result.hpp"
#include "model/school/time_grid.hpp"

namespace vorne::scheduler::editing {

// "Créneau hors de la grille horaire.", "La séance déborderait de la fin de journée." or
// "Impossible de placer un cours sur une pause.", in that order, for a block of `duration`
// periods (a stored 0 counts 1, as the scheduler counts it).
Status check_target_slot(const model::TimeGrid& grid, std::uint64_t day, std::uint64_t period,
                         std::uint32_t duration);

}  // namespace vorne::scheduler::editing
