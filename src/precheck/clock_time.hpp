#pragma once

// Clock times written in period labels: "8h", "8 h", "08h00", "8h30", "08:30", "8:5".

#include <cstdint>
#include <string_view>

namespace vorne::precheck {

struct ClockTime {
  bool ok = false;
  std::uint32_t minutes = 0;  // after midnight; meaningful only when ok
  friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// Blanks are ignored and "H" reads as "h". Hours and minutes are plain decimal numbers (a leading
// "+" allowed); the hours must be below 24 and the minutes below 60.
ClockTime parse_clock_time(std::string_view text);

}  // namespace vorne::precheck
