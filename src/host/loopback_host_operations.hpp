#pragma once

#include <optional>
#include <string_view>

#include "host/bridge.hpp"
#include "host/scripted_dialogs.hpp"

namespace vorne::host {

// The host operations of the loopback mode (POST /host/{operation}): the application's version
// and name as in the window; the dialogs from the scripted answerer when one is given
// (--test-dialogs), else refused; the window's own operations and the URL opener refused, since
// there is no window: "Opération indisponible sans fenêtre : {operation}". A name the interface
// is not granted is refused as in the window.
class LoopbackHostOperations {
 public:
  explicit LoopbackHostOperations(std::optional<ScriptedDialogs> dialogs = std::nullopt)
      : dialogs_(std::move(dialogs)) {}

  // `arguments` is the operation's JSON object (an empty text counts as {}). A success carries
  // the compact JSON answer; a refusal its French text.
  Answer run(std::string_view operation, std::string_view arguments) const;

 private:
  std::optional<ScriptedDialogs> dialogs_;
};

}  // namespace vorne::host
