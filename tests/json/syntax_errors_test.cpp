/*
 * Feeds broken JSON texts to parse_value and compares the whole error message, position included,
 * then tests the limit on nesting from both sides. The positions follow one scheme: lines and
 * columns count from 1, columns count bytes, and a text that ends too early is reported at its
 * last byte. The nesting tests check that the limit concerns containers open at the same time, not
 * their total number.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/json.hpp"

namespace vorne::json {
namespace {

// The "read: " prefix makes a text that was wrongly accepted fail the comparison and shows what
// was made of it.
std::string failure_of(std::string_view text) {
  Result<Value> read = parse_value(text);
  return read.ok() ? "read: " + write_compact(read.value()) : read.error().text;
}

TEST(TextReader, ReportsEverySyntaxFailureAtItsByte) {
  const struct {
    const char* name;
    std::string text;
    const char* failure;
  } kCases[] = {
      {"empty text", "", "EOF while parsing a value at line 1 column 0"},
      {"whitespace only", " \t", "EOF while parsing a value at line 1 column 2"},
      {"text ends inside an array", "[1, 2", "EOF while parsing a list at line 1 column 5"},
      {"text ends after an opening bracket", "[", "EOF while parsing a list at line 1 column 1"},
      {"text ends inside an object", "{\"a\": 1", "EOF while parsing an object at line 1 column 7"},
      {"text ends after a key", "{\"a\"", "EOF while parsing an object at line 1 column 4"},
      {"text ends inside a string", "\"abc", "EOF while parsing a string at line 1 column 4"},
      {"text ends after a comma", "[1,", "EOF while parsing a value at line 1 column 3"},
      {"text ends after a comma in an object", "{\"a\":1,",
       "EOF while parsing a value at line 1 column 7"},
      {"text ends on a line feed", "[1,\n", "EOF while parsing a value at line 1 column 4"},
      {"no colon after a key", "{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"no comma between elements", "[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"no comma between members", "{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"null cut short", "nul", "EOF while parsing a value at line 1 column 3"},
      {"null misspelt", "nulL", "expected ident at line 1 column 4"},
      {"true broken by a blank", "tru e", "expected ident at line 1 column 4"},
      {"false misspelt", "[fals]", "expected ident at line 1 column 6"},
      {"plus sign before a number", "[+1]", "expected value at line 1 column 2"},
      {"byte-order mark", "\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"single quotes", "'a'", "expected value at line 1 column 1"},
      {"unknown escape letter", "\"\\x\"", "invalid escape at line 1 column 3"},
      {"bad hexadecimal digit", "\"\\u12G4\"", "invalid escape at line 1 column 6"},
      {"leading zero", "01", "invalid number at line 1 column 2"},
      {"minus without digits", "-a", "invalid number at line 1 column 2"},
      {"minus at the end", "-", "EOF while parsing a value at line 1 column 1"},
      {"point without digits", "1.e5", "invalid number at line 1 column 3"},
      {"text ends after the point", "1.", "EOF while parsing a value at line 1 column 2"},
      {"exponent without digits", "1ex", "invalid number at line 1 column 3"},
      {"text ends after the exponent sign", "1e+", "EOF while parsing a value at line 1 column 3"},
      {"number beyond the 64-bit range", "[1e400]", "number out of range at line 1 column 6"},
      {"negative number beyond the range", "-1.8e308", "number out of range at line 1 column 8"},
      {"broken two-byte sequence", "\"\xC3(\"", "invalid unicode code point at line 1 column 3"},
      {"byte that starts no sequence", "\"\xFF\"", "invalid unicode code point at line 1 column 2"},
      {"overlong encoding", "\"\xC0\xAF\"", "invalid unicode code point at line 1 column 2"},
      {"encoded surrogate", "\"\xED\xA0\x80\"", "invalid unicode code point at line 1 column 3"},
      {"text ends inside a sequence", "\"\xE2\x82",
       "EOF while parsing a string at line 1 column 3"},
      {"raw control character", "\"a\x01\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"raw line feed in a string", "\"a\nb\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"key that is not a string", "{1:2}", "key must be a string at line 1 column 2"},
      {"key after a comma that is not a string", "{\"a\":1, 2:3}",
       "key must be a string at line 1 column 9"},
      {"low surrogate alone", "\"\\uDC00\"",
       "lone leading surrogate in hex escape at line 1 column 7"},
      {"high surrogate before a non-surrogate", "\"\\uD800\\u0041\"",
       "lone leading surrogate in hex escape at line 1 column 13"},
      {"high surrogate before a plain character", "\"\\uD800x\"",
       "unexpected end of hex escape at line 1 column 8"},
      {"high surrogate before another escape", "\"\\uD800\\n\"",
       "unexpected end of hex escape at line 1 column 9"},
      {"text ends inside a hex escape", "\"\\u00", "EOF while parsing a string at line 1 column 5"},
      {"comma before a closing bracket", "[1,]", "trailing comma at line 1 column 4"},
      {"comma before a closing brace", "{\"a\":1 , }", "trailing comma at line 1 column 10"},
      {"more after the value", "[1] x", "trailing characters at line 1 column 5"},
      {"second value", "{\"a\":1}}", "trailing characters at line 1 column 8"},
      {"third line, eleventh byte", "{\n\"a\": 1,\n\"bcdefg\": @}",
       "expected value at line 3 column 11"},
      {"two-byte characters count two columns", "[\"é\" x]",
       "expected `,` or `]` at line 1 column 7"},
  };
  for (const auto& c : kCases) {
    // Traces the name and not the text, as several texts hold control bytes or broken UTF-8.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failure_of(c.text), c.failure);
  }
}

TEST(TextReader, AllowsAtMost127OpenContainers) {
  // A null outcome means the text must be accepted. The limit is met when the 128th container
  // opens, hence column 128 whether 128 or a million brackets follow one another: the reader has
  // to stop there and not descend further.
  const struct {
    const char* name;
    std::string text;
    const char* outcome;
  } kCases[] = {
      {"127 arrays", std::string(127, '[') + std::string(127, ']'), nullptr},
      {"128 arrays", std::string(128, '[') + std::string(128, ']'),
       "recursion limit exceeded at line 1 column 128"},
      {"127 levels of objects and arrays",
       [] {
         // Each of the 63 rounds opens an object and an array, which makes 126 levels, and the
         // innermost {} is the 127th.
         std::string text;
         for (int level = 0; level < 63; ++level) text += "{\"a\":[";
         text += "{}";
         for (int level = 0; level < 63; ++level) text += "]}";
         return text;
       }(),
       nullptr},
      {"a hostile depth fails without exhausting the stack", std::string(1'000'000, '['),
       "recursion limit exceeded at line 1 column 128"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Result<Value> read = parse_value(c.text);
    if (c.outcome == nullptr) {
      ASSERT_TRUE(read.ok()) << read.error().text;
      // The accepted texts have no blanks and at most one key per object, so writing them
      // compactly must give the input back unchanged.
      EXPECT_EQ(write_compact(read.value()), c.text);
    } else {
      ASSERT_FALSE(read.ok());
      EXPECT_EQ(read.error().text, c.outcome);
    }
  }
}

TEST(TextReader, GivesTheDepthBackAfterEachContainer) {
  // Many sibling containers at level 2 never add up to the limit.
  std::string text = "[";
  // One array and 299 objects sit side by side in the outer array. If closing an object did not
  // lower the depth, the outer array and the sibling array aside, the objects would soon add up
  // past 127 and the text would be refused.
  for (int sibling = 0; sibling < 300; ++sibling) text += sibling == 0 ? "[]" : ",{}";
  text += "]";
  EXPECT_TRUE(parse_value(text).ok());
}

}  // namespace
}  // namespace vorne::json
