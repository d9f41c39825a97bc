#pragma once

#include "commands/services.hpp"
#include "json/result.hpp"

namespace vorne::commands {

// Asks a running generation to stop: one atomic store, no lock, answered at once.
Status cancel_generation(GenerationCancelFlag* flag);

}  // namespace vorne::commands
