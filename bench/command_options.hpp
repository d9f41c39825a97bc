#pragma once

// What the measuring commands share in reading their command line: whole numbers, and a project
// file named there.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "json/result.hpp"
#include "model/institution.hpp"
#include "platform/platform.hpp"

namespace vorne::bench {

// The whole text as a number, or none.
template <class Number>
std::optional<Number> parse_number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The project in the file; a failure names the file.
inline Result<model::Institution> read_project_file(const std::string& path) {
  const Result<std::string> text = platform::read_utf8_file(path);
  if (!text.ok()) return Error{path + ": " + text.error().text};
  Result<model::Institution> project = model::read_institution_json(text.value());
  if (!project.ok()) return Error{path + ": " + project.error().text};
  return project;
}

}  // namespace vorne::bench
