/*
 * Builds refusals such as "invalid args `path` for command `save_project`: reason" from key,
 * command and reason.
 */
#include "commands/parameters.hpp"

namespace vorne::commands {

std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return text;
}

}  // namespace vorne::commands
