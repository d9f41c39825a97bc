/*
 * Reads valid JSON scalars and checks the kind, value and bytes that come out, along with which
 * blanks may stand between tokens. Numbers get most of the attention, because the kind depends on
 * both spelling and size. Most tests go through read(), which reports a refused text and lets the
 * test go on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "json/json.hpp"

namespace vorne::json {
namespace {

Value read(std::string_view text) {
  Result<Value> value = parse_value(text);
  EXPECT_TRUE(value.ok()) << value.error().text;
  // A refused text yields a null value, so callers must check the pointer from as_float() or
  // as_string() before using it.
  return value.ok() ? value.value() : Value();
}

TEST(TextReader, SortsEachNumberIntoItsKind) {
  const struct {
    const char* name;
    const char* text;
    Value expected;
  } kCases[] = {
      {"zero", "0", Value(std::uint64_t{0})},
      {"largest unsigned", "18446744073709551615", Value(std::uint64_t{18446744073709551615u})},
      {"one past the largest unsigned is a float", "18446744073709551616",
       Value(18446744073709551616.0)},
      {"negative", "-1", Value(std::int64_t{-1})},
      {"lowest negative", "-9223372036854775808", Value(INT64_MIN)},
      {"one below the lowest negative is a float", "-9223372036854775809",
       Value(-9223372036854775809.0)},
      {"fraction", "1.5", Value(1.5)},
      {"whole number with a point", "3.0", Value(3.0)},
      {"exponent", "1e2", Value(100.0)},
      {"capital exponent with sign", "25E-1", Value(2.5)},
      {"negative exponent with a fraction", "-1.25e-3", Value(-0.00125)},
      {"tiny magnitude underflows to zero", "1e-400", Value(0.0)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Value value = read(c.text);
    // Checked apart from the value, so the test does not depend on == telling the integer 100 from
    // the float 100.0.
    EXPECT_EQ(value.kind(), c.expected.kind());
    EXPECT_EQ(value, c.expected);
  }
}

TEST(TextReader, ReadsMinusZeroAsANegativeFloat) {
  for (const char* text : {"-0", "-0.0", "-1e-400"}) {
    SCOPED_TRACE(text);
    const Value value = read(text);
    ASSERT_NE(value.as_float(), nullptr);
    EXPECT_EQ(*value.as_float(), 0.0);
    // 0.0 and -0.0 compare equal, so only the sign bit shows that the minus survived, even when
    // -1e-400 underflows.
    EXPECT_TRUE(std::signbit(*value.as_float()));
  }
}

TEST(TextReader, ResolvesEveryEscape) {
  // The length 3 keeps the nul inside the expected string. The pair D83D DE00 gives 0x10000 +
  // 0xF400 + 0x200 = 0x1F600, written as four UTF-8 bytes.
  const struct {
    const char* name;
    const char* text;
    std::string expected;
  } kCases[] = {
      {"short escapes", R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {"lower-case hex", R"("\u00e9")", "é"},
      {"upper-case hex", R"("\u00C9cole")", "École"},
      {"nul character", R"("a\u0000b")", std::string("a\0b", 3)},
      {"surrogate pair", R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
      {"raw accents stay as they are", "\"Élève de 6e\"", "Élève de 6e"},
      {"escapes between plain runs", R"("8h\t-\t9h")", "8h\t-\t9h"},
      {"four-byte character", "\"\xF0\x9F\x93\x9A\"", "\xF0\x9F\x93\x9A"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Value value = read(c.text);
    ASSERT_NE(value.as_string(), nullptr);
    EXPECT_EQ(*value.as_string(), c.expected);
  }
}

TEST(TextReader, AcceptsOnlyTheFourWhitespaceBytes) {
  EXPECT_TRUE(parse_value(" \t\r\n[ 1 ,\t2\r\n] \n").ok());
  // Form feed and vertical tab count as blanks for isspace but not in JSON, so the reader must
  // stop on them.
  EXPECT_EQ(parse_value("[1,\f2]").error().text, "expected value at line 1 column 4");
  EXPECT_EQ(parse_value("\v1").error().text, "expected value at line 1 column 1");
}

}  // namespace
}  // namespace vorne::json
