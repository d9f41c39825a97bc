#pragma once

// A new weekly grid, and what no longer fits in it. Slots keep their indices: removing a middle
// day makes its slots name the next day, and only what lies past the new last day or period is
// cut.

#include "model/institution.hpp"

namespace vorne::records {

// Clears the locks whose slot lies past the grid's days or periods (a lock on a period that has
// become a break stays), and removes such slots from the slot lists of the nine rule kinds that
// carry one (a rule whose list empties stays). The grid's breaks, the rules' day and period
// numbers and the vacations' allowed slots are left as they are.
void prune_to_grid(model::Institution& project);

// Replaces the grid, prunes what falls outside it and reconciles the last timetable.
void set_time_grid(model::Institution& project, model::TimeGrid grid);

}  // namespace vorne::records
