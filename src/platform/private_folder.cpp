/*
 * Makes a uniquely named temporary folder that its object owns and removes with all its content,
 * and finds the running program's folder. An empty path means that nothing is owned.
 */
#include "platform/private_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files.hpp"

namespace vorne::platform {

Result<PrivateFolder> PrivateFolder::create(std::string_view prefix) {
  std::error_code failure;
  const std::filesystem::path parent = std::filesystem::temp_directory_path(failure);
  if (failure) return Error{file_error_text(failure.value())};
  std::string pattern = (parent / prefix).string() + "XXXXXX";
  // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer ending in a
  // zero byte. The folder is created with mode 0700.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) return Error{file_error_text(errno)};
  return PrivateFolder(std::filesystem::path(name.data()));
}

// Emptying the source leaves one owner; otherwise its destructor would delete the folder just
// handed over.
PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
  // Without this test, a self-move would delete the folder it should keep.
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

PrivateFolder::~PrivateFolder() { remove(); }

void PrivateFolder::remove() {
  if (path_.empty()) return;
  std::error_code ignored;
  // Runs from the destructor, so errors are dropped rather than thrown.
  std::filesystem::remove_all(path_, ignored);
  path_.clear();
}

std::optional<std::filesystem::path> running_program_folder() {
  std::error_code failure;
  // Linux keeps this link to the executable, so the answer does not depend on the working folder
  // or on how the program was called.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure || !program.has_parent_path()) return std::nullopt;
  return program.parent_path();
}

}  // namespace vorne::platform
