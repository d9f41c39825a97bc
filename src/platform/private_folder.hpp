#pragma once

// A folder of the system's temporary folder that only this user can enter (mode 0700), under a
// name no one can guess or plant beforehand. It is removed with everything in it when the object
// goes, on every path out.

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "json/result.hpp"

namespace vorne::platform {

class PrivateFolder {
 public:
  // A new folder named `prefix` followed by six random characters. Fails with the system's text.
  static Result<PrivateFolder> create(std::string_view prefix);

  PrivateFolder(PrivateFolder&& other) noexcept;
  PrivateFolder& operator=(PrivateFolder&& other) noexcept;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder();

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit PrivateFolder(std::filesystem::path path) : path_(std::move(path)) {}
  void remove();

  std::filesystem::path path_;
};

// The folder of the running program's executable, or none when the system does not tell.
std::optional<std::filesystem::path> running_program_folder();

}  // namespace vorne::platform
