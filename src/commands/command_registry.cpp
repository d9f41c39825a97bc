/*
 * Keeps handlers by name and runs the one asked for after checking its arguments. An unknown name
 * is told apart from a failed command: it gives no value, whatever the arguments are.
 */
#include "commands/command_registry.hpp"

#include <nlohmann/json.hpp>

namespace vorne::commands {

void CommandRegistry::add(std::string name, Handler handler) {
  // A name registered again replaces its earlier handler.
  handlers_.insert_or_assign(std::move(name), std::move(handler));
}

std::optional<Outcome> CommandRegistry::dispatch(std::string_view name, std::string_view arguments,
                                                 const EventSink& events) const {
  // The transparent comparison of the map allows the search by view, with no string built.
  const auto found = handlers_.find(name);
  if (found == handlers_.end()) return std::nullopt;
  // The last argument turns exceptions off, so malformed text gives a discarded value. The parsed
  // value serves this check only; the handler gets the original text.
  const auto parsed = nlohmann::json::parse(arguments, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    return Outcome::failure("invalid args for command " + std::string(name) +
                            ": the arguments are not a JSON object");
  }
  return found->second(arguments, events);
}

}  // namespace vorne::commands
