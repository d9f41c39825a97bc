#pragma once
// Project files the user saves and opens, and the files the interface reads and writes at the
// paths the user chose in a native dialog.

#include <string>

#include "json/result.hpp"
#include "model/institution.hpp"
#include "state/app_state.hpp"

namespace vorne::commands {

Status save_project(state::AppState* state, std::string path);
Result<model::Institution> load_project(state::AppState* state, std::string path);
Result<std::string> read_text_file(std::string path);
Result<std::string> read_binary_file(std::string path);
Status export_text_file(std::string path, std::string content);
Status export_binary_file(std::string path, std::string content_base64);

}  // namespace vorne::commands
