/*
 * Checks the exact text the writer produces for strings, containers and integers. Strings are
 * written alone and read back, containers are parsed first and then written in both layouts, and
 * integers are built directly as values. The expected container texts therefore also depend on the
 * reader's key order.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/json.hpp"

namespace vorne::json {
namespace {

TEST(Writer, EscapesOnlyQuoteBackslashAndControlBytes) {
  const struct {
    const char* name;
    std::string text;
    const char* written;
  } kCases[] = {
      {"quote, backslash, tab, slash and É", "a\"b\\c\td/É", R"("a\"b\\c\td/É")"},
      {"named control escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"other control bytes in lower-case hex", std::string("\x01\x1f\0", 3),
       R"("\u0001\u001f\u0000")"},
      {"delete and non-ASCII as they are", "\x7f ô 📚", "\"\x7f ô 📚\""},
      {"empty", "", R"("")"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string out;
    append_escaped_string(out, c.text);
    EXPECT_EQ(out, c.written);
    // What is written reads back as the same text.
    Result<Value> back = parse_value(out);
    ASSERT_TRUE(back.ok());
    // Reading back guards against an escape that looks right in the table but stands for another
    // byte.
    EXPECT_EQ(*back.value().as_string(), c.text);
  }
}

TEST(Writer, LaysOutCompactAndPrettyText) {
  const struct {
    const char* name;
    const char* input;
    const char* compact;
    const char* pretty;
  } kCases[] = {
      {"empty containers", R"({"a": [], "b": {}})", R"({"a":[],"b":{}})",
       "{\n  \"a\": [],\n  \"b\": {}\n}"},
      {"empty root array", "[]", "[]", "[]"},
      {"scalars at the root", "\"x\"", "\"x\"", "\"x\""},
      {"objects as array elements", R"({"p": [{"l": "8h-9h", "b": false}, null]})",
       R"({"p":[{"b":false,"l":"8h-9h"},null]})",
       "{\n  \"p\": [\n    {\n      \"b\": false,\n      \"l\": \"8h-9h\"\n    },\n    null\n  "
       "]\n}"},
      {"nested arrays", "[[1, -2], [3.5]]", "[[1,-2],[3.5]]",
       "[\n  [\n    1,\n    -2\n  ],\n  [\n    3.5\n  ]\n]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Result<Value> value = parse_value(c.input);
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(write_compact(value.value()), c.compact);
    EXPECT_EQ(write_pretty(value.value()), c.pretty);
  }
}

TEST(Writer, WritesIntegersWithoutPointOrExponent) {
  // INT64_MIN has no positive counterpart in 64 bits, so a writer that negated it as a signed
  // number before printing its digits would overflow. The largest unsigned value would turn
  // negative if passed through a signed type.
  const struct {
    Value value;
    const char* written;
  } kCases[] = {
      {Value(std::uint64_t{0}), "0"},
      {Value(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
      {Value(std::int64_t{-1}), "-1"},
      {Value(INT64_MIN), "-9223372036854775808"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(write_compact(c.value), c.written);
  }
}

}  // namespace
}  // namespace vorne::json
