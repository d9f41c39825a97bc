/*
 * Decodes and encodes UTF-8 and maps case, calling ICU only for characters outside ASCII. Callers
 * walk a text by handing the same position back to next_code_point until it reaches the end, and
 * build output with append_utf8. Malformed input does not stop the walk: each call consumes at
 * least one byte and gives U+FFFD for what it cannot decode.
 */
#include "import/unicode_text.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace vorne::import {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

enum class Case { Lower, Upper };

// ICU maps strings; a string of one character meets no context rule (a lone sigma has no
// letter before it), and the root locale ("") has no language rules.
CaseMapping map_one(char32_t character, Case wanted) {
  // Two UTF-16 units hold any code point; those above U+FFFF need both.
  UChar source[2];
  int32_t length = 0;
  U16_APPEND_UNSAFE(source, length, static_cast<UChar32>(character));
  // Three characters take at most six units, even if each is a surrogate pair.
  UChar mapped[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t mapped_length =
      wanted == Case::Lower ? u_strToLower(mapped, 8, source, length, "", &status)
                            : u_strToUpper(mapped, 8, source, length, "", &status);
  CaseMapping out;
  // On failure the character is kept unchanged. A result of exactly eight units is only a
  // missing-terminator warning in ICU, not a failure.
  if (U_FAILURE(status) || mapped_length > 8) {
    out.chars[out.size++] = character;
    return out;
  }
  for (int32_t at = 0; at < mapped_length && out.size < 3;) {
    UChar32 each;
    U16_NEXT(mapped, at, mapped_length, each);
    out.chars[out.size++] = static_cast<char32_t>(each);
  }
  return out;
}

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

CaseMapping full_lower_case(char32_t character) {
  if (character < 0x80) {
    CaseMapping out;
    out.chars[out.size++] = character >= 'A' && character <= 'Z' ? character + 32 : character;
    return out;
  }
  return map_one(character, Case::Lower);
}

CaseMapping full_upper_case(char32_t character) {
  if (character < 0x80) {
    CaseMapping out;
    out.chars[out.size++] = character >= 'a' && character <= 'z' ? character - 32 : character;
    return out;
  }
  return map_one(character, Case::Upper);
}

bool is_white_space(char32_t character) {
  if (character < 0x80) return character == ' ' || (character >= 0x09 && character <= 0x0D);
  return u_isUWhiteSpace(static_cast<UChar32>(character));
}

// The position must be below the text's size on entry, as the first byte is read unchecked.
char32_t next_code_point(std::string_view text, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(text[position++]);
  if (lead < 0x80) return lead;
  std::size_t extra = 0;
  char32_t value = 0;
  // The least value that needs this sequence length. It rejects overlong forms: C0 AF decodes to
  // 0x2F, below 0x80, and becomes U+FFFD.
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, smallest = 0x10000;
  } else {
    return kReplacement;
  }
  for (std::size_t index = 0; index < extra; ++index) {
    // The byte that breaks a sequence is not consumed, so it is read next as a character of its
    // own: C3 followed by "A" gives U+FFFD, then "A".
    if (position >= text.size() || !continuation(static_cast<unsigned char>(text[position]))) {
      return kReplacement;
    }
    // Each continuation byte adds six bits: C3 A9 starts at 3 and gives 0xC0 | 0x29, which is
    // 0xE9, é.
    value = value << 6 | (static_cast<unsigned char>(text[position++]) & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  return value < smallest || value > 0x10FFFF || surrogate ? kReplacement : value;
}

void append_utf8(std::string& out, char32_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    // The lead byte holds the high bits and the next one the low six: U+0153 becomes C5 93.
    out += static_cast<char>(0xC0 | character >> 6);
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += static_cast<char>(0xE0 | character >> 12);
    out += static_cast<char>(0x80 | (character >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | character >> 18);
    out += static_cast<char>(0x80 | (character >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (character >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

// The result is a view into the caller's text, which must outlive it.
std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  // The first character that is not white space.
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t start = position;
    if (!is_white_space(next_code_point(text, position))) {
      begin = start;
      break;
    }
    // Moves past each white character, so a text of nothing else leaves the start at its end and
    // the result empty.
    begin = position;
  }
  // The end of the last character that is not white space.
  end = begin;
  for (std::size_t position = begin; position < text.size();) {
    // Each character that is not white space moves the end, so inner spaces stay: " a b " gives
    // bytes 1 to 3, "a b".
    if (!is_white_space(next_code_point(text, position))) end = position;
  }
  return text.substr(begin, end - begin);
}

}  // namespace vorne::import
