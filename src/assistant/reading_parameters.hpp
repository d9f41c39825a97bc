#pragma once

// How a reading takes its parameters out of the command's "args": members of an object, each of
// one kind, anything else counting as absent (so null, 2.0, "2" or -1 are no whole number, and
// "" or 3 are no text). Members a reading does not name are ignored.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace vorne::assistant {

// A JSON string of at least one character, taken as it is.
std::optional<std::string> text_parameter(const json::Value& args, std::string_view name);
// A JSON integer written without fraction or exponent, from 0 to 2^64 - 1.
std::optional<std::uint64_t> whole_number_parameter(const json::Value& args,
                                                    std::string_view name);

// "paramètre « {name} » manquant".
std::string missing_parameter(std::string_view name);

}  // namespace vorne::assistant
