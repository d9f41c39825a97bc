#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "json/result.hpp"

namespace vorne::platform {

// Writes `bytes` to `path` so that a crash, a power cut or a full disk never leaves a half
// file there: a temporary file of a unique name in the same folder (".NAME.HEX.tmp", 12 hex
// digits) is written, flushed to the disk and renamed over `path`, and the folder entry is
// flushed too. On failure `path` keeps its previous content and the temporary file is removed.
// Once the file is in place, the temporary files that earlier writes of `path` left when the
// program was killed are removed. Writes through this function are taken one at a time.
Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Removes, directly in `folder`, the temporary files that writes killed before their rename
// left (names of write_file_atomically's pattern only). Answers how many went; a folder that
// cannot be read, or a file that cannot be removed, is passed over.
std::size_t remove_atomic_write_leftovers(const std::filesystem::path& folder);

// A plain write: creates or truncates `path`.
Status write_file(const std::filesystem::path& path, std::string_view bytes);

// The whole file as bytes.
Result<std::string> read_file(const std::filesystem::path& path);

// The whole file, which must be UTF-8 text (a project document, a school year).
Result<std::string> read_utf8_file(const std::filesystem::path& path);

// The text of a failed file operation: the system's message and its code.
std::string file_error_text(int error_number);

}  // namespace vorne::platform
