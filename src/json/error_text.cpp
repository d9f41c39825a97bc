/*
 * Builds the wording of the codec's failures, as plain text or wrapped in an Error. The found_*
 * functions phrase the value that was met, the caller supplies the expected side as text, and the
 * Error builders join the two. with_position appends a place to a finished text, and
 * explained_reading_failure later searches for that same suffix to move it into a French sentence,
 * so the two must keep the same format. Numbers go through the append_* functions that also format
 * JSON numbers.
 */
#include "json/error_text.hpp"

#include "json/number.hpp"
#include "json/writer.hpp"

namespace vorne::json {

// The views point at string literals, so they stay valid for the whole run. Leaving out a default
// label lets a compiler warn when a new enumerator has no text.
std::string_view syntax_text(Syntax syntax) {
  switch (syntax) {
    case Syntax::EofWhileParsingList:
      return "EOF while parsing a list";
    case Syntax::EofWhileParsingObject:
      return "EOF while parsing an object";
    case Syntax::EofWhileParsingString:
      return "EOF while parsing a string";
    case Syntax::EofWhileParsingValue:
      return "EOF while parsing a value";
    case Syntax::ExpectedColon:
      return "expected `:`";
    case Syntax::ExpectedListCommaOrEnd:
      return "expected `,` or `]`";
    case Syntax::ExpectedObjectCommaOrEnd:
      return "expected `,` or `}`";
    case Syntax::ExpectedIdent:
      return "expected ident";
    case Syntax::ExpectedValue:
      return "expected value";
    case Syntax::InvalidEscape:
      return "invalid escape";
    case Syntax::InvalidNumber:
      return "invalid number";
    case Syntax::NumberOutOfRange:
      return "number out of range";
    case Syntax::InvalidUnicodeCodePoint:
      return "invalid unicode code point";
    case Syntax::ControlCharacterInString:
      return "control character (\\u0000-\\u001F) found while parsing a string";
    case Syntax::KeyMustBeAString:
      return "key must be a string";
    case Syntax::LoneLeadingSurrogate:
      return "lone leading surrogate in hex escape";
    case Syntax::TrailingComma:
      return "trailing comma";
    case Syntax::TrailingCharacters:
      return "trailing characters";
    case Syntax::UnexpectedEndOfHexEscape:
      return "unexpected end of hex escape";
    case Syntax::RecursionLimitExceeded:
      return "recursion limit exceeded";
  }
  // Reached only by a value that is no enumerator, since each enumerator returns above.
  return "expected value";
}

namespace {

// The prefix brings its own trailing space. An empty prefix gives just the quoted body, which
// unknown_variant uses for its list.
std::string between_backquotes(std::string_view prefix, std::string_view body) {
  std::string text(prefix);
  text += '`';
  text += body;
  text += '`';
  return text;
}

}  // namespace

std::string found_null() { return "null"; }

std::string found_boolean(bool value) {
  return between_backquotes("boolean ", value ? "true" : "false");
}

// Separate unsigned and signed overloads keep the whole range exact: 18446744073709551615 would
// not fit the signed one.
std::string found_integer(std::uint64_t value) {
  std::string digits;
  append_unsigned(digits, value);
  return between_backquotes("integer ", digits);
}

std::string found_integer(std::int64_t value) {
  std::string digits;
  append_signed(digits, value);
  return between_backquotes("integer ", digits);
}

// append_f64 keeps ".0" on whole values, so 3.0 is reported as floating point `3.0` and stays
// distinct from integer `3`.
std::string found_float(double value) {
  std::string digits;
  append_f64(digits, value);
  return between_backquotes("floating point ", digits);
}

std::string found_string(std::string_view value) {
  std::string text = "string ";
  append_escaped_string(text, value);
  return text;
}

std::string found_sequence() { return "sequence"; }
std::string found_map() { return "map"; }
std::string found_unit_variant() { return "unit variant"; }

Error invalid_type(std::string_view found, std::string_view expected) {
  std::string text = "invalid type: ";
  text += found;
  text += ", expected ";
  text += expected;
  return Error{std::move(text)};
}

// For a value of the right kind that does not fit: 300 with the type name "u8" gives "invalid
// value: integer `300`, expected u8".
Error invalid_value(std::string_view found, std::string_view expected) {
  std::string text = "invalid value: ";
  text += found;
  text += ", expected ";
  text += expected;
  return Error{std::move(text)};
}

Error invalid_length(std::size_t length, std::string_view expected) {
  std::string text = "invalid length ";
  append_unsigned(text, length);
  text += ", expected ";
  text += expected;
  return Error{std::move(text)};
}

Error missing_field(std::string_view key) {
  return Error{between_backquotes("missing field ", key)};
}

Error duplicate_field(std::string_view key) {
  return Error{between_backquotes("duplicate field ", key)};
}

// The list wording depends on its size: one name stands alone, two give "`a` or `b`", three give
// "one of `a`, `b`, `c`".
Error unknown_variant(std::string_view name, std::span<const std::string_view> variants) {
  std::string text = between_backquotes("unknown variant ", name);
  text += ", expected ";
  if (variants.size() == 2) {
    text += between_backquotes("", variants[0]);
    text += " or ";
    text += between_backquotes("", variants[1]);
    return Error{std::move(text)};
  }
  if (variants.size() > 2) text += "one of ";
  for (std::size_t index = 0; index < variants.size(); ++index) {
    if (index > 0) text += ", ";
    text += between_backquotes("", variants[index]);
  }
  return Error{std::move(text)};
}

std::string struct_text(std::string_view enum_name, std::string_view name) {
  std::string text = enum_name.empty() ? "struct " : "struct variant ";
  if (!enum_name.empty()) {
    text += enum_name;
    text += "::";
  }
  text += name;
  return text;
}

std::string struct_length_text(std::string_view enum_name, std::string_view name,
                               std::size_t field_count) {
  std::string text = struct_text(enum_name, name);
  text += " with ";
  append_unsigned(text, field_count);
  // Only 1 takes the singular, so a count of 0 reads "0 elements".
  text += field_count == 1 ? " element" : " elements";
  return text;
}

std::string explained_reading_failure(std::string_view lead, const Error& failure) {
  std::string_view detail = failure.text;
  std::string place;
  // The suffix of `with_position`: " at line L column C", both numbers in plain digits.
  constexpr std::string_view kLine = " at line ";
  constexpr std::string_view kColumn = " column ";
  // The last match is taken because the message may quote input that itself contains " at line ";
  // the real suffix stands at the end.
  if (const std::size_t at = detail.rfind(kLine); at != std::string_view::npos) {
    const std::string_view numbers = detail.substr(at + kLine.size());
    const std::size_t column = numbers.find(kColumn);
    // An empty part fails too. As the column part runs to the end of the text, anything after the
    // number means this is not the suffix, and the text stays whole in the detail.
    const auto digits = [](std::string_view text) {
      return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (column != std::string_view::npos && digits(numbers.substr(0, column)) &&
        digits(numbers.substr(column + kColumn.size()))) {
      place = " (ligne ";
      place += numbers.substr(0, column);
      place += ", colonne ";
      place += numbers.substr(column + kColumn.size());
      place += ')';
      // Only the view shrinks; failure.text is untouched, so the views in numbers remain valid.
      detail = detail.substr(0, at);
    }
  }
  std::string text(lead);
  text += place;
  text += ". Détail technique : ";
  text += detail;
  // The empty check must come first because back() needs at least one character. A detail that
  // already ends in a full stop does not get a second one.
  if (!detail.empty() && detail.back() != '.') text += '.';
  return text;
}

// Call it once per error: a second call would append a second suffix, and
// explained_reading_failure takes off only the last.
Error with_position(Error error, std::size_t line, std::size_t column) {
  error.text += " at line ";
  append_unsigned(error.text, line);
  error.text += " column ";
  append_unsigned(error.text, column);
  return error;
}

}  // namespace vorne::json
