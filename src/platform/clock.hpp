#pragma once

#include <cstdint>
#include <functional>

namespace vorne::platform {

// The wall clock, in whole seconds since 1970-01-01 00:00:00 UTC (0 before that). Injected
// wherever time decides something, so tests can pin it.
using WallClock = std::function<std::uint64_t()>;

WallClock system_wall_clock();

}  // namespace vorne::platform
