#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "commands/command_entry.hpp"

namespace vorne::commands {

// Every command the interface can call, in the order of the interface's client.
std::span<const CommandEntry> command_table();

// The commands that exist only for the automated tests of the host and its transports.
std::span<const CommandEntry> diagnostic_command_table();

// Finds the command by its exact name and runs it with the JSON argument text. No value when
// no command of `table` has that name.
std::optional<Outcome> dispatch_command(std::span<const CommandEntry> table, std::string_view name,
                                        std::string_view arguments, const Services& services);

// The event every caller hears when a command changed the project, whoever sent it: payload
// {"revision":N}, the project's change count once the command ended.
inline constexpr std::string_view kProjectChangedEvent = "project-changed";

// As dispatch_command, then "project-changed" through the host's events when the project's
// change count moved during the command. How a page learns that another caller (the loopback,
// a second window) changed the project it shows.
std::optional<Outcome> dispatch_announcing_changes(std::span<const CommandEntry> table,
                                                   std::string_view name,
                                                   std::string_view arguments,
                                                   const Services& services);

}  // namespace vorne::commands
