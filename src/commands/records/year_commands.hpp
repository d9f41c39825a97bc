#pragma once
// School years: each one its own project document in the years folder.

#include <optional>
#include <string>
#include <vector>

#include "commands/services.hpp"
#include "json/result.hpp"
#include "model/institution.hpp"
#include "state/app_state.hpp"
#include "state/school_years.hpp"

namespace vorne::commands {

Result<std::vector<std::string>> list_school_years(AppHandle* app);

// Whether switching now would overwrite a stored year holding another school's project (a
// project opened from a file that carries the same school year): none, or both names.
Result<std::optional<state::StoredYearConflict>> stored_year_conflict(AppHandle* app,
                                                                      state::AppState* state);

// Stores the held year, then opens `year` or derives it. While the held year's file holds
// another school's project, the switch is refused, naming both, unless `replace_stored_year`.
Result<model::Institution> switch_school_year(AppHandle* app, state::AppState* state,
                                              std::string year, state::NewYearCarryOver carry_over,
                                              std::optional<bool> replace_stored_year);

}  // namespace vorne::commands
