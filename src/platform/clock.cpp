#include "platform/clock.hpp"

#include <chrono>

namespace vorne::platform {

WallClock system_wall_clock() {
  return [] {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    return seconds < 0 ? std::uint64_t{0} : static_cast<std::uint64_t>(seconds);
  };
}

}  // namespace vorne::platform
