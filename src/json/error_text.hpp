#pragma once

// Every failure text of the codec is built here, so that the wording lives in one place.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "json/result.hpp"

namespace vorne::json {

// Syntax failures of the text reader.
enum class Syntax : std::uint8_t {
  EofWhileParsingList,
  EofWhileParsingObject,
  EofWhileParsingString,
  EofWhileParsingValue,
  ExpectedColon,
  ExpectedListCommaOrEnd,
  ExpectedObjectCommaOrEnd,
  ExpectedIdent,
  ExpectedValue,
  InvalidEscape,
  InvalidNumber,
  NumberOutOfRange,
  InvalidUnicodeCodePoint,
  ControlCharacterInString,
  KeyMustBeAString,
  LoneLeadingSurrogate,
  TrailingComma,
  TrailingCharacters,
  UnexpectedEndOfHexEscape,
  RecursionLimitExceeded,
};

std::string_view syntax_text(Syntax syntax);

// Descriptions of the value found, the {found} of the content failures.
std::string found_null();
std::string found_boolean(bool value);
std::string found_integer(std::uint64_t value);
std::string found_integer(std::int64_t value);
std::string found_float(double value);
std::string found_string(std::string_view value);
std::string found_sequence();
std::string found_map();
std::string found_unit_variant();

// Content failures.
Error invalid_type(std::string_view found, std::string_view expected);
Error invalid_value(std::string_view found, std::string_view expected);
Error invalid_length(std::size_t length, std::string_view expected);
Error missing_field(std::string_view key);
Error duplicate_field(std::string_view key);
Error unknown_variant(std::string_view name, std::span<const std::string_view> variants);

// What a record is called in failure texts: "struct Period", or for the fields of an enum
// variant "struct variant Rule::MaxHours"; `enum_name` is empty for a plain record.
std::string struct_text(std::string_view enum_name, std::string_view name);
// The array-form name: struct_text followed by " with N elements" (" with 1 element").
std::string struct_length_text(std::string_view enum_name, std::string_view name,
                               std::size_t field_count);

inline constexpr std::string_view kExpectedFewerElements = "fewer elements in array";
inline constexpr std::string_view kExpectedString = "a string";
inline constexpr std::string_view kExpectedBoolean = "a boolean";
inline constexpr std::string_view kExpectedSequence = "a sequence";
inline constexpr std::string_view kExpectedUnit = "unit";
inline constexpr std::string_view kExpectedStructVariant = "struct variant";
inline constexpr std::string_view kExpectedStringOrMap = "string or map";
inline constexpr std::string_view kFoundMapOfOneKey = "map";
inline constexpr std::string_view kExpectedMapWithSingleKey = "map with a single key";

// Appends the text-road suffix " at line L column C".
Error with_position(Error error, std::size_t line, std::size_t column);

// A reading failure as the user reads it: the caller's French sentence `lead` (without its full
// stop), the place in the text when the failure names one, then the exact failure text as a
// technical detail: "{lead} (ligne 1, colonne 27). Détail technique : EOF while parsing a
// string." The codec's own texts stay as they are; this is for the commands that show them.
std::string explained_reading_failure(std::string_view lead, const Error& failure);

}  // namespace vorne::json
