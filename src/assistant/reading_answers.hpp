#pragma once

#include <string>
#include <utility>
#include <vector>

#include "json/value.hpp"

namespace vorne::assistant {

// The lines of a reading as a JSON array of strings.
inline json::Value text_array(std::vector<std::string> texts) {
  json::Array array;
  array.reserve(texts.size());
  for (std::string& text : texts) array.emplace_back(std::move(text));
  return json::Value(std::move(array));
}

}  // namespace vorne::assistant
