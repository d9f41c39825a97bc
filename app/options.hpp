#pragma once

#include <optional>
#include <string>

namespace vorne::app {

struct Options {
  bool serve = false;          // the loopback server instead of the window
  int port = 0;                // 0: any free port
  bool test_commands = false;  // the commands that only automated tests use
  // --test-dialogs FOLDER: dialogs of the loopback mode answered from this folder, for tests
  std::optional<std::string> test_dialogs_folder;
  // --test-page-query QUERY: the window opens the interface with this query, for tests
  std::string test_page_query;
  // --test-print-settings FILE: the window's print dialog starts with these GTK print settings
  std::string test_print_settings;
  bool help = false;
  bool version = false;
};

// Reads the command line; no value (and a French message in `error`) when it cannot be read.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

extern const char* const kUsage;

}  // namespace vorne::app
