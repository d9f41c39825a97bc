/*
 * Checks which JSON numbers each numeric field type accepts, and how a refused one is reported.
 * Each row puts one literal under one key of a Measures record and gives either the number as
 * written back or the failure text. From that row the helpers build the whole expected outcome:
 * the default record with one value swapped, or the failure with its column worked out from the
 * input. Both go to a shared check that reads the input from text and from a parsed value.
 */
#include <gtest/gtest.h>

#include <string>

#include "both_roads.hpp"
#include "test_records.hpp"

namespace vorne::model::testing {
namespace {

// Serves as the template for expected output, so its key order and spelling must match what the
// writer produces, including `0.0` for a float that is zero.
constexpr const char* kDefaultMeasures =
    R"({"small":0,"count":0,"seconds":0,"delta":0,"offset":0,"hours":0.0,"score":0.0})";

// The default record written with one key's value replaced.
std::string measures_with(const std::string& key, const std::string& written) {
  // The key has to be one of those in the default text, since the search result is used unchecked.
  // The 3 skips two quotes and the colon: `"count":` is 5 + 3 = 8 bytes long.
  std::string text = kDefaultMeasures;
  const std::size_t value_at = text.find("\"" + key + "\":") + key.size() + 3;
  // A comma ends the value, or the closing brace for the last key. This works because the default
  // values are plain numbers that hold neither.
  const std::size_t value_end = text.find_first_of(",}", value_at);
  return text.replace(value_at, value_end - value_at, written);
}

// A failure found after the value was taken is reported at the value's last byte; a sequence
// or a map is only looked at, so the byte before it is named.
std::string positioned(const std::string& failure, const std::string& input,
                       const std::string& literal) {
  // The input ends with the literal and one closing brace. For `{"count":-1}`, 12 bytes long, the
  // value starts at offset 12 - 1 - 2 = 9 and the reported column is 9 + 2 = 11. For `[]` in the
  // same place the column stays 9.
  const std::size_t value_at = input.size() - 1 - literal.size();
  const bool looked_at_only = literal.front() == '[' || literal.front() == '{';
  const std::size_t column = looked_at_only ? value_at : value_at + literal.size();
  return failure + " at line 1 column " + std::to_string(column);
}

// The spelling decides the kind of a number before the range is looked at: `30.0`, `1e2` and `-0`
// are floating point and no integer field takes them. An integer too large for 64 bits turns into
// floating point too, so it fails as a wrong type, while 4294967296 in a u32 fails as a wrong
// value. An f32 refuses `1e39`, which is beyond its range, but lets `1e-50` round to zero. `1e309`
// does not even fit a double and fails as a number.
TEST(NumberFields, TakeOnlyNumbersThatFitOnBothRoads) {
  const struct {
    const char* key;
    const char* literal;
    const char* written;  // what reads, written back; null when the read fails
    // Each row sets either this or `written` and leaves the other null; the loop chooses by
    // `written` alone.
    const char* failure;  // the failure text without position
  } kCases[] = {
      {"small", "255", "255", nullptr},
      {"small", "256", nullptr, "invalid value: integer `256`, expected u8"},
      {"count", "4294967295", "4294967295", nullptr},
      {"count", "4294967296", nullptr, "invalid value: integer `4294967296`, expected u32"},
      {"count", "30", "30", nullptr},
      {"count", "-1", nullptr, "invalid value: integer `-1`, expected u32"},
      {"count", "30.0", nullptr, "invalid type: floating point `30.0`, expected u32"},
      {"count", "-0", nullptr, "invalid type: floating point `-0.0`, expected u32"},
      {"count", "1e2", nullptr, "invalid type: floating point `100.0`, expected u32"},
      {"count", "18446744073709551616", nullptr,
       "invalid type: floating point `1.8446744073709552e+19`, expected u32"},
      {"count", "\"1\"", nullptr, "invalid type: string \"1\", expected u32"},
      {"count", "true", nullptr, "invalid type: boolean `true`, expected u32"},
      {"count", "null", nullptr, "invalid type: null, expected u32"},
      {"count", "[]", nullptr, "invalid type: sequence, expected u32"},
      {"count", "{}", nullptr, "invalid type: map, expected u32"},
      {"seconds", "18446744073709551615", "18446744073709551615", nullptr},
      {"seconds", "-5", nullptr, "invalid value: integer `-5`, expected u64"},
      {"delta", "-2147483648", "-2147483648", nullptr},
      {"delta", "-2147483649", nullptr, "invalid value: integer `-2147483649`, expected i32"},
      {"delta", "2147483647", "2147483647", nullptr},
      {"delta", "2147483648", nullptr, "invalid value: integer `2147483648`, expected i32"},
      {"offset", "-9223372036854775808", "-9223372036854775808", nullptr},
      {"offset", "-9223372036854775809", nullptr,
       "invalid type: floating point `-9.223372036854776e+18`, expected i64"},
      {"offset", "9223372036854775807", "9223372036854775807", nullptr},
      {"offset", "9223372036854775808", nullptr,
       "invalid value: integer `9223372036854775808`, expected i64"},
      {"hours", "3", "3.0", nullptr},
      {"hours", "-2", "-2.0", nullptr},
      {"hours", "1.1", "1.1", nullptr},
      {"hours", "3.4028235e38", "3.4028235e+38", nullptr},
      {"hours", "1e39", nullptr, "invalid value: floating point `1e+39`, expected f32"},
      {"hours", "-1e39", nullptr, "invalid value: floating point `-1e+39`, expected f32"},
      {"hours", "1e-50", "0.0", nullptr},
      {"hours", "\"x\"", nullptr, "invalid type: string \"x\", expected f32"},
      {"hours", "null", nullptr, "invalid type: null, expected f32"},
      {"score", "3", "3.0", nullptr},
      {"score", "0.1", "0.1", nullptr},
      {"score", "-0", "-0.0", nullptr},
      {"score", "18446744073709551615", "1.8446744073709552e+19", nullptr},
      {"score", "1.7976931348623157e308", "1.7976931348623157e+308", nullptr},
      {"score", "1e309", nullptr, "number out of range"},
      {"score", "false", nullptr, "invalid type: boolean `false`, expected f64"},
  };
  for (const auto& c : kCases) {
    // Only one key is given, so the record must supply defaults for the others.
    const std::string input = std::string("{\"") + c.key + "\":" + c.literal + "}";
    SCOPED_TRACE(input);
    const std::string text_outcome = c.written != nullptr ? measures_with(c.key, c.written)
                                                          : positioned(c.failure, input, c.literal);
    expect_both_roads<Measures>(input, text_outcome, kAsText);
  }
}

}  // namespace
}  // namespace vorne::model::testing
