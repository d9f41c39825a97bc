/*
 * Declares the commands that save and load the session, list the backups and restore one by file
 * name. Failures come back in the returned Status or Result.
 */
#pragma once
// The session file and the rolling backups.

#include <optional>
#include <string>
#include <vector>

#include "commands/services.hpp"
#include "json/result.hpp"
#include "model/institution.hpp"
#include "state/app_state.hpp"
#include "state/backups.hpp"

namespace vorne::commands {

Status persist_current_session(AppHandle* app, state::AppState* state);
// Success may still carry no project: test ok() first, then the optional.
Result<std::optional<model::Institution>> load_current_session(AppHandle* app,
                                                               state::AppState* state);
Result<std::vector<state::BackupEntry>> list_backups(AppHandle* app);
Result<model::Institution> restore_backup(AppHandle* app, state::AppState* state,
                                          std::string filename);

}  // namespace vorne::commands
