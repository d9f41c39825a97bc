/*
 * Gives a test its own folder on the real file system, with a random name that keeps concurrent
 * runs apart, and helpers that write and read whole files in binary, so bytes come back unchanged.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/random_source.hpp"

namespace vorne::state::testing {

// A real folder under /tmp, removed with everything in it when the test ends.
class TempFolder {
 public:
  TempFolder()
      : path_(std::filesystem::temp_directory_path() / ("vorne-state-" + platform::random_hex(8))) {
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Missing parent folders are created, so a test can name a deep path directly.
inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened reads as empty.
inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vorne::state::testing
