/*
 * Checks what parse_value makes of objects, and how values are looked up and described. Objects
 * come out sorted by key with repeats already settled, at each level of nesting shown, so the
 * compact text of a parsed value can be compared directly. Lookup and description are tested on
 * parsed values too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.hpp"

namespace vorne::json {
namespace {

std::vector<std::string> keys_of(const Value& value) {
  std::vector<std::string> keys;
  // The value must be an object, as the pointer is used unchecked.
  for (const Member& member : *value.as_object()) keys.push_back(member.key);
  return keys;
}

TEST(ParsedValue, HoldsObjectKeysInAscendingByteOrder) {
  Result<Value> value = parse_value(R"({"é": 1, "b": 2, "ab": 3, "a": 4, "B": 5, "": 6})");
  ASSERT_TRUE(value.ok());
  // A key that is a prefix of another comes first; upper case before lower case; bytes above
  // 0x7F last.
  EXPECT_EQ(keys_of(value.value()), (std::vector<std::string>{"", "B", "a", "ab", "b", "é"}));
}

TEST(ParsedValue, KeepsTheLastValueOfARepeatedKey) {
  Result<Value> value = parse_value(R"({"day": 1, "period": 2, "day": {"x": [3]}, "day": 4})");
  ASSERT_TRUE(value.ok());
  // The last value wins whatever its kind: the object given second for "day" is dropped whole.
  EXPECT_EQ(write_compact(value.value()), R"({"day":4,"period":2})");
}

TEST(ParsedValue, NormalisesNestedObjectsToo) {
  Result<Value> value = parse_value(R"([{"z": {"b": 1, "a": 2, "b": 3}, "y": null}])");
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(write_compact(value.value()), R"([{"y":null,"z":{"a":2,"b":3}}])");
}

TEST(ParsedValue, FindsMembersByKey) {
  Result<Value> value = parse_value(R"({"activityId": "a-1", "blockIndex": 2})");
  ASSERT_TRUE(value.ok());
  ASSERT_NE(value.value().find("blockIndex"), nullptr);
  EXPECT_EQ(*value.value().find("blockIndex")->as_unsigned(), 2u);
  // Keys match by exact case, and a value that is not an object gives null like a missing key.
  EXPECT_EQ(value.value().find("blockindex"), nullptr);
  EXPECT_EQ(Value(true).find("a"), nullptr);
}

TEST(ParsedValue, DescribesWhatWasFound) {
  const struct {
    const char* text;
    const char* found;
  } kCases[] = {
      {"null", "null"},
      {"true", "boolean `true`"},
      {"7", "integer `7`"},
      {"-7", "integer `-7`"},
      {"30.0", "floating point `30.0`"},
      {"1e300", "floating point `1e+300`"},
      {R"("8h\n\"9h\"")", R"(string "8h\n\"9h\"")"},
      {"[1]", "sequence"},
      {"{}", "map"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    Result<Value> value = parse_value(c.text);
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(describe(value.value()), c.found);
  }
}

}  // namespace
}  // namespace vorne::json
