#pragma once
// Project files the user saves and opens, and the files the interface reads and writes at the
// paths the user chose in a native dialog.

#include <string>
#include <string_view>

#include "commands/services.hpp"
#include "json/result.hpp"
#include "model/institution.hpp"
#include "state/app_state.hpp"

namespace vorne::commands {

// A project document's text read into a project; a text that is not one fails with a French
// sentence naming the line and column, the reader's own text after it.
Result<model::Institution> read_project_text(std::string_view text);

Status save_project(state::AppState* state, std::string path);
// Opens a project file in place of the open project, which is kept as a restore point first.
Result<model::Institution> load_project(AppHandle* app, state::AppState* state, std::string path);
Result<std::string> read_text_file(std::string path);
Result<std::string> read_binary_file(std::string path);
Status export_text_file(std::string path, std::string content);
Status export_binary_file(std::string path, std::string content_base64);

}  // namespace vorne::commands
