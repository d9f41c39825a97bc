/*
 * Turns the command line into an Options value, or into no value and a message in `error` that the
 * caller prints before the usage text. One loop takes the arguments from left to right, and an
 * option that needs a value consumes the next argument as well. Options that cannot go together
 * are refused only after the loop, so their order on the command line does not matter.
 */
#include "app/options.hpp"

#include <charconv>
#include <string_view>

namespace vorne::app {

const char* const kUsage =
    "Utilisation : vorne [--serve [--port N]]\n"
    "  (sans option)  ouvre la fenêtre de VORNE\n"
    "  --serve        sert VORNE sur 127.0.0.1 sans fenêtre (tests, machines sans bureau)\n"
    "  --port N       port d'écoute de --serve (0 ou absent : un port libre)\n"
    "  --version      affiche la version\n";

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options options;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--serve") {
      options.serve = true;
    } else if (argument == "--test-commands") {
      options.test_commands = true;
    } else if (argument == "--test-dialogs") {
      if (index + 1 >= argc) {
        error = "L'option --test-dialogs attend un dossier.";
        return std::nullopt;
      }
      options.test_dialogs_folder = argv[++index];
    } else if (argument == "--test-page-query") {
      if (index + 1 >= argc) {
        error = "L'option --test-page-query attend une requête.";
        return std::nullopt;
      }
      options.test_page_query = argv[++index];
    } else if (argument == "--test-print-settings") {
      if (index + 1 >= argc) {
        error = "L'option --test-print-settings attend un fichier de réglages.";
        return std::nullopt;
      }
      options.test_print_settings = argv[++index];
    } else if (argument == "--help" || argument == "-h") {
      // Help and version only set a flag and the loop goes on, so an invalid argument after them
      // still makes the whole line fail.
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--port") {
      if (index + 1 >= argc) {
        error = "L'option --port attend un numéro de port.";
        return std::nullopt;
      }
      const std::string_view value = argv[++index];
      int port = -1;
      const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), port);
      // The number must fill the whole argument: "8080" passes, while "80x" stops before its end,
      // "" does not parse, and "70000" parses but exceeds the last TCP port.
      if (failure != std::errc() || end != value.data() + value.size() || port < 0 ||
          port > 65535) {
        error = "Numéro de port invalide : " + std::string(value);
        return std::nullopt;
      }
      options.port = port;
    } else {
      error = "Option inconnue : " + std::string(argument);
      return std::nullopt;
    }
  }
  // Both are plain strings, so an empty value counts as the option not being given.
  if ((!options.test_page_query.empty() || !options.test_print_settings.empty()) && options.serve) {
    error = "Les options --test-page-query et --test-print-settings ne s'emploient qu'avec la "
            "fenêtre.";
    return std::nullopt;
  }
  if (options.test_dialogs_folder && !options.serve) {
    error = "L'option --test-dialogs ne s'emploie qu'avec --serve.";
    return std::nullopt;
  }
  return options;
}

}  // namespace vorne::app
