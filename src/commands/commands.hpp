#pragma once
// The program's named commands.

#include "commands/command_registry.hpp"
#include "commands/diagnostic_commands.hpp"
