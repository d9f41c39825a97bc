#pragma once
// Importing class timetables read from files (one class, or a batch of classes all or nothing),
// and the assistant's read-only questions about the project.

#include <string>
#include <vector>

#include "commands/services.hpp"
#include "import/import_answers.hpp"
#include "json/result.hpp"
#include "json/value.hpp"
#include "model/timetable/timetable_import.hpp"
#include "state/app_state.hpp"

namespace vorne::commands {

// On a copy of the project, kept when the class exists.
// An import that changes the placements applies from today (see keep_replaced_timetable).
Result<import::ClassImportResult> import_timetable_sessions(
    AppHandle* app, state::AppState* state, std::string student_set_id,
    std::vector<model::ImportedSession> sessions);

// On a copy of the project, kept only when every job went through.
Result<import::BatchImportResult> import_timetable_batch(AppHandle* app, state::AppState* state,
                                                         std::vector<model::ImportClassJob> jobs,
                                                         bool replace_existing);

// Reads only, under the lock.
Result<json::Value> assistant_read(state::AppState* state, std::string tool, json::Value args);

}  // namespace vorne::commands
