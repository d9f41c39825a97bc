#pragma once

#include <cstdint>

namespace vorne::platform {

// The cores this process may run on: those of its affinity mask (a container or `taskset` may
// allow fewer than the machine has), at least 1. More threads than these only take turns.
std::uint32_t usable_cores();

}  // namespace vorne::platform
