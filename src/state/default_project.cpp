/*
 * Builds starting projects from a fresh Institution, filling in just the parts named here, so
 * whatever is not set or copied keeps its model default.
 */
#include "state/default_project.hpp"

#include "state/app_state.hpp"

namespace vorne::state {

model::TimeGrid default_time_grid() {
  model::TimeGrid grid;
  grid.days = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
  for (const char* label :
       {"8h-9h", "9h-10h", "10h-11h", "11h-12h", "12h-13h", "15h-16h", "16h-17h", "17h-18h"}) {
    grid.periods.push_back({label, false});
  }
  return grid;
}

model::Institution default_project() {
  model::Institution project;
  project.name = "Nouvel établissement";
  project.time_grid = default_time_grid();
  return project;
}

model::Institution reset_of(const model::Institution& project) {
  model::Institution reset;
  reset.name = project.name;
  reset.info = project.info;
  reset.time_grid = project.time_grid;
  return reset;
}

// Both revision counters stay at 0, so the default project has no unsaved changes and
// replace_if_untouched may still replace it.
AppState::AppState() : project_(default_project()) {}

}  // namespace vorne::state
