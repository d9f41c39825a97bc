#include "commands/project/file_commands.hpp"

#include "commands/project/replace_project.hpp"
#include "json/error_text.hpp"
#include "platform/encoding.hpp"
#include "platform/files.hpp"

namespace vorne::commands {

Status save_project(state::AppState* state, std::string path) {
  // Written through a temporary file, so a full disk never destroys the previous project file.
  return state->read([&](const model::Institution& project) {
    return platform::write_file_atomically(path, model::to_pretty_json(project));
  });
}

Result<model::Institution> read_project_text(std::string_view text) {
  Result<model::Institution> parsed = model::read_institution_json(text);
  if (parsed.ok()) return parsed;
  return Error{json::explained_reading_failure("Le fichier n'est pas un projet VORNE lisible",
                                               parsed.error())};
}

Result<model::Institution> load_project(AppHandle* app, state::AppState* state, std::string path) {
  Result<std::string> bytes = platform::read_utf8_file(path);
  if (!bytes.ok()) return bytes.error();
  Result<model::Institution> parsed = read_project_text(bytes.value());
  if (!parsed.ok()) return parsed.error();
  return replace_open_project(*app, *state, std::move(parsed).value(),
                              state::BackupReason::BeforeOpen);
}

Result<std::string> read_text_file(std::string path) {
  Result<std::string> bytes = platform::read_file(path);
  if (!bytes.ok()) return bytes.error();
  return platform::decode_user_text(bytes.value());
}

Result<std::string> read_binary_file(std::string path) {
  Result<std::string> bytes = platform::read_file(path);
  if (!bytes.ok()) return bytes.error();
  return platform::encode_base64(bytes.value());
}

// Exports go through a temporary file too: a failed export never spoils the document already
// there, and whoever opens the file (a viewer, a printer's queue) never reads half of it.
Status export_text_file(std::string path, std::string content) {
  return platform::write_file_atomically(path, content);
}

Status export_binary_file(std::string path, std::string content_base64) {
  Result<std::string> bytes = platform::decode_base64(content_base64);
  if (!bytes.ok()) {
    return Error{json::explained_reading_failure(
        "Le document n'a pas été enregistré : son contenu est mal encodé", bytes.error())};
  }
  return platform::write_file_atomically(path, bytes.value());
}

}  // namespace vorne::commands
