#include "commands/records/year_commands.hpp"

#include <sys/stat.h>

#include "commands/project/file_commands.hpp"
#include "platform/files.hpp"
#include "platform/uuid.hpp"

namespace vorne::commands {

namespace {

std::filesystem::path years_folder(const AppHandle& app) {
  std::error_code ignored;
  std::filesystem::create_directories(app.places.years_folder(), ignored);
  return app.places.years_folder();
}

std::string trimmed(const std::string& text) {
  constexpr const char* kBlank = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// The stored year that storing `held` would overwrite while it holds another school's project.
// A file that cannot be read as a project holds none to lose, as far as this check can tell.
std::optional<state::StoredYearConflict> conflict_of(const std::filesystem::path& folder,
                                                     const model::Institution& held) {
  const std::string current = trimmed(held.info.school_year);
  if (current.empty()) return std::nullopt;
  Result<std::filesystem::path> file = state::year_file_path(folder, current);
  if (!file.ok()) return std::nullopt;
  Result<std::string> bytes = platform::read_utf8_file(file.value());
  if (!bytes.ok()) return std::nullopt;
  Result<model::Institution> stored = model::read_institution_json(bytes.value());
  if (!stored.ok() || !state::is_another_school(held, stored.value())) return std::nullopt;
  return state::StoredYearConflict{current, stored.value().name, held.name};
}

std::string refusal_of(const state::StoredYearConflict& conflict) {
  return "L'année scolaire « " + conflict.year + " » enregistrée contient un autre établissement, « " +
         conflict.stored_name + " » : elle n'est pas remplacée par « " + conflict.held_name +
         " » sans confirmation.";
}

// Stores the held year in its file; nothing to store while the year has no name.
Status store_year(const std::filesystem::path& folder, const model::Institution& project) {
  const std::string current = trimmed(project.info.school_year);
  if (current.empty()) return {};
  Result<std::filesystem::path> file = state::year_file_path(folder, current);
  if (!file.ok()) return file.error();
  return platform::write_file_atomically(file.value(), model::to_pretty_json(project));
}

}  // namespace

Result<std::vector<std::string>> list_school_years(AppHandle* app) {
  return state::list_school_years(years_folder(*app));
}

Result<std::optional<state::StoredYearConflict>> stored_year_conflict(AppHandle* app,
                                                                      state::AppState* state) {
  const std::filesystem::path folder = years_folder(*app);
  return state->read([&](const model::Institution& project) { return conflict_of(folder, project); });
}

Result<model::Institution> switch_school_year(AppHandle* app, state::AppState* state,
                                              std::string year, state::NewYearCarryOver carry_over,
                                              std::optional<bool> replace_stored_year) {
  const std::filesystem::path folder = years_folder(*app);
  return state->with_project([&](model::Institution& project) -> Result<model::Institution> {
    if (!replace_stored_year.value_or(false)) {
      if (const auto conflict = conflict_of(folder, project)) return Error{refusal_of(*conflict)};
    }
    if (Status stored = store_year(folder, project); !stored.ok()) return stored.error();
    Result<std::filesystem::path> file = state::year_file_path(folder, year);
    if (!file.ok()) return file.error();
    struct stat info {};
    if (::stat(file.value().c_str(), &info) == 0) {
      Result<std::string> bytes = platform::read_utf8_file(file.value());
      if (!bytes.ok()) return bytes.error();
      Result<model::Institution> stored = read_project_text(bytes.value());
      if (!stored.ok()) return stored.error();
      project = std::move(stored).value();
      return project;
    }
    state::derive_new_year(project, year, carry_over, platform::new_uuid_v4);
    return project;
  });
}

}  // namespace vorne::commands
