#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vorne::platform {

// The wall clock, in whole seconds since 1970-01-01 00:00:00 UTC (0 before that). Injected
// wherever time decides something, so tests can pin it.
using WallClock = std::function<std::uint64_t()>;

WallClock system_wall_clock();

// The calendar date of the instant on this computer's local time, as "2026-12-15": the date the
// user reads on their own clock, as the interface's today.
std::string local_date(std::uint64_t seconds);

}  // namespace vorne::platform
