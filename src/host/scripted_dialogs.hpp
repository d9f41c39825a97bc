#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorne::host {

// The host operations of the loopback mode (POST /host/{operation}), where no window exists.
// Dialogs answer from a folder named on the command line, so browser tests can choose files:
//   dialog.open     the files of the folder matching the dialog's filters, sorted by name: all of
//                   them when it allows several, else the first; none matching: cancelled (null)
//   dialog.save     the folder joined with the proposed file name (its last part only)
//   dialog.message  the affirmative button (null)
// Without a folder every dialog answers cancelled. app.version and app.name answer as in the
// window; window operations and url.open are refused.
class ScriptedDialogs {
 public:
  explicit ScriptedDialogs(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

  struct Answer {
    bool ok;
    std::string text;  // compact JSON when ok, else the error text
  };

  // `arguments` is the operation's JSON arguments object (text).
  Answer answer(std::string_view operation, std::string_view arguments) const;

 private:
  std::optional<std::filesystem::path> folder_;
};

}  // namespace vorne::host
