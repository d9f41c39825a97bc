/*
 * Reads the system clock as whole seconds and turns such a count into a local calendar date.
 */
#include "platform/clock.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace vorne::platform {

WallClock system_wall_clock() {
  return [] {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    return seconds < 0 ? std::uint64_t{0} : static_cast<std::uint64_t>(seconds);
  };
}

std::string local_date(std::uint64_t seconds) {
  const auto instant = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&instant, &local) == nullptr) gmtime_r(&instant, &local);
  char text[16];
  // tm_year counts from 1900 and tm_mon from 0; the remainders bound each field's width, so the
  // text fits the 16 bytes.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", (local.tm_year + 1900) % 10000,
                (local.tm_mon + 1) % 100, local.tm_mday % 100);
  return text;
}

}  // namespace vorne::platform
