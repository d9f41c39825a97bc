#pragma once

#include <string_view>

#include "json/result.hpp"
#include "json/text_reader.hpp"
#include "json/value.hpp"

namespace vorne::json {

// Reads any value at the reader's position, under the reader's nesting limit.
Result<Value> read_value(TextReader& reader);

// Reads a whole text as one value: only whitespace may follow it. This is how command
// arguments become parsed values, so their limits and numbers are those of project files.
Result<Value> parse_value(std::string_view text);

}  // namespace vorne::json
