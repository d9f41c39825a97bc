#pragma once
// School years: each one its own project document in the years folder.

#include <string>
#include <vector>

#include "commands/services.hpp"
#include "json/result.hpp"
#include "model/institution.hpp"
#include "state/app_state.hpp"
#include "state/school_years.hpp"

namespace vorne::commands {

Result<std::vector<std::string>> list_school_years(AppHandle* app);
Result<model::Institution> switch_school_year(AppHandle* app, state::AppState* state,
                                              std::string year, state::NewYearCarryOver carry_over);

}  // namespace vorne::commands
