/*
 * Takes optional parameters out of a command's JSON arguments and words the error for one that is
 * required. A member that is absent and one of the wrong kind end in the same empty result, so the
 * caller decides whether that is an error.
 */
#include "assistant/reading_parameters.hpp"

namespace vorne::assistant {

// The result is a copy of the text, so it does not depend on the arguments living on.
std::optional<std::string> text_parameter(const json::Value& args, std::string_view name) {
  const json::Value* member = args.find(name);
  if (member == nullptr) return std::nullopt;
  const std::string* text = member->as_string();
  if (text == nullptr || text->empty()) return std::nullopt;
  return *text;
}

// Zero is a value like another: test the optional itself, not the number, or day 0 and period 0
// would be taken for missing.
std::optional<std::uint64_t> whole_number_parameter(const json::Value& args,
                                                    std::string_view name) {
  const json::Value* member = args.find(name);
  if (member == nullptr) return std::nullopt;
  const std::uint64_t* number = member->as_unsigned();
  if (number == nullptr) return std::nullopt;
  return *number;
}

// Also the message for a value of the wrong kind, since the readers above do not tell the two
// cases apart.
std::string missing_parameter(std::string_view name) {
  return "paramètre « " + std::string(name) + " » manquant";
}

}  // namespace vorne::assistant
