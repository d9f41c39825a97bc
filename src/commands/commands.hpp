#pragma once
// The program's named commands and their dispatch.

#include "commands/command_table.hpp"
#include "commands/services.hpp"
