#pragma once
// A whole project taking the open one's place (a restore point brought back, a project file
// opened), without ever taking away what the school had.

#include "commands/services.hpp"
#include "json/result.hpp"
#include "model/institution.hpp"
#include "state/app_state.hpp"
#include "state/backups.hpp"

namespace vorne::commands {

// Keeps the open project as a restore point of its own (`reason` names the action), stores its
// school year in its year file (unless that file holds another school's project), then puts
// `incoming` in its place, all under the lock. When the restore point cannot be written nothing
// is replaced. Answers the project now open.
Result<model::Institution> replace_open_project(const AppHandle& app, state::AppState& state,
                                                model::Institution incoming,
                                                state::BackupReason reason);

}  // namespace vorne::commands
