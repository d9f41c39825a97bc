#include <algorithm>

#include "commands/command_table.hpp"

namespace vorne::commands {

std::optional<Outcome> dispatch_command(std::span<const CommandEntry> table, std::string_view name,
                                        std::string_view arguments, const Services& services) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const CommandEntry& entry) { return entry.name == name; });
  if (found == table.end()) return std::nullopt;
  // Text that is not a JSON object holds no key: its required arguments are missing.
  Result<json::Value> parsed = json::parse_value(arguments);
  const json::Value no_arguments;
  const Call call{found->name, parsed.ok() ? parsed.value() : no_arguments, services};
  return found->run(call);
}

}  // namespace vorne::commands
