#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "json/value.hpp"

namespace vorne::host {

// The file dialogs of `vorne --serve --test-dialogs FOLDER`: answered from one folder, with no
// one to ask, so that browser tests and outside tools can drive the pages that open or save
// files. The folder is absolute; answers never name a place outside it.
// Whether an open dialog's arguments let the user choose several files ("multiple": true).
bool chooses_several(const json::Value& arguments);

class ScriptedDialogs {
 public:
  explicit ScriptedDialogs(std::filesystem::path folder);

  // The regular files directly in the folder whose name ends in "." + one of the filters'
  // extensions (compared in lower case), sorted by name: all of them when `multiple` is true,
  // else the first. No file: no value, as a cancelled dialog. Without filters every file fits.
  // Arguments: {"multiple": bool, "filters": [{"name": text, "extensions": [text]}]}.
  std::optional<std::vector<std::string>> open(const json::Value& arguments) const;

  // The folder joined with the last component of "defaultPath" ("/" and "\" both end a
  // component). A name that leaves nothing usable ("", "..", "a/") answers no value.
  std::optional<std::string> save(const json::Value& arguments) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace vorne::host
