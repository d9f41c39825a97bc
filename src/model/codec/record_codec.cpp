/*
 * Handles the punctuation around members and elements on the text road, so that the record and
 * pair readers deal only with keys and values. A reader opens the container, asks before or after
 * each item whether the end has come, and then closes it. When the end is found between items, the
 * bracket or brace is left unconsumed, and the caller must advance past it and leave the nesting
 * level.
 */
#include "model/codec/record_codec.hpp"

namespace vorne::model::detail {

using json::Syntax;
using json::TextReader;

// The index of the missing field serves as the length found. With three fields of which only the
// second is defaulted, an array of one element reports length 2, not 1, because the third field is
// the first that cannot be absent.
Error too_short(RecordNaming naming, std::size_t field_count, std::size_t missing_index) {
  return json::invalid_length(missing_index,
                              json::struct_length_text(naming.enum_name, naming.name, field_count));
}

// The caller must already have seen the opening character, as peek comes before any end check.
Status open_container(TextReader& reader) {
  const bool object = reader.peek() == '{';
  if (Status nesting = reader.enter_nesting(); !nesting.ok()) return nesting;
  reader.advance();
  reader.skip_whitespace();
  if (reader.at_end()) {
    return reader.syntax_error_at_last(object ? Syntax::EofWhileParsingObject
                                              : Syntax::EofWhileParsingList);
  }
  return {};
}

Status next_member(TextReader& reader, bool& closed) {
  reader.skip_whitespace();
  if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingObject);
  if (reader.peek() == '}') {
    closed = true;
    return {};
  }
  if (reader.peek() != ',') return reader.syntax_error_here(Syntax::ExpectedObjectCommaOrEnd);
  reader.advance();
  reader.skip_whitespace();
  if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingValue);
  if (reader.peek() == '}') return reader.syntax_error_here(Syntax::TrailingComma);
  closed = false;
  return {};
}

// No comma is looked for at index 0. At index 1 of [4,] the comma is consumed and the bracket
// after it is refused as a trailing comma.
Status before_element(TextReader& reader, std::size_t index, bool& ended) {
  reader.skip_whitespace();
  if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingList);
  ended = reader.peek() == ']';
  if (ended || index == 0) return {};
  if (reader.peek() != ',') return reader.syntax_error_here(Syntax::ExpectedListCommaOrEnd);
  reader.advance();
  reader.skip_whitespace();
  if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingValue);
  if (reader.peek() == ']') return reader.syntax_error_here(Syntax::TrailingComma);
  return {};
}

// After the last field of an array form, only the closing bracket may come.
Status close_array_form(TextReader& reader) {
  reader.skip_whitespace();
  if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingList);
  if (reader.peek() == ']') {
    reader.advance();
    reader.leave_nesting();
    return {};
  }
  // After two expected elements, [1,2,] is a trailing comma, while [1,2,3] falls through to
  // trailing characters at the 3.
  if (reader.peek() == ',') {
    reader.advance();
    reader.skip_whitespace();
    if (reader.at_end()) return reader.syntax_error_at_last(Syntax::EofWhileParsingList);
    if (reader.peek() == ']') return reader.syntax_error_here(Syntax::TrailingComma);
  }
  return reader.syntax_error_here(Syntax::TrailingCharacters);
}

}  // namespace vorne::model::detail
