#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorne::app {

struct Options {
  bool serve = false;          // the loopback server instead of the window
  int port = 0;                // 0: any free port
  bool test_commands = false;  // the commands that only automated tests use
  // --serve only: the folder whose files answer the file dialogs (browser tests)
  std::optional<std::filesystem::path> test_dialogs;
  bool help = false;
  bool version = false;
};

// Reads the command line; no value (and a French message in `error`) when it cannot be read.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

extern const char* const kUsage;

}  // namespace vorne::app
