/*
 * Reads strings, escapes and literals from a JSON text held in memory, skips values, and gives
 * failures their line and column. The reading methods share position_, which only moves forward,
 * and stop at the first failure. Errors are placed from it: the _here forms name the byte at
 * position_, the _at_last forms the byte before it, so a call must match whether the bad byte was
 * already stepped over. Strings without escapes come out as views into the text, the others as
 * views into scratch_.
 */
#include "json/text_reader.hpp"

#include <array>

#include "json/value_walk.hpp"

namespace vorne::json {

namespace {

// Bytes that end the fast scan of a string: the quote, the backslash, control characters and
// the lead of every non-ASCII sequence.
constexpr std::array<bool, 256> kStringStops = [] {
  std::array<bool, 256> stops{};
  // Leaves 0x20 to 0x7F as plain bytes; the quote and the backslash are then marked separately.
  for (int byte = 0; byte < 256; ++byte) stops[byte] = byte < 0x20 || byte >= 0x80;
  stops['"'] = true;
  stops['\\'] = true;
  return stops;
}();

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes code points up to 0x10FFFF that are not surrogates; read_escape rules those out first.
// U+20AC takes the three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, unsigned code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

}  // namespace

// Starts on the opening quote and ends just past the closing one. A result held in scratch_ is
// overwritten by the next string with an escape, so a caller that needs it longer must copy it.
Status TextReader::read_string(std::string_view& out) {
  ++position_;
  const std::size_t start = position_;
  // First byte not yet copied to scratch_; everything from here to position_ can be taken over
  // unchanged.
  std::size_t run_start = start;
  bool decoded = false;
  for (;;) {
    while (position_ < text_.size() &&
           !kStringStops[static_cast<unsigned char>(text_[position_])]) {
      ++position_;
    }
    if (at_end()) return syntax_error_at_last(Syntax::EofWhileParsingString);
    const auto byte = static_cast<unsigned char>(text_[position_]);
    if (byte == '"') {
      // The bytes after the last escape are still uncopied. For a\nb, scratch_ holds "a" and the
      // line feed, and "b" is added here.
      if (decoded) {
        scratch_.append(text_.substr(run_start, position_ - run_start));
        out = scratch_;
      } else {
        out = text_.substr(start, position_ - start);
      }
      ++position_;
      return {};
    }
    if (byte == '\\') {
      // Cleared at the first escape only, since later ones add to what is already decoded.
      if (!decoded) scratch_.clear();
      decoded = true;
      scratch_.append(text_.substr(run_start, position_ - run_start));
      ++position_;
      if (Status escape = read_escape(scratch_); !escape.ok()) return escape;
      run_start = position_;
    } else if (byte < 0x20) {
      // Stepping over the control character first makes the _at_last error point at it.
      ++position_;
      return syntax_error_at_last(Syntax::ControlCharacterInString);
    } else if (Status sequence = check_utf8_sequence(); !sequence.ok()) {
      // A valid sequence has been stepped over whole and stays in the current run, so the scan
      // simply resumes.
      return sequence;
    }
  }
}

// Starts just after the backslash and appends the decoded character to out.
Status TextReader::read_escape(std::string& out) {
  if (at_end()) return syntax_error_at_last(Syntax::EofWhileParsingString);
  const char letter = text_[position_++];
  switch (letter) {
    case '"':
      out += '"';
      return {};
    case '\\':
      out += '\\';
      return {};
    case '/':
      out += '/';
      return {};
    case 'b':
      out += '\b';
      return {};
    case 'f':
      out += '\f';
      return {};
    case 'n':
      out += '\n';
      return {};
    case 'r':
      out += '\r';
      return {};
    case 't':
      out += '\t';
      return {};
    case 'u':
      break;
    default:
      return syntax_error_at_last(Syntax::InvalidEscape);
  }
  unsigned unit = 0;
  if (Status hex = read_hex_escape(unit); !hex.ok()) return hex;
  // A low surrogate cannot come first, as it only completes a pair.
  if (unit >= 0xDC00 && unit <= 0xDFFF) return syntax_error_at_last(Syntax::LoneLeadingSurrogate);
  // Outside the surrogate range, one unit is the whole code point.
  if (unit < 0xD800 || unit > 0xDBFF) {
    append_utf8(out, unit);
    return {};
  }
  for (char expected : {'\\', 'u'}) {
    if (at_end()) return syntax_error_at_last(Syntax::EofWhileParsingString);
    if (text_[position_++] != expected) {
      return syntax_error_at_last(Syntax::UnexpectedEndOfHexEscape);
    }
  }
  unsigned low = 0;
  if (Status hex = read_hex_escape(low); !hex.ok()) return hex;
  if (low < 0xDC00 || low > 0xDFFF) return syntax_error_at_last(Syntax::LoneLeadingSurrogate);
  // Each surrogate carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
  append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
  return {};
}

// Takes exactly four digits, highest first: 00E9 gives 0xE9. The bad digit is tested before the
// step, hence the _here error.
Status TextReader::read_hex_escape(unsigned& code_unit) {
  code_unit = 0;
  for (int digit = 0; digit < 4; ++digit) {
    if (at_end()) return syntax_error_at_last(Syntax::EofWhileParsingString);
    const int value = hex_digit_value(text_[position_]);
    if (value < 0) return syntax_error_here(Syntax::InvalidEscape);
    code_unit = code_unit * 16 + static_cast<unsigned>(value);
    ++position_;
  }
  return {};
}

Status TextReader::check_utf8_sequence() {
  const auto lead = static_cast<unsigned char>(text_[position_]);
  int continuations = 0;
  // These bounds apply to the second byte, the only one that some lead bytes restrict further.
  unsigned char lowest = 0x80;
  unsigned char highest = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    if (lead == 0xE0) lowest = 0xA0;   // overlong
    if (lead == 0xED) highest = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    if (lead == 0xF0) lowest = 0x90;   // overlong
    if (lead == 0xF4) highest = 0x8F;  // beyond U+10FFFF
  } else {
    // Refuses stray continuation bytes, C0 and C1, which could only start overlong forms, and F5
    // upwards, which lie beyond the last code point.
    return syntax_error_here(Syntax::InvalidUnicodeCodePoint);
  }
  ++position_;
  for (int index = 0; index < continuations; ++index) {
    if (at_end()) return syntax_error_at_last(Syntax::EofWhileParsingString);
    const auto byte = static_cast<unsigned char>(text_[position_]);
    if (byte < lowest || byte > highest) return syntax_error_here(Syntax::InvalidUnicodeCodePoint);
    // After the second byte the full continuation range applies again: E0 A0 80 is valid although
    // 80 would be refused right after E0.
    lowest = 0x80;
    highest = 0xBF;
    ++position_;
  }
  return {};
}

// The caller has already matched the first letter, so comparison starts at the second. "nul" at
// the end of the text is an EOF failure, "nulx" fails at the x. What follows the word is not
// looked at.
Status TextReader::read_literal(std::string_view word) {
  ++position_;
  for (std::size_t index = 1; index < word.size(); ++index) {
    if (at_end()) return syntax_error_at_last(Syntax::EofWhileParsingValue);
    if (text_[position_++] != word[index]) return syntax_error_at_last(Syntax::ExpectedIdent);
  }
  return {};
}

namespace {

// Discards everything it is told about.
struct DiscardingSink {
  void null() {}
  void boolean(bool) {}
  void number(const Number&) {}
  void string(std::string_view) {}
  void key(std::string_view) {}
  void begin_array() {}
  void end_array() {}
  void begin_object() {}
  void end_object() {}
};

}  // namespace

// The value is walked, not jumped over, so a failure found on the way is still returned; only the
// content is dropped.
Status TextReader::skip_value() {
  DiscardingSink sink;
  return walk_value(*this, sink);
}

Status TextReader::expect_end() {
  skip_whitespace();
  if (!at_end()) return syntax_error_here(Syntax::TrailingCharacters);
  return {};
}

// Reads a scalar in full to describe it, which puts the error on its last byte. If that read
// fails, its own error is returned instead of the type mismatch. Arrays and objects are named from
// their opening bracket without being entered, so the position is the byte before it.
Error TextReader::invalid_type_here(std::string_view expected) {
  skip_whitespace();
  if (at_end()) return syntax_error_at_last(Syntax::EofWhileParsingValue);
  std::string found;
  switch (peek()) {
    case 'n':
      if (Status literal = read_literal("null"); !literal.ok()) return literal.error();
      found = found_null();
      break;
    case 't':
    case 'f': {
      // Noted before read_literal moves the position off the first letter.
      const bool value = peek() == 't';
      if (Status literal = read_literal(value ? "true" : "false"); !literal.ok()) {
        return literal.error();
      }
      found = found_boolean(value);
      break;
    }
    case '"': {
      std::string_view text;
      if (Status string = read_string(text); !string.ok()) return string.error();
      found = found_string(text);
      break;
    }
    case '[':
      found = found_sequence();
      break;
    case '{':
      found = found_map();
      break;
    default: {
      if (!starts_number(peek())) return syntax_error_here(Syntax::ExpectedValue);
      Number number;
      if (Status read = read_number(number); !read.ok()) return read.error();
      found = describe(number);
    }
  }
  return error_at_last(invalid_type(found, expected));
}

Error TextReader::syntax_error_here(Syntax syntax) const {
  return error_here(Error{std::string(syntax_text(syntax))});
}

Error TextReader::syntax_error_at_last(Syntax syntax) const {
  return error_at_last(Error{std::string(syntax_text(syntax))});
}

Error TextReader::error_here(Error error) const {
  // At the end there is no current byte, so the last one is named. The index is signed because an
  // empty text gives -1, which positioned turns into column 0.
  const auto index = at_end() ? static_cast<std::ptrdiff_t>(text_.size()) - 1
                              : static_cast<std::ptrdiff_t>(position_);
  return positioned(std::move(error), index);
}

Error TextReader::error_at_last(Error error) const {
  return positioned(std::move(error), static_cast<std::ptrdiff_t>(position_) - 1);
}

// Line: one more than the line feeds before the failing byte. Column: bytes from the start of
// that line up to and including it (0 when the text is empty).
Error TextReader::positioned(Error error, std::ptrdiff_t failure_index) const {
  std::size_t line = 1;
  std::ptrdiff_t line_start = 0;
  for (std::ptrdiff_t index = 0; index < failure_index; ++index) {
    if (text_[static_cast<std::size_t>(index)] == '\n') {
      ++line;
      line_start = index + 1;
    }
  }
  return with_position(std::move(error), line,
                       static_cast<std::size_t>(failure_index - line_start + 1));
}

}  // namespace vorne::json
