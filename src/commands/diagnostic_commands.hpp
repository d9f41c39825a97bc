#pragma once

#include "commands/command_registry.hpp"

namespace vorne::commands {

// Commands that exist only for the automated tests of the host and its transports (enabled by
// `vorne --serve --test-commands`): echo the arguments, emit events, wait until released, fail
// and throw.
void add_diagnostic_commands(CommandRegistry& registry);

}  // namespace vorne::commands
