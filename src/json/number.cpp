/*
 * Writes numbers as JSON text and converts parsed numbers for float fields. Both float writers let
 * std::to_chars choose the digits in scientific form, then hand them to one layout step that picks
 * plain or exponent notation from limits given per width. The 32-bit writer first checks that its
 * digits survive a read through a 64-bit float. The functions taking a Number read only the field
 * its kind selects, so kind and field must be set together.
 */
#include "json/number.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vorne::json {

void append_unsigned(std::string& out, std::uint64_t value) {
  // The longest value, 18446744073709551615, has 20 digits, so the conversion cannot run out of
  // room and its error code is not checked.
  std::array<char, 24> digits;
  auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

void append_signed(std::string& out, std::int64_t value) {
  std::array<char, 24> digits;
  auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

namespace {

// Lays out the shortest scientific digits of std::to_chars ("-1.25e+07") by the codec's rules.
void append_laid_out(std::string& out, std::string_view scientific, int lowest_plain,
                     int highest_plain) {
  if (scientific.front() == '-') {
    out += '-';
    scientific.remove_prefix(1);
  }
  const std::size_t e_at = scientific.find('e');
  const std::string_view mantissa = scientific.substr(0, e_at);
  std::string_view exponent_text = scientific.substr(e_at + 1);
  const bool negative_exponent = exponent_text.front() == '-';
  // std::to_chars writes a sign even on a positive exponent, and std::from_chars does not accept a
  // plus, so the sign is noted and then cut off.
  exponent_text.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  if (negative_exponent) exponent = -exponent;

  // Collects the digits without the point: "1.25e+07" gives "125" with exponent 7. Trailing zeros
  // are dropped down to one digit, so zero stays "0".
  std::array<char, 32> digits;
  std::size_t digit_count = 0;
  for (char c : mantissa) {
    if (c != '.') digits[digit_count++] = c;
  }
  while (digit_count > 1 && digits[digit_count - 1] == '0') --digit_count;
  const std::string_view significand(digits.data(), digit_count);

  // Digits "125" with exponent 20 give "1.25e+20"; a single digit takes no point, as in "1e+20".
  // The exponent is written without padding, so "e-07" becomes "e-7".
  if (exponent < lowest_plain || exponent > highest_plain) {
    out += significand.front();
    if (digit_count > 1) {
      out += '.';
      out += significand.substr(1);
    }
    out += exponent < 0 ? "e-" : "e+";
    append_unsigned(out, static_cast<std::uint64_t>(std::abs(exponent)));
    return;
  }
  // The point already accounts for one place, hence the minus one: 1.25e-03 takes two zeros and
  // gives "0.00125".
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += significand;
    return;
  }
  // Exponent 7 means eight digits before the point, so "125" is padded with five zeros to
  // "12500000.0". The ".0" matters: without it read_number would take the text as an integer.
  const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
  if (digit_count <= integer_digits) {
    out += significand;
    out.append(integer_digits - digit_count, '0');
    out += ".0";
    return;
  }
  // The point falls inside the digits: "12345" with exponent 2 gives "123.45".
  out += significand.substr(0, integer_digits);
  out += '.';
  out += significand.substr(integer_digits);
}

// Readers take every number as a 64-bit float first and then narrow it, as a parsed value
// holds it. Shortest 32-bit digits lying very near the edge of their rounding interval can
// narrow to a neighbour that way (7.038531e-26 is one), so those get one more digit.
bool narrows_back(std::string_view digits, float value) {
  double wide = 0.0;
  std::from_chars(digits.data(), digits.data() + digits.size(), wide);
  return static_cast<float>(wide) == value;
}

}  // namespace

void append_f64(std::string& out, double value) {
  // Must come before the layout, which relies on finding an 'e' and an exponent in the text.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  std::array<char, 64> text;
  auto end =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific)
          .ptr;
  append_laid_out(out, std::string_view(text.data(), end - text.data()), -5, 15);
}

void append_f32(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  std::array<char, 64> text;
  auto end =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific)
          .ptr;
  std::string_view digits(text.data(), static_cast<std::size_t>(end - text.data()));
  const std::string_view mantissa = digits.substr(0, digits.find('e'));
  // Precision counts the digits after the point: one more significant digit than the shortest.
  const auto shortest_count = static_cast<int>(
      std::count_if(mantissa.begin(), mantissa.end(), [](char c) { return c >= '0' && c <= '9'; }));
  // Usually the shortest digits pass and the body never runs. For 7.038531e-26 the count is 7, so
  // precision 7 yields eight significant digits. The count is taken beforehand because each round
  // overwrites the buffer that mantissa and digits view.
  for (int precision = shortest_count; !narrows_back(digits, value) && precision <= 9;
       ++precision) {
    end = std::to_chars(text.data(), text.data() + text.size(), value,
                        std::chars_format::scientific, precision)
              .ptr;
    digits = {text.data(), static_cast<std::size_t>(end - text.data())};
  }
  append_laid_out(out, digits, -6, 12);
}

std::string describe(const Number& number) {
  switch (number.kind) {
    case Number::Kind::Unsigned:
      return found_integer(number.unsigned_value);
    case Number::Kind::Negative:
      return found_integer(number.negative_value);
    case Number::Kind::Float:
      break;
  }
  return found_float(number.float_value);
}

double to_f64(const Number& number) {
  switch (number.kind) {
    case Number::Kind::Unsigned:
      // Integers above 2^53 may round: 9007199254740993 becomes 9007199254740992.
      return static_cast<double>(number.unsigned_value);
    case Number::Kind::Negative:
      return static_cast<double>(number.negative_value);
    case Number::Kind::Float:
      break;
  }
  return number.float_value;
}

// On failure out keeps its old value. The integer kinds need no range check, since even the
// largest 64-bit integer, about 1.8e19, is far below the 32-bit float limit of about 3.4e38.
Status fit_f32(const Number& number, float& out) {
  switch (number.kind) {
    case Number::Kind::Unsigned:
      out = static_cast<float>(number.unsigned_value);
      return {};
    case Number::Kind::Negative:
      out = static_cast<float>(number.negative_value);
      return {};
    case Number::Kind::Float:
      break;
  }
  const auto narrowed = static_cast<float>(number.float_value);
  // The test is made after rounding, so a number slightly above the largest float that rounds down
  // to it is accepted, while 1e39 is refused. Tiny numbers may become zero.
  if (std::isinf(narrowed)) return invalid_value(found_float(number.float_value), "f32");
  out = narrowed;
  return {};
}

}  // namespace vorne::json
