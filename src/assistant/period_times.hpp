#pragma once

// The clock times that a period's label carries ("8h-9h", "08:30 - 09:25", "7H45-8H40",
// "P1 8 h-9 h"), read from its bytes: hours of one or two digits, blanks, then "h", "H" or ":",
// then up to two digits of minutes. A label gives a range when two times are found.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorne::assistant {

struct TimeRange {
  std::uint32_t start = 0;  // minutes since midnight, unchecked
  std::uint32_t end = 0;
  friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

std::optional<TimeRange> read_period_times(std::string_view label);

// 480 gives "8h", 485 "8h05", 630 "10h30".
std::string clock_text(std::uint32_t minutes);

}  // namespace vorne::assistant
