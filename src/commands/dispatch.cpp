/*
 * Looks a command up by name, parses its argument text and runs its entry with the shared
 * services. The announcing variant wraps that path between two readings of the project's revision.
 * It needs a non-null state, whereas a null app only means that no event is sent.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "commands/command_table.hpp"
#include "commands/services.hpp"
#include "state/app_state.hpp"

namespace vorne::commands {

std::optional<Outcome> dispatch_command(std::span<const CommandEntry> table, std::string_view name,
                                        std::string_view arguments, const Services& services) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const CommandEntry& entry) { return entry.name == name; });
  if (found == table.end()) return std::nullopt;
  // Text that is not a JSON object holds no key: its required arguments are missing.
  Result<json::Value> parsed = json::parse_value(arguments);
  // `Call` holds its arguments by reference, so the fallback is a local that lasts until `run`
  // returns.
  const json::Value no_arguments;
  const Call call{found->name, parsed.ok() ? parsed.value() : no_arguments, services};
  return found->run(call);
}

std::optional<Outcome> dispatch_announcing_changes(std::span<const CommandEntry> table,
                                                   std::string_view name,
                                                   std::string_view arguments,
                                                   const Services& services) {
  const std::uint64_t before = services.state->revision();
  std::optional<Outcome> outcome = dispatch_command(table, name, arguments, services);
  const std::uint64_t after = services.state->revision();
  // The outcome is not consulted, so a failed command that moved the revision is announced too.
  // Going from 4 to 6 sends one event carrying 6, before the caller has its answer.
  if (after != before && services.app != nullptr && services.app->emit) {
    services.app->emit(kProjectChangedEvent, "{\"revision\":" + std::to_string(after) + "}");
  }
  return outcome;
}

}  // namespace vorne::commands
