#pragma once

// JSON numbers: the three kinds a number is read as, their formatting, and fitting them into
// fields.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "json/error_text.hpp"
#include "json/result.hpp"

namespace vorne::json {

// A number as read: a non-negative integer, a negative integer, or a 64-bit float. A number
// with a fraction or an exponent, -0, and an integer outside both integer ranges is a float.
struct Number {
  enum class Kind : std::uint8_t { Unsigned, Negative, Float };
  Kind kind = Kind::Unsigned;
  std::uint64_t unsigned_value = 0;
  std::int64_t negative_value = 0;
  double float_value = 0.0;
};

void append_unsigned(std::string& out, std::uint64_t value);
void append_signed(std::string& out, std::int64_t value);
// Shortest digits that read back to the same value at the given width; plain notation for
// decimal exponents -5..15 (64-bit) or -6..12 (32-bit), else exponent notation; null when not
// finite.
void append_f64(std::string& out, double value);
void append_f32(std::string& out, float value);

std::string describe(const Number& number);

// The float a float field holds for any number kind.
double to_f64(const Number& number);

// A 32-bit float field keeps the nearest 32-bit value; a number beyond the 32-bit range is
// refused rather than becoming an infinity that could not be written back.
Status fit_f32(const Number& number, float& out);

// An integer field takes a number of the integer kinds within its range.
template <class Int>
Status fit_integer(const Number& number, std::string_view type_name, Int& out) {
  static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>);
  switch (number.kind) {
    case Number::Kind::Unsigned:
      if (number.unsigned_value <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
        out = static_cast<Int>(number.unsigned_value);
        return {};
      }
      return invalid_value(found_integer(number.unsigned_value), type_name);
    case Number::Kind::Negative:
      if constexpr (std::is_signed_v<Int>) {
        if (number.negative_value >= std::numeric_limits<Int>::min()) {
          out = static_cast<Int>(number.negative_value);
          return {};
        }
      }
      return invalid_value(found_integer(number.negative_value), type_name);
    case Number::Kind::Float:
      break;
  }
  return invalid_type(found_float(number.float_value), type_name);
}

}  // namespace vorne::json
