#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "json/result.hpp"

namespace vorne::platform {

// Writes `bytes` to `path` so that a crash, a power cut or a full disk never leaves a half
// file there: a temporary file of a unique name in the same folder is written, flushed to the
// disk and renamed over `path`, and the folder entry is flushed too. On failure `path` keeps
// its previous content and the temporary file is removed. Writes through this function are
// taken one at a time.
Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// A plain write: creates or truncates `path`.
Status write_file(const std::filesystem::path& path, std::string_view bytes);

// The whole file as bytes.
Result<std::string> read_file(const std::filesystem::path& path);

// The whole file, which must be UTF-8 text (a project document, a school year).
Result<std::string> read_utf8_file(const std::filesystem::path& path);

// The text of a failed file operation: the system's message and its code.
std::string file_error_text(int error_number);

}  // namespace vorne::platform
