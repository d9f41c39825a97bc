#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/event_bus.hpp"

namespace vorne::host {

// What a command call answers: the compact JSON text of its result, or the text of its failure.
struct Answer {
  bool ok = false;
  std::string text;
};

// Runs one command by name with its JSON argument text. No value means no command has that
// name. It may emit events through the function it is given, from its own thread.
using CommandInvoker =
    std::function<std::optional<Answer>(std::string_view command, std::string_view arguments,
                                        const EmitFunction& emit)>;

// The one road from a transport to the commands, shared by the window and the loopback server.
class Bridge {
 public:
  explicit Bridge(CommandInvoker invoker) : invoker_(std::move(invoker)) {}
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Always answers exactly once: unknown names, failures and exceptions become a failed answer.
  Answer call(std::string_view command, std::string_view arguments) noexcept;

  EventBus& events() { return events_; }

 private:
  CommandInvoker invoker_;
  EventBus events_;
};

}  // namespace vorne::host
