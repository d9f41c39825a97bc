#pragma once
// The project as a whole: read it, put one back (undo, redo), empty it.

#include "json/result.hpp"
#include "model/institution.hpp"
#include "state/app_state.hpp"

namespace vorne::commands {

Result<model::Institution> get_institution(state::AppState* state);
Result<model::Institution> restore_institution(state::AppState* state, model::Institution project);
Result<model::Institution> reset_project(state::AppState* state);

}  // namespace vorne::commands
