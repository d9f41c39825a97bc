#include "commands/project/replace_project.hpp"

#include "state/school_years.hpp"
#include "state/session_store.hpp"

namespace vorne::commands {

Result<model::Institution> replace_open_project(const AppHandle& app, state::AppState& state,
                                                model::Institution incoming,
                                                state::BackupReason reason) {
  const state::SessionStore store(app.places, app.clock);
  const std::filesystem::path years = app.places.years_folder();
  return state.with_project([&](model::Institution& project) -> Result<model::Institution> {
    if (Result<std::string> kept = store.set_aside(model::to_pretty_json(project), reason);
        !kept.ok()) {
      return Error{
          "Le projet ouvert n'a pas pu être gardé comme point de restauration ; rien "
          "n'a été remplacé. Détail : " +
          kept.error().text};
    }
    // The restore point already holds the project: a year file that cannot be written is no
    // reason to refuse, it only means the year is not listed in the switcher.
    if (!state::stored_year_conflict(years, project)) {
      static_cast<void>(state::store_held_year(years, project));
    }
    project = std::move(incoming);
    return project;
  });
}

}  // namespace vorne::commands
