/*
 * Raises the caller's flag, which must not be null, and reports success.
 */
#include "commands/generation_commands.hpp"

namespace vorne::commands {

Status cancel_generation(GenerationCancelFlag* flag) {
  flag->store(true);
  return {};
}

}  // namespace vorne::commands
