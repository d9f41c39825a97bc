/*
 * Works out which variant of an enum a JSON value names and gives its position in the list of
 * variant names. On the text road the caller reads the tag first; if that was an object key, it
 * goes on to the content and then the closing brace, where the nesting level entered with the tag
 * is left again. On the parsed road one call checks the shape and hands the content back for the
 * caller to read. Both roads share one name lookup.
 */
#include "model/codec/enum_codec.hpp"

namespace vorne::model::detail {

using json::Syntax;
using json::TextReader;

namespace {

// Exact comparison from the front; -1 when no name matches, which callers must test before using
// the result as an index.
int match_variant(std::span<const std::string_view> variants, std::string_view name) {
  for (std::size_t index = 0; index < variants.size(); ++index) {
    if (variants[index] == name) return static_cast<int>(index);
  }
  return -1;
}

Status read_variant_name(TextReader& reader, std::span<const std::string_view> variants,
                         std::size_t& index) {
  std::string_view name;
  if (Status read = reader.read_string(name); !read.ok()) return read;
  const int matched = match_variant(variants, name);
  if (matched < 0) return reader.error_at_last(json::unknown_variant(name, variants));
  index = static_cast<std::size_t>(matched);
  return {};
}

}  // namespace

Status read_enum_tag_text(TextReader& reader, std::span<const std::string_view> variants,
                          std::size_t& index, bool& in_object) {
  reader.skip_whitespace();
  if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingValue);
  // Set before the quote is tested, so a bare name returns with false and the caller knows no
  // closing brace is due.
  in_object = reader.peek() == '{';
  if (reader.peek() == '"') return read_variant_name(reader, variants, index);
  if (!in_object) return reader.syntax_error_here(Syntax::ExpectedValue);
  if (Status nesting = reader.enter_nesting(); !nesting.ok()) return nesting;
  reader.advance();
  reader.skip_whitespace();
  if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingObject);
  if (reader.peek() == '}') return reader.syntax_error_here(Syntax::ExpectedValue);
  if (reader.peek() != '"') return reader.syntax_error_here(Syntax::KeyMustBeAString);
  if (Status name = read_variant_name(reader, variants, index); !name.ok()) return name;
  reader.skip_whitespace();
  if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingObject);
  if (reader.peek() != ':') return reader.syntax_error_here(Syntax::ExpectedColon);
  reader.advance();
  return {};
}

Status read_unit_content_text(TextReader& reader) {
  reader.skip_whitespace();
  // The letter only picks the path: read_literal is given the whole word to match, while a number
  // or a string gets the type error.
  if (!reader.at_end() && reader.peek() == 'n') return reader.read_literal("null");
  return reader.invalid_type_here(json::kExpectedUnit);
}

// A second member, or anything but the closing brace, is reported at the end of the content.
Status close_enum_object_text(TextReader& reader) {
  reader.skip_whitespace();
  if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingObject);
  if (reader.peek() != '}') return reader.syntax_error_at_last(Syntax::ExpectedValue);
  reader.advance();
  reader.leave_nesting();
  return {};
}

Status read_enum_tag_value(const json::Value& value, std::span<const std::string_view> variants,
                           std::size_t& index, const json::Value*& content) {
  std::string_view name;
  // Null stands for a bare name. An object member holding a JSON null gives a non-null pointer to
  // that value, so callers can tell {"A": null} from "A".
  content = nullptr;
  if (const std::string* text = value.as_string()) {
    name = *text;
  } else if (const json::Object* members = value.as_object()) {
    // This also keeps front() below off an empty object.
    if (members->size() != 1) {
      return json::invalid_value(json::kFoundMapOfOneKey, json::kExpectedMapWithSingleKey);
    }
    name = members->front().key;
    // Borrowed from the parsed value, so it must not be used after that value is gone.
    content = &members->front().value;
  } else {
    return json::invalid_type(json::describe(value), json::kExpectedStringOrMap);
  }
  const int matched = match_variant(variants, name);
  if (matched < 0) return json::unknown_variant(name, variants);
  index = static_cast<std::size_t>(matched);
  return {};
}

Error unit_variant_where_fields_are_due() {
  return json::invalid_type(json::found_unit_variant(), json::kExpectedStructVariant);
}

}  // namespace vorne::model::detail
