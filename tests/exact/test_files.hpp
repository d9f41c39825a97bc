/*
 * Reads and writes whole files as raw bytes, without translating line ends.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace vorne::exact::testing {

// A file that cannot be opened reads as empty, just like an empty one.
inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace vorne::exact::testing
