#pragma once

// The reader of JSON text: one pass over the whole text in memory, tracking the position for
// failure texts (" at line L column C") and the remaining nesting depth.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/error_text.hpp"
#include "json/number.hpp"
#include "json/result.hpp"

namespace vorne::json {

class TextReader {
 public:
  // At most 127 objects and arrays may be open at once: the depth reaching 0 fails.
  static constexpr int kDepthLimit = 128;

  explicit TextReader(std::string_view text) : text_(text) {}

  void skip_whitespace() {
    while (position_ < text_.size() && is_whitespace(text_[position_])) ++position_;
  }
  bool at_end() const { return position_ == text_.size(); }
  char peek() const { return text_[position_]; }
  void advance() { ++position_; }
  std::size_t position() const { return position_; }
  static bool is_whitespace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
  static bool starts_number(char c) { return c == '-' || (c >= '0' && c <= '9'); }

  // At an opening quote: reads the string with its escapes resolved. The view stays valid
  // until the next read_string.
  Status read_string(std::string_view& out);
  // At a minus sign or a digit.
  Status read_number(Number& out);
  // At the first letter of null, true or false.
  Status read_literal(std::string_view word);

  // At an opening bracket or brace, before taking it.
  Status enter_nesting() {
    if (--remaining_depth_ == 0) return syntax_error_here(Syntax::RecursionLimitExceeded);
    return {};
  }
  void leave_nesting() { ++remaining_depth_; }
  int remaining_depth() const { return remaining_depth_; }

  // Reads any value with full syntax checking and the nesting limit, and drops it. Never
  // recurses, so no input can exhaust the stack.
  Status skip_value();
  // After a whole document: only whitespace may follow.
  Status expect_end();

  // A field of another kind found here: reads the scalar first (a malformed one fails with its
  // own syntax text) and fails with "invalid type: {found}, expected {expected}".
  Error invalid_type_here(std::string_view expected);

  // Position suffixes: at the byte about to be read (the last byte at the end of the text), or
  // at the last byte taken.
  Error syntax_error_here(Syntax syntax) const;
  Error syntax_error_at_last(Syntax syntax) const;
  Error error_here(Error error) const;
  Error error_at_last(Error error) const;

 private:
  Error positioned(Error error, std::ptrdiff_t failure_index) const;
  Status read_escape(std::string& out);
  Status read_hex_escape(unsigned& code_unit);
  Status check_utf8_sequence();
  Status read_integer_digits(std::uint64_t& magnitude, bool& too_large);
  Status read_fraction_and_exponent(bool& present);
  Status read_required_digits();
  Status read_float(std::size_t start, Number& out);

  std::string_view text_;
  std::size_t position_ = 0;
  int remaining_depth_ = kDepthLimit;
  std::string scratch_;
};

}  // namespace vorne::json
