#include "commands/command_table.hpp"

#include <vector>

#include "commands/generation_commands.hpp"

namespace vorne::commands {

std::span<const CommandEntry> command_table() {
  static const std::vector<CommandEntry> kCommands = {
      command<&cancel_generation>("cancel_generation", cancel_flag()),
  };
  return kCommands;
}

}  // namespace vorne::commands
