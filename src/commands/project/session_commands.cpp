#include "commands/project/session_commands.hpp"

#include "commands/project/file_commands.hpp"
#include "commands/project/replace_project.hpp"
#include "platform/files.hpp"
#include "state/session_store.hpp"

namespace vorne::commands {

namespace {

state::SessionStore store_of(const AppHandle& app) { return {app.places, app.clock}; }

}  // namespace

Status persist_current_session(AppHandle* app, state::AppState* state) {
  // The lock is held through the writes, so the files hold the project as answered.
  return state->save([&](const model::Institution& project) {
    return store_of(*app).persist(model::to_pretty_json(project));
  });
}

Result<std::optional<model::Institution>> load_current_session(AppHandle* app,
                                                               state::AppState* state) {
  // Every save writes what memory holds, so once anything has changed the project since the
  // program started, memory is never older than the file: a page loaded later (another
  // window, a reload) takes it, and an older saved copy never goes back over another caller's
  // change.
  if (state->revision() != 0) return std::optional<model::Institution>(state->copy());
  std::optional<model::Institution> loaded;
  // Read and parsed outside the lock; only putting the project in place takes it.
  store_of(*app).load([&](std::string_view text) {
    Result<model::Institution> parsed = model::read_institution_json(text);
    if (parsed.ok()) loaded = std::move(parsed).value();
    return parsed.ok();
  });
  if (!loaded) return std::optional<model::Institution>{};
  // Another caller may have changed the project while the file was read.
  if (auto taken = state->replace_if_untouched(std::move(*loaded))) return taken;
  return std::optional<model::Institution>(state->copy());
}

Result<std::vector<state::BackupEntry>> list_backups(AppHandle* app) {
  return store_of(*app).backups();
}

Result<model::Institution> restore_backup(AppHandle* app, state::AppState* state,
                                          std::string filename) {
  const state::SessionStore store = store_of(*app);
  Result<std::string> text = store.read_backup(filename);
  if (!text.ok()) return text.error();
  Result<model::Institution> parsed = read_project_text(text.value());
  if (!parsed.ok()) return parsed.error();
  Result<model::Institution> replaced = replace_open_project(
      *app, *state, std::move(parsed).value(), state::BackupReason::BeforeRestore);
  if (!replaced.ok()) return replaced.error();
  model::Institution restored = std::move(replaced).value();
  // Through the temporary file, as every other write: a kill here must not leave half a session.
  static_cast<void>(platform::write_file_atomically(app->places.session_file(),
                                                    model::to_pretty_json(restored)));
  return restored;
}

}  // namespace vorne::commands
