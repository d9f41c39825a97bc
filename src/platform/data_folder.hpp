#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorne::platform {

// The per-user folder that holds the session file, the backups and the school years:
// $XDG_DATA_HOME/<identifier>, or ~/.local/share/<identifier> when XDG_DATA_HOME is unset or
// not absolute.
std::filesystem::path data_folder_path(std::string_view identifier);

// Creates the folder (and its parents) with mode 0700 when missing. Answers an empty text on
// success, else a French sentence saying why.
std::string ensure_private_folder(const std::filesystem::path& folder);

}  // namespace vorne::platform
