#pragma once

// Runs one codec test row through both readers: the text road (failures with their position)
// and the parsed-value road (the text parsed by our reader, then read as a value).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json/json.hpp"
#include "model/model.hpp"

namespace vorne::model::testing {

// The compact text of what was read, or the failure text.
template <class T>
std::string text_road(std::string_view input) {
  Result<T> read = read_json<T>(input);
  return read.ok() ? to_compact_json(read.value()) : read.error().text;
}

template <class T>
std::string value_road(std::string_view input) {
  Result<json::Value> parsed = json::parse_value(input);
  if (!parsed.ok()) return parsed.error().text;
  Result<T> read = read_from_value<T>(parsed.value());
  return read.ok() ? to_compact_json(read.value()) : read.error().text;
}

inline std::string without_position(std::string text) {
  const std::size_t suffix = text.rfind(" at line ");
  if (suffix != std::string::npos) text.erase(suffix);
  return text;
}

// Expected outcome of the value road when it is that of the text road, positions aside.
inline constexpr const char* kAsText = nullptr;

// Checks both roads; whatever reads is also written pretty and read back to the same record.
template <class T>
void expect_both_roads(std::string_view input, std::string_view text_outcome,
                       const char* value_outcome) {
  EXPECT_EQ(text_road<T>(input), text_outcome) << "text road of " << input;
  if (value_outcome == kAsText) {
    EXPECT_EQ(without_position(value_road<T>(input)), without_position(std::string(text_outcome)))
        << "value road of " << input;
  } else {
    EXPECT_EQ(value_road<T>(input), value_outcome) << "value road of " << input;
  }
  Result<T> read = read_json<T>(input);
  if (read.ok()) {
    Result<T> again = read_json<T>(to_pretty_json(read.value()));
    ASSERT_TRUE(again.ok()) << again.error().text;
    EXPECT_EQ(to_compact_json(again.value()), to_compact_json(read.value()));
  }
}

}  // namespace vorne::model::testing
