/*
 * Imports class timetables and runs the assistant's tools on the project. Both imports keep one
 * order inside a single state change: note the placements in force, import, stop on an error,
 * record what was replaced as of today's local date, then answer with the resulting project. The
 * assistant goes through state->read instead and sees the project as const.
 */
#include "commands/timetable/import_commands.hpp"

#include <utility>

#include "assistant/assistant.hpp"
#include "import/import.hpp"
#include "platform/clock.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::commands {

Result<import::ClassImportResult> import_timetable_sessions(
    AppHandle* app, state::AppState* state, std::string student_set_id,
    std::vector<model::ImportedSession> sessions) {
  return state->change([&](model::Institution& project) -> Result<import::ClassImportResult> {
    // Has to be taken before the import: read afterwards, it would give the new placements, and
    // the replaced ones could no longer be recorded.
    std::vector<model::PlacedActivity> before = scheduler::placements_in_force(project);
    Result<import::ClassImportResult> imported =
        import::import_class_sessions(project, student_set_id, std::move(sessions));
    if (!imported.ok()) return imported;
    scheduler::keep_replaced_timetable(project, std::move(before),
                                       platform::local_date(app->clock()));
    import::ClassImportResult answer = std::move(imported).value();
    // Filled in last, so the project in the answer includes whatever keep_replaced_timetable did
    // to it.
    answer.institution = project;
    return answer;
  });
}

Result<import::BatchImportResult> import_timetable_batch(AppHandle* app, state::AppState* state,
                                                         std::vector<model::ImportClassJob> jobs,
                                                         bool replace_existing) {
  return state->change([&](model::Institution& working_copy) -> Result<import::BatchImportResult> {
    std::vector<model::PlacedActivity> before = scheduler::placements_in_force(working_copy);
    Result<import::BatchImportResult> imported =
        import::import_batch(working_copy, std::move(jobs), replace_existing);
    // Returning the failure here is what makes the batch all or nothing: the working copy is
    // dropped, including anything earlier jobs had put in it.
    if (!imported.ok()) return imported;
    scheduler::keep_replaced_timetable(working_copy, std::move(before),
                                       platform::local_date(app->clock()));
    import::BatchImportResult answer = std::move(imported).value();
    answer.institution = working_copy;
    return answer;
  });
}

Result<json::Value> assistant_read(state::AppState* state, std::string tool, json::Value args) {
  return state->read([&](const model::Institution& project) {
    return assistant::run_assistant_tool(project, tool, args);
  });
}

}  // namespace vorne::commands
