/*
 * Lists the stored school years and moves the open project from one year to another. A switch goes
 * through guarded steps in a fixed order: look for a conflict, work out the target's path, store
 * the held year, then load the target or derive it. The project in memory is replaced only in the
 * last step, so an error returned by an earlier one leaves it as it was.
 */
#include "commands/records/year_commands.hpp"

#include <sys/stat.h>

#include "commands/project/file_commands.hpp"
#include "platform/files.hpp"
#include "platform/uuid.hpp"

namespace vorne::commands {

namespace {

std::filesystem::path years_folder(const AppHandle& app) {
  std::error_code ignored;
  // Creates missing parents too, and an existing folder is no error. With the error_code the call
  // does not throw on a file system failure, and the path is returned either way.
  std::filesystem::create_directories(app.places.years_folder(), ignored);
  return app.places.years_folder();
}

std::string refusal_of(const state::StoredYearConflict& conflict) {
  return "L'année scolaire « " + conflict.year + " » enregistrée contient un autre établissement, « " +
         conflict.stored_name + " » : elle n'est pas remplacée par « " + conflict.held_name +
         " » sans confirmation.";
}

}  // namespace

Result<std::vector<std::string>> list_school_years(AppHandle* app) {
  return state::list_school_years(years_folder(*app));
}

Result<std::optional<state::StoredYearConflict>> stored_year_conflict(AppHandle* app,
                                                                      state::AppState* state) {
  const std::filesystem::path folder = years_folder(*app);
  return state->read([&](const model::Institution& project) {
    return state::stored_year_conflict(folder, project);
  });
}

Result<model::Institution> switch_school_year(AppHandle* app, state::AppState* state,
                                              std::string year, state::NewYearCarryOver carry_over,
                                              std::optional<bool> replace_stored_year) {
  const std::filesystem::path folder = years_folder(*app);
  return state->with_project([&](model::Institution& project) -> Result<model::Institution> {
    // An absent answer counts as false, so replacing another school's year takes an explicit true.
    // The conflict is looked for again here, within the same access to the project as the storing,
    // since an earlier stored_year_conflict answer may be out of date.
    if (!replace_stored_year.value_or(false)) {
      if (const auto conflict = state::stored_year_conflict(folder, project)) {
        return Error{refusal_of(*conflict)};
      }
    }
    // Worked out before anything is written, so a year that gives no valid path is refused without
    // storing the held one.
    Result<std::filesystem::path> file = state::year_file_path(folder, year);
    if (!file.ok()) return file.error();
    // Must come before the project is overwritten below: the edits held in memory would otherwise
    // be lost with it.
    if (Status stored = state::store_held_year(folder, project); !stored.ok()) {
      return stored.error();
    }
    struct stat info {};
    if (::stat(file.value().c_str(), &info) == 0) {
      Result<std::string> bytes = platform::read_utf8_file(file.value());
      if (!bytes.ok()) return bytes.error();
      // Parsed into a separate value first, so an unreadable document never half-replaces the
      // project.
      Result<model::Institution> stored = read_project_text(bytes.value());
      if (!stored.ok()) return stored.error();
      project = std::move(stored).value();
      return project;
    }
    // No file for that year: the new one is built from the held project, in place. The id
    // generator is passed as a function, not called, so that it can supply several ids.
    state::derive_new_year(project, year, carry_over, platform::new_uuid_v4);
    return project;
  });
}

}  // namespace vorne::commands
