/*
 * Checks the text that append_f64 and append_f32 produce, first against tables of exact spellings
 * and then by reading random floats back through parse_value. The tables pin the points where
 * plain notation gives way to an exponent, which differ between the two widths. The random test
 * asks only that no bit is lost, whatever the spelling.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "json/json.hpp"

namespace vorne::json {
namespace {

std::string f64_text(double value) {
  std::string out;
  append_f64(out, value);
  return out;
}

std::string f32_text(float value) {
  std::string out;
  append_f32(out, value);
  return out;
}

TEST(FloatFormat, Writes64BitFloatsShortestWithPlainRangeFromMinus5To15) {
  // 1234567890123456.7 is stored as ...456.75, as doubles are 0.25 apart there. Both .7 and .8
  // read back to it and lie equally near, and the even digit is expected.
  const struct {
    double value;
    const char* written;
  } kCases[] = {
      {1e16, "1e+16"},
      {1e15, "1000000000000000.0"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {4.0, "4.0"},
      {0.25, "0.25"},
      {1500.0, "1500.0"},
      {2.0, "2.0"},
      {0.1, "0.1"},
      {123.456, "123.456"},
      {1.5e20, "1.5e+20"},
      {2.5e-7, "2.5e-7"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {-2.5, "-2.5"},
      {-1e16, "-1e+16"},
      {1234567890123456.7, "1234567890123456.8"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(f64_text(c.value), c.written);
  }
}

TEST(FloatFormat, Writes32BitFloatsShortestAtTheirOwnWidth) {
  // Here plain notation covers 1e12 and 0.000001, while 1e13 and 1e-7 take an exponent. Widening
  // 1.1f to a double before formatting would show digits such as 1.10000002.
  const struct {
    float value;
    const char* written;
  } kCases[] = {
      {1.1f, "1.1"},
      {0.1f, "0.1"},
      {2.0f, "2.0"},
      {4.5f, "4.5"},
      {1e13f, "1e+13"},
      {1e12f, "1000000000000.0"},
      {0.000001f, "0.000001"},
      {1e-7f, "1e-7"},
      {3.4028235e38f, "3.4028235e+38"},
      {-0.0f, "-0.0"},
      // Its shortest digits, 7.038531e-26, read as a 64-bit float narrow to the next float up.
      {7.038531e-26f, "7.0385307e-26"},
      {std::numeric_limits<float>::infinity(), "null"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(f32_text(c.value), c.written);
  }
}

TEST(FloatFormat, EveryFiniteFloatReadsBackBitForBit) {
  const std::uint64_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 random(seed);
  for (int draw = 0; draw < 200'000; ++draw) {
    const auto wide = std::bit_cast<double>(random());
    if (std::isfinite(wide)) {
      Result<Value> back = parse_value(f64_text(wide));
      ASSERT_TRUE(back.ok()) << f64_text(wide);
      // Compares bits because -0.0 == 0.0 would hide a lost sign. The dereference relies on each
      // written float having a point or an exponent; without one it would read back as an integer.
      ASSERT_EQ(std::bit_cast<std::uint64_t>(*back.value().as_float()),
                std::bit_cast<std::uint64_t>(wide))
          << f64_text(wide);
    }
    const auto narrow = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(narrow)) {
      Result<Value> back = parse_value(f32_text(narrow));
      ASSERT_TRUE(back.ok()) << f32_text(narrow);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(*back.value().as_float())),
                std::bit_cast<std::uint32_t>(narrow))
          << f32_text(narrow);
    }
  }
}

}  // namespace
}  // namespace vorne::json
