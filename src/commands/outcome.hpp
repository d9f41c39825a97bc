#pragma once

#include <string>

namespace vorne::commands {

// A command's answer: the compact JSON text of its result, or its error text.
struct Outcome {
  bool ok = false;
  std::string text;

  static Outcome success(std::string json) { return {true, std::move(json)}; }
  static Outcome failure(std::string message) { return {false, std::move(message)}; }
};

}  // namespace vorne::commands
