/*
 * Pins down how a declared record is read from JSON, from text and from an already parsed value,
 * and which exact error each way reports. The tables feed the object form, the array form and a
 * record with a free JSON member to a shared check. A successful outcome is the record written
 * back as compact JSON, and a failed one is the error text. Each row gives the outcome for the
 * text, then either a separate one for the parsed value or kAsText when the two agree. Lesson, Gap
 * and Template are small records that between them cover required, optional, defaulted, nested and
 * free fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "both_roads.hpp"
#include "test_records.hpp"

namespace vorne::model::testing {
namespace {

// What a Lesson becomes when only title and weekly_hours are given: the four other fields show
// their defaults. Many rows share it as their outcome.
constexpr const char* kMinimalLesson =
    R"({"title":"Maths","weekly_hours":4,"room":null,"weight":1.0,"level":"Class","slots":[]})";

// The innermost array is empty, so 3 levels give `[[[]]]`. The count must not be negative, as the
// cast would turn it into a huge length.
std::string nested_arrays(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') +
         std::string(static_cast<std::size_t>(levels), ']');
}

// Keys may come in any order and unknown ones are skipped, yet their values must still be valid
// JSON and count towards the nesting limit. That limit is 127 levels with the record included. In
// the last row the text before the arrays is 38 bytes, so the 127th bracket, which is level 128,
// is refused at column 38 + 127 = 165.
TEST(RecordCodec, ReadsTheObjectFormOnBothRoads) {
  const struct {
    const char* name;
    // A string and not a pointer, because the nesting rows build their input at run time.
    std::string input;
    // Columns count from 1. A missing field is only known at the closing brace, so
    // `{"room":"S1"}`, 13 bytes long, is reported at column 13. A repeated key is reported at its
    // closing quote, before its value is read: column 24 for the second `title`.
    const char* text_outcome;
    // Differs from the text outcome where parsing has already changed what can be seen. A parsed
    // object holds each key once, so a repeated known key is no longer an error there. Null for an
    // enum is named by its kind, where the text reader only says that a value was expected. With
    // `weight` and `room` both faulty, the text stops at `weight`, which comes first, and the
    // parsed value at `room`. That row lacks `title` as well, yet neither way mentions it: absent
    // fields are reported only once the given ones have been read.
    const char* value_outcome;
  } kCases[] = {
      {"every key in declaration order",
       R"({"title":"Maths","weekly_hours":4,"room":"S12","weight":1.5,"level":"Group","slots":[[0,1]]})",
       R"({"title":"Maths","weekly_hours":4,"room":"S12","weight":1.5,"level":"Group","slots":[{"day":0,"period":1}]})",
       kAsText},
      {"keys in reverse order",
       R"({"slots":[],"level":"Group","weight":1.5,"room":"S12","weekly_hours":4,"title":"Maths"})",
       R"({"title":"Maths","weekly_hours":4,"room":"S12","weight":1.5,"level":"Group","slots":[]})",
       kAsText},
      {"absent optional and defaulted keys", R"({"title":"Maths","weekly_hours":4})",
       kMinimalLesson, kAsText},
      {"unknown keys with nested values",
       R"({"x": [1, {"y": 2}], "title":"Maths", "z": null, "weekly_hours":4})", kMinimalLesson,
       kAsText},
      {"unknown key given twice", R"({"x":1,"title":"Maths","x":{},"weekly_hours":4})",
       kMinimalLesson, kAsText},
      {"unknown key holding malformed JSON", R"({"title":"Maths","x":[1,}})",
       "expected value at line 1 column 25", kAsText},
      {"escapes resolved before the key is matched", R"({"t\u0069tle":"Maths","weekly_hours":4})",
       kMinimalLesson, kAsText},
      {"keys compared case by case", R"({"Title":"M","weekly_hours":1})",
       "missing field `title` at line 1 column 30", kAsText},
      {"known key twice with equal values", R"({"title":"Maths","title":"Maths","weekly_hours":4})",
       "duplicate field `title` at line 1 column 24", kMinimalLesson},
      {"optional key twice", R"({"room":null,"room":null,"title":"Maths","weekly_hours":4})",
       "duplicate field `room` at line 1 column 19", kMinimalLesson},
      {"empty object", "{}", "missing field `title` at line 1 column 2", kAsText},
      {"two required keys absent: the first declared is named", R"({"room":"S1"})",
       "missing field `title` at line 1 column 13", kAsText},
      {"missing key reported at the closing brace", "{\n  \"title\": \"M\"\n}",
       "missing field `weekly_hours` at line 3 column 1", kAsText},
      {"optional key given null", R"({"title":"Maths","weekly_hours":4,"room":null})",
       kMinimalLesson, kAsText},
      {"defaulted float given null", R"({"title":"M","weekly_hours":1,"weight":null})",
       "invalid type: null, expected f32 at line 1 column 43", kAsText},
      {"defaulted list given null", R"({"title":"M","weekly_hours":1,"slots":null})",
       "invalid type: null, expected a sequence at line 1 column 42", kAsText},
      {"defaulted enum given null", R"({"title":"M","weekly_hours":1,"level":null})",
       "expected value at line 1 column 39", "invalid type: null, expected string or map"},
      {"failure inside a nested record keeps its position",
       R"({"title":"M","weekly_hours":1,"slots":[{"day":0}]})",
       "missing field `period` at line 1 column 48", kAsText},
      {"text road fails at the first faulty member, value road at the first faulty key",
       R"({"weight":"heavy","room":5,"weekly_hours":2})",
       "invalid type: string \"heavy\", expected f32 at line 1 column 17",
       "invalid type: integer `5`, expected a string"},
      {"comma before the closing brace", R"({"title":"M","weekly_hours":1,})",
       "trailing comma at line 1 column 31", kAsText},
      {"key that is not a string", R"({"title":"M",weekly_hours:1})",
       "key must be a string at line 1 column 14", kAsText},
      {"no colon after a known key", R"({"title" "M"})", "expected `:` at line 1 column 10",
       kAsText},
      {"text ends inside the record", R"({"title":"M")",
       "EOF while parsing an object at line 1 column 12", kAsText},
      {"record given a string", R"("Maths")",
       "invalid type: string \"Maths\", expected struct Lesson at line 1 column 7", kAsText},
      {"record given null", "null", "invalid type: null, expected struct Lesson at line 1 column 4",
       kAsText},
      {"record given a number", "12",
       "invalid type: integer `12`, expected struct Lesson at line 1 column 2", kAsText},
      {"record given a malformed literal", "nul", "EOF while parsing a value at line 1 column 3",
       kAsText},
      {"126 levels under an unknown key: 127 with the record",
       R"({"title":"Maths","weekly_hours":4,"x":)" + nested_arrays(126) + "}", kMinimalLesson,
       kAsText},
      {"127 levels under an unknown key: 128 with the record",
       R"({"title":"Maths","weekly_hours":4,"x":)" + nested_arrays(127) + "}",
       "recursion limit exceeded at line 1 column 165", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<Lesson>(c.input, c.text_outcome, c.value_outcome);
  }
}

// Elements fill the fields in declaration order, and only defaulted fields at the end may be left
// out. The optional room has no default here, so `["Maths",4]` is too short although an object may
// omit that key. The length in the message is the position of the field that could not be filled.
// For Gap, `["x"]` fills field 0, field 1 takes its default and field 2 is missing, hence length 2
// for an array of one element.
TEST(RecordCodec, ReadsTheArrayFormOnBothRoads) {
  const struct {
    const char* name;
    // Points to the check for one record type, so that Lesson and Gap rows can share a table. The
    // three parameters must match the check's own signature exactly.
    void (*check)(std::string_view, std::string_view, const char*);
    const char* input;
    // An extra element is met in the text only after the last field, so the 7 in the seven-element
    // row is reported at its own column, 32.
    const char* text_outcome;
    // A parsed array knows its size beforehand, so a surplus is reported with the full length
    // instead of a position.
    const char* value_outcome;
  } kCases[] = {
      {"every field", &expect_both_roads<Lesson>, R"(["Maths",4,"S12",1.5,"Group",[]])",
       R"({"title":"Maths","weekly_hours":4,"room":"S12","weight":1.5,"level":"Group","slots":[]})",
       kAsText},
      {"up to the last field without default", &expect_both_roads<Lesson>, R"(["Maths",4,null])",
       kMinimalLesson, kAsText},
      {"optional field without default needs its element", &expect_both_roads<Lesson>,
       R"(["Maths",4])",
       "invalid length 2, expected struct Lesson with 6 elements at line 1 column 11", kAsText},
      {"one element more than fields", &expect_both_roads<Lesson>,
       R"(["Maths",4,null,1.0,"Class",[],7])", "trailing characters at line 1 column 32",
       "invalid length 7, expected fewer elements in array"},
      {"comma before the bracket", &expect_both_roads<Lesson>, R"(["Maths",4,null,])",
       "trailing comma at line 1 column 17", kAsText},
      {"comma before the bracket after the last field", &expect_both_roads<Lesson>,
       R"(["Maths",4,null,1.0,"Class",[],])", "trailing comma at line 1 column 32", kAsText},
      {"no comma between elements", &expect_both_roads<Lesson>, R"(["Maths" 4])",
       "expected `,` or `]` at line 1 column 10", kAsText},
      {"text ends inside the array", &expect_both_roads<Lesson>, R"(["Maths",4)",
       "EOF while parsing a list at line 1 column 10", kAsText},
      {"element of the wrong kind", &expect_both_roads<Lesson>, R"(["Maths","4",null])",
       "invalid type: string \"4\", expected u32 at line 1 column 12", kAsText},
      {"defaulted field before a missing required one", &expect_both_roads<Gap>, R"(["x"])",
       "invalid length 2, expected struct Gap with 3 elements at line 1 column 5", kAsText},
      {"empty array names the first field", &expect_both_roads<Gap>, "[]",
       "invalid length 0, expected struct Gap with 3 elements at line 1 column 2", kAsText},
      {"all three fields", &expect_both_roads<Gap>, R"(["x",true,"y"])",
       R"({"first":"x","middle":true,"last":"y"})", kAsText},
      {"defaulted field absent from the object", &expect_both_roads<Gap>,
       R"({"first":"x","last":"y"})", R"({"first":"x","middle":false,"last":"y"})", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    c.check(c.input, c.text_outcome, c.value_outcome);
  }
}

// A free member takes any JSON and is written back with its keys sorted, so the order of the input
// is lost. Number kinds survive: 1 stays an integer and 3.0 keeps its fraction. A key repeated
// inside it is no error, unlike a repeated key of the record, and the last value wins both ways.
TEST(RecordCodec, KeepsFreeValuesAsRead) {
  const struct {
    const char* name;
    std::string input;
    // The deep rows build the expected text too. Of the 128 levels in the last one the record is
    // the first, and 22 bytes come before the arrays, so the error falls at column 22 + 127 = 149.
    std::string text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"members written in ascending key order, numbers keep their kind",
       R"({"name":"Examen","content":{"b":[1,-2,3.0,1e300],"a":null}})",
       R"({"name":"Examen","content":{"a":null,"b":[1,-2,3.0,1e+300]}})", kAsText},
      {"a repeated key keeps its last value", R"({"name":"E","content":{"a":1,"a":2}})",
       R"({"name":"E","content":{"a":2}})", kAsText},
      {"126 levels inside the free value", R"({"name":"E","content":)" + nested_arrays(126) + "}",
       R"({"name":"E","content":)" + nested_arrays(126) + "}", kAsText},
      {"127 levels inside the free value", R"({"name":"E","content":)" + nested_arrays(127) + "}",
       "recursion limit exceeded at line 1 column 149", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<Template>(c.input, c.text_outcome, c.value_outcome);
  }
}

}  // namespace
}  // namespace vorne::model::testing
