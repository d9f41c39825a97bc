#pragma once

#include "model/institution.hpp"

namespace vorne::state {

// Six days, "Lundi" to "Samedi", and eight one-hour periods from "8h-9h" to "17h-18h" without
// the midday hours, none of them a break.
model::TimeGrid default_time_grid();

// The project before anything is loaded: "Nouvel établissement", a CEM, the default grid.
model::Institution default_project();

// The project emptied of everything but its name, identity (school year included) and grid.
model::Institution reset_of(const model::Institution& project);

}  // namespace vorne::state
