// Numbers of the text reader: the JSON number syntax, and the kind each number is read as.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "json/text_reader.hpp"

namespace vorne::json {

namespace {

// Comparing directly avoids the locale and the trouble std::isdigit has with negative char values.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The decimal exponent of the first significant digit of a well-formed number text that is
// not zero, used to tell an overflow from an underflow.
long long leading_exponent(std::string_view number) {
  if (number.front() == '-') number.remove_prefix(1);
  const std::size_t fraction_at = number.find('.');
  const std::size_t exponent_at = number.find_first_of("eE");
  // npos is the largest size, so the minimum picks whichever mark comes first, or the whole text
  // when neither is there.
  const std::string_view integer_part = number.substr(0, std::min(fraction_at, exponent_at));
  long long exponent = 0;
  if (integer_part != "0") {
    // The syntax forbids leading zeros, so the length alone gives the exponent: "123.4" gives 2.
    exponent = static_cast<long long>(integer_part.size()) - 1;
  } else if (fraction_at != std::string_view::npos) {
    const std::string_view fraction = number.substr(fraction_at + 1, exponent_at - fraction_at - 1);
    const std::size_t first_significant = fraction.find_first_not_of('0');
    if (first_significant == std::string_view::npos) return -1;
    // For "0.00123" the first significant digit is at index 2, giving -3.
    exponent = -static_cast<long long>(first_significant) - 1;
  }
  if (exponent_at == std::string_view::npos) return exponent;
  std::string_view written = number.substr(exponent_at + 1);
  const bool negative = written.front() == '-';
  if (written.front() == '-' || written.front() == '+') written.remove_prefix(1);
  long long value = 0;
  // The cap keeps an exponent of any length from overflowing the sum, and is applied at each
  // digit.
  for (char digit : written) value = std::min(value * 10 + (digit - '0'), 1'000'000'000LL);
  // "0.001e400" gives -3 + 400 = 397, an overflow; "12e-400" gives 1 - 400 = -399, an underflow.
  return exponent + (negative ? -value : value);
}

}  // namespace

// The position must be on a minus sign or a digit. The start is kept because read_float converts
// the whole text again, and out is written only on success.
Status TextReader::read_number(Number& out) {
  const std::size_t start = position_;
  const bool negative = text_[position_] == '-';
  if (negative && ++position_ == text_.size()) {
    return syntax_error_at_last(Syntax::EofWhileParsingValue);
  }
  std::uint64_t magnitude = 0;
  bool too_large = false;
  if (Status integer = read_integer_digits(magnitude, too_large); !integer.ok()) return integer;
  bool has_fraction_or_exponent = false;
  if (Status rest = read_fraction_and_exponent(has_fraction_or_exponent); !rest.ok()) return rest;
  if (!has_fraction_or_exponent && !too_large) {
    if (!negative) {
      out.kind = Number::Kind::Unsigned;
      out.unsigned_value = magnitude;
      return {};
    }
    constexpr std::uint64_t kLowestMagnitude = std::uint64_t{1} << 63;
    // Zero is excluded so that -0 goes on to the float path and keeps its sign. A magnitude of
    // 2^63 has no positive signed counterpart to negate, so INT64_MIN is assigned directly.
    if (magnitude != 0 && magnitude <= kLowestMagnitude) {
      out.kind = Number::Kind::Negative;
      out.negative_value =
          magnitude == kLowestMagnitude ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
      return {};
    }
  }
  // -0, integers beyond both ranges, fractions and exponents.
  return read_float(start, out);
}

// The caller passes in 0 and false. A leading zero must stand alone, so "01" fails at the 1.
Status TextReader::read_integer_digits(std::uint64_t& magnitude, bool& too_large) {
  if (text_[position_] == '0') {
    ++position_;
    if (!at_end() && is_digit(peek())) return syntax_error_here(Syntax::InvalidNumber);
    return {};
  }
  if (!is_digit(text_[position_])) return syntax_error_here(Syntax::InvalidNumber);
  for (; !at_end() && is_digit(peek()); ++position_) {
    const auto digit = static_cast<std::uint64_t>(peek() - '0');
    // Tests magnitude * 10 + digit against the limit without overflowing: after
    // 1844674407370955161, a 5 still fits and a 6 does not. Reading goes on to find the end of the
    // number; the wrapped magnitude is then ignored.
    if (magnitude > (UINT64_MAX - digit) / 10) too_large = true;
    magnitude = magnitude * 10 + digit;
  }
  return {};
}

Status TextReader::read_fraction_and_exponent(bool& present) {
  if (!at_end() && peek() == '.') {
    ++position_;
    if (Status digits = read_required_digits(); !digits.ok()) return digits;
    // Set only once digits have followed the point, so "1." fails instead of passing as an
    // integer.
    present = true;
  }
  if (!at_end() && (peek() == 'e' || peek() == 'E')) {
    ++position_;
    if (!at_end() && (peek() == '+' || peek() == '-')) ++position_;
    if (Status digits = read_required_digits(); !digits.ok()) return digits;
    present = true;
  }
  return {};
}

Status TextReader::read_required_digits() {
  if (at_end()) return syntax_error_at_last(Syntax::EofWhileParsingValue);
  if (!is_digit(peek())) return syntax_error_here(Syntax::InvalidNumber);
  while (!at_end() && is_digit(peek())) ++position_;
  return {};
}

Status TextReader::read_float(std::size_t start, Number& out) {
  const std::string_view number = text_.substr(start, position_ - start);
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // This code covers both too large and too small without telling which, so the exponent decides.
  // "1e400" is an error, while "-1e-400" becomes -0.0.
  if (result.ec == std::errc::result_out_of_range) {
    if (leading_exponent(number) > 0) return syntax_error_at_last(Syntax::NumberOutOfRange);
    value = number.front() == '-' ? -0.0 : 0.0;
  }
  out.kind = Number::Kind::Float;
  out.float_value = value;
  return {};
}

}  // namespace vorne::json
