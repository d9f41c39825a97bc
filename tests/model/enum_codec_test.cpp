/*
 * Checks how enums are read and written, both plain ones and ones whose variants carry fields. Two
 * tables run their inputs through expect_both_roads, as text and as a parsed value, and a third
 * test only writes. A plain enum is read from its name, or from an object with that name as key
 * and null as content, and is written as the bare name. For an enum with data the object is the
 * only accepted form, and a bare name is refused.
 */
#include <gtest/gtest.h>

#include "both_roads.hpp"
#include "test_records.hpp"

namespace vorne::model::testing {
namespace {

// The bare name and the object holding null both end as "Class", so the longer form is read but
// not written back. The object must have exactly one member: none or two are refused on both
// roads, with different messages.
TEST(EnumCodec, ReadsEnumsWithoutDataOnBothRoads) {
  const struct {
    const char* name;
    // Each row brings its own instance of the helper, because the enum type is a template argument
    // and the table mixes Level, Shift and Only. The pointer type has to match the helper's
    // signature.
    void (*check)(std::string_view, std::string_view, const char*);
    const char* input;
    // The column depends on how far the reader got. A number in place of null is reported at the
    // digit, column 10, but an array at the colon before its bracket, column 9. With a second
    // member the reader stops at column 13, the last byte of null, ahead of the comma.
    const char* text_outcome;
    // Malformed text, such as an input cut before its closing brace, yields no parsed value to
    // read, so those rows give kAsText.
    const char* value_outcome;
  } kCases[] = {
      {"bare name", &expect_both_roads<Level>, R"("Class")", R"("Class")", kAsText},
      {"one-member object holding null", &expect_both_roads<Level>, R"({"Class":null})",
       R"("Class")", kAsText},
      {"one-member object with whitespace", &expect_both_roads<Level>, R"( { "Class" : null } )",
       R"("Class")", kAsText},
      {"member holding a number", &expect_both_roads<Level>, R"({"Class":1})",
       "invalid type: integer `1`, expected unit at line 1 column 10", kAsText},
      {"member holding an array", &expect_both_roads<Level>, R"({"Class":[]})",
       "invalid type: sequence, expected unit at line 1 column 9", kAsText},
      {"empty object", &expect_both_roads<Level>, "{}", "expected value at line 1 column 2",
       "invalid value: map, expected map with a single key"},
      {"two members", &expect_both_roads<Level>, R"({"Class":null,"Year":null})",
       "expected value at line 1 column 13", "invalid value: map, expected map with a single key"},
      {"number", &expect_both_roads<Level>, "1", "expected value at line 1 column 1",
       "invalid type: integer `1`, expected string or map"},
      {"null", &expect_both_roads<Level>, "null", "expected value at line 1 column 1",
       "invalid type: null, expected string or map"},
      {"array", &expect_both_roads<Level>, R"(["Class"])", "expected value at line 1 column 1",
       "invalid type: sequence, expected string or map"},
      {"name in lower case", &expect_both_roads<Level>, R"("class")",
       "unknown variant `class`, expected one of `Year`, `Class`, `Group`, `Subgroup` at line 1 "
       "column 7",
       kAsText},
      {"unknown name as the key", &expect_both_roads<Level>, R"({"class":null})",
       "unknown variant `class`, expected one of `Year`, `Class`, `Group`, `Subgroup` at line 1 "
       "column 8",
       kAsText},
      {"two variants are joined by or", &expect_both_roads<Shift>, R"("Night")",
       "unknown variant `Night`, expected `Morning` or `Afternoon` at line 1 column 7", kAsText},
      {"a single variant stands alone", &expect_both_roads<Only>, R"("Two")",
       "unknown variant `Two`, expected `Single` at line 1 column 5", kAsText},
      {"no colon after the name", &expect_both_roads<Level>, R"({"Class" null})",
       "expected `:` at line 1 column 10", kAsText},
      {"key that is not a string", &expect_both_roads<Level>, "{1:null}",
       "key must be a string at line 1 column 2", kAsText},
      {"text ends before the closing brace", &expect_both_roads<Level>, R"({"Class":null)",
       "EOF while parsing an object at line 1 column 13", kAsText},
      {"text ends after the name", &expect_both_roads<Level>, R"({"Class")",
       "EOF while parsing an object at line 1 column 8", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The row's pointer already fixes the enum type, so one loop serves all three enums.
    c.check(c.input, c.text_outcome, c.value_outcome);
  }
}

// In text, a variant's fields may come as an array in field order: ["t1",3] fills teacher_id and
// hours, while ["t1"] is refused as length 1 of 2. A parsed value must hold an object there.
// Unknown keys are skipped, even in a variant that has no fields.
TEST(EnumCodec, ReadsEnumsWithDataOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    // An absent field is noticed at the brace that closes the variant's content, so the lack of
    // hours gives column 31 and not the end of the input. A faulty hours is reported where it
    // stands, column 23, although teacher_id is still to come.
    const char* text_outcome;
    // For null content this road says only "expected struct variant", while the text road also
    // names Rule::MaxHours.
    const char* value_outcome;
  } kCases[] = {
      {"fields as an object", R"({"MaxHours":{"teacher_id":"t1","hours":3}})",
       R"({"MaxHours":{"teacher_id":"t1","hours":3}})", kAsText},
      {"fields as an array", R"({"MaxHours":["t1",3]})",
       R"({"MaxHours":{"teacher_id":"t1","hours":3}})",
       "invalid type: sequence, expected struct variant"},
      {"variant without fields", R"({"NoGaps":{}})", R"({"NoGaps":{}})", kAsText},
      {"variant without fields as an empty array", R"({"NoGaps":[]})", R"({"NoGaps":{}})",
       "invalid type: sequence, expected struct variant"},
      {"unknown keys inside a variant", R"({"NoGaps":{"x":[1]}})", R"({"NoGaps":{}})", kAsText},
      {"bare name", R"("NoGaps")",
       "invalid type: unit variant, expected struct variant at line 1 column 8", kAsText},
      {"array too short", R"({"MaxHours":["t1"]})",
       "invalid length 1, expected struct variant Rule::MaxHours with 2 elements at line 1 "
       "column 18",
       "invalid type: sequence, expected struct variant"},
      {"array too short for a single field", R"({"AvoidSlots":[]})",
       "invalid length 0, expected struct variant Rule::AvoidSlots with 1 element at line 1 "
       "column 16",
       "invalid type: sequence, expected struct variant"},
      {"missing field of a variant", R"({"MaxHours":{"teacher_id":"t1"}})",
       "missing field `hours` at line 1 column 31", kAsText},
      {"fields given null", R"({"MaxHours":null})",
       "invalid type: null, expected struct variant Rule::MaxHours at line 1 column 16",
       "invalid type: null, expected struct variant"},
      {"two members", R"({"MaxHours":{"teacher_id":"t1","hours":3},"NoGaps":{}})",
       "expected value at line 1 column 41", "invalid value: map, expected map with a single key"},
      {"faulty field inside a variant", R"({"MaxHours":{"hours":-1,"teacher_id":"t1"}})",
       "invalid value: integer `-1`, expected u32 at line 1 column 23", kAsText},
      {"unknown variant", R"({"Unknown":{}})",
       "unknown variant `Unknown`, expected one of `MaxHours`, `NoGaps`, `AvoidSlots` at line 1 "
       "column 10",
       kAsText},
      {"number", "7", "expected value at line 1 column 1",
       "invalid type: integer `7`, expected string or map"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<Rule>(c.input, c.text_outcome, c.value_outcome);
  }
}

TEST(EnumCodec, WritesVariantsInsideRecords) {
  // The braces fill id, kind and is_hard by position, and the MaxHours value becomes the
  // alternative that kind holds.
  const RuleHolder holder{"r1", MaxHours{"t1", 3}, true};
  EXPECT_EQ(to_compact_json(holder),
            R"({"id":"r1","kind":{"MaxHours":{"teacher_id":"t1","hours":3}},"is_hard":true})");
  EXPECT_EQ(to_pretty_json(holder),
            "{\n"
            "  \"id\": \"r1\",\n"
            "  \"kind\": {\n"
            "    \"MaxHours\": {\n"
            "      \"teacher_id\": \"t1\",\n"
            "      \"hours\": 3\n"
            "    }\n"
            "  },\n"
            "  \"is_hard\": true\n"
            "}");
  // A variant without fields keeps its empty object, which is the form the reading table accepts.
  EXPECT_EQ(to_compact_json(RuleHolder{"r2", NoGaps{}, false}),
            R"({"id":"r2","kind":{"NoGaps":{}},"is_hard":false})");
  EXPECT_EQ(
      to_pretty_json(RuleHolder{"r2", NoGaps{}, false}),
      "{\n  \"id\": \"r2\",\n  \"kind\": {\n    \"NoGaps\": {}\n  },\n  \"is_hard\": false\n}");
  // Covers values that could be written in more than one way: an empty optional becomes null and
  // its key stays, a whole float keeps its .0, and an empty list becomes [].
  EXPECT_EQ(
      to_compact_json(Lesson{"Maths", 4, std::nullopt, 1.0f, Level::Subgroup, {}}),
      R"({"title":"Maths","weekly_hours":4,"room":null,"weight":1.0,"level":"Subgroup","slots":[]})");
}

}  // namespace
}  // namespace vorne::model::testing
