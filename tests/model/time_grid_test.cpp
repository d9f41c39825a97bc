/*
 * Pins down, word for word, how time grids, periods and slots are read from JSON and written back.
 * Reading is driven by one table whose rows state the outcome for JSON text and for an already
 * parsed value. Separate tests then cover the compact and indented layouts, and the named readers
 * called directly with an object, an array or a text reader. The tests share no state and can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "both_roads.hpp"
#include "model/model.hpp"

namespace vorne::model {
namespace {

using testing::expect_both_roads;
using testing::kAsText;
using SlotList = std::vector<TimeSlot>;
using SlotOption = std::optional<TimeSlot>;

// The two roads differ in two situations. A repeated key is an error in text, but a parsed value
// yields the later one: {"label":"a","label":"b"} gives label "b". An array with too many elements
// fails on both, with different messages: for ["a",false,1] text stops at the third element,
// column 12, while the value road can report the full length, 3.
TEST(TimeGridCodec, ReadsEveryEdgeCaseOnBothRoads) {
  // The number rows separate range from kind. For a day, -1 is an integer out of range and so an
  // invalid value, while 1.0 is an invalid type although it is whole. The largest day accepted is
  // 18446744073709551615, the top of an unsigned 64-bit integer. Day 40 is accepted too: reading a
  // slot does not compare it with any grid.
  const struct {
    const char* name;
    // Each instantiation of expect_both_roads is a different function with the same signature, so
    // rows for Period, TimeGrid, TimeSlot, lists and options fit in one table.
    void (*check)(std::string_view, std::string_view, const char*);
    // Positions in the messages count columns of this string from 1. In {"label":5} the brace is
    // column 1, the key fills 2 to 8, the colon is 9, and the offending 5 is column 10.
    const char* input;
    // Either an error message or the compact JSON of what was read. Success is therefore
    // normalized: ["8h-9h"] comes back as an object with is_break written out as false. A missing
    // key is reported at the closing brace, since it could still arrive until then: column 17 for
    // {"is_break":true}. A repeated key is reported at the end of its second name, before its
    // value is read: column 20 for {"label":"a","label":"b"}.
    const char* text_outcome;
    // Written out where the roads disagree, and kAsText elsewhere. The errors written out here
    // carry no line or column.
    const char* value_outcome;
  } kCases[] = {
      // Period
      {"period without is_break is no break", &expect_both_roads<Period>, R"({"label":"8h-9h"})",
       R"({"label":"8h-9h","is_break":false})", kAsText},
      {"period as a one-element array", &expect_both_roads<Period>, R"(["8h-9h"])",
       R"({"label":"8h-9h","is_break":false})", kAsText},
      {"period as a full array", &expect_both_roads<Period>, R"(["Récré",true])",
       R"({"label":"Récré","is_break":true})", kAsText},
      {"period as an empty array", &expect_both_roads<Period>, "[]",
       "invalid length 0, expected struct Period with 2 elements at line 1 column 2", kAsText},
      {"period without label", &expect_both_roads<Period>, R"({"is_break":true})",
       "missing field `label` at line 1 column 17", kAsText},
      {"is_break given null", &expect_both_roads<Period>, R"({"label":"8h-9h","is_break":null})",
       "invalid type: null, expected a boolean at line 1 column 32", kAsText},
      {"is_break given a number", &expect_both_roads<Period>, R"({"label":"8h-9h","is_break":0})",
       "invalid type: integer `0`, expected a boolean at line 1 column 29", kAsText},
      {"label given a number", &expect_both_roads<Period>, R"({"label":5})",
       "invalid type: integer `5`, expected a string at line 1 column 10", kAsText},
      {"label given twice", &expect_both_roads<Period>, R"({"label":"a","label":"b"})",
       "duplicate field `label` at line 1 column 20", R"({"label":"b","is_break":false})"},
      {"is_break given twice", &expect_both_roads<Period>,
       R"({"label":"a","is_break":false,"is_break":false})",
       "duplicate field `is_break` at line 1 column 40", R"({"label":"a","is_break":false})"},
      {"period array too long", &expect_both_roads<Period>, R"(["a",false,1])",
       "trailing characters at line 1 column 12",
       "invalid length 3, expected fewer elements in array"},
      {"period given a string", &expect_both_roads<Period>, R"("8h-9h")",
       "invalid type: string \"8h-9h\", expected struct Period at line 1 column 7", kAsText},
      // TimeGrid
      {"grid array with days only", &expect_both_roads<TimeGrid>, R"([["Lundi","Mardi"]])",
       "invalid length 1, expected struct TimeGrid with 2 elements at line 1 column 19", kAsText},
      {"grid as an empty array", &expect_both_roads<TimeGrid>, "[]",
       "invalid length 0, expected struct TimeGrid with 2 elements at line 1 column 2", kAsText},
      {"days given a string", &expect_both_roads<TimeGrid>, R"({"days":"Lundi","periods":[]})",
       "invalid type: string \"Lundi\", expected a sequence at line 1 column 15", kAsText},
      {"empty days and periods", &expect_both_roads<TimeGrid>, R"({"days":[],"periods":[]})",
       R"({"days":[],"periods":[]})", kAsText},
      {"grid without both keys names days", &expect_both_roads<TimeGrid>, "{}",
       "missing field `days` at line 1 column 2", kAsText},
      {"grid without periods", &expect_both_roads<TimeGrid>, R"({"days":[]})",
       "missing field `periods` at line 1 column 11", kAsText},
      {"periods given twice", &expect_both_roads<TimeGrid>,
       R"({"periods":[],"days":["Lundi"],"periods":[]})",
       "duplicate field `periods` at line 1 column 40", R"({"days":["Lundi"],"periods":[]})"},
      {"periods of both forms", &expect_both_roads<TimeGrid>,
       R"({"days":[],"periods":[{"label":"8h-9h"},["Récré",true]]})",
       R"({"days":[],"periods":[{"label":"8h-9h","is_break":false},{"label":"Récré","is_break":true}]})",
       kAsText},
      {"period element of another kind", &expect_both_roads<TimeGrid>,
       R"({"days":[],"periods":[5]})",
       "invalid type: integer `5`, expected struct Period at line 1 column 23", kAsText},
      {"periods given null", &expect_both_roads<TimeGrid>, R"({"days":[],"periods":null})",
       "invalid type: null, expected a sequence at line 1 column 25", kAsText},
      {"day name given a number", &expect_both_roads<TimeGrid>, R"({"days":[1],"periods":[]})",
       "invalid type: integer `1`, expected a string at line 1 column 10", kAsText},
      {"grid given a number", &expect_both_roads<TimeGrid>, "5",
       "invalid type: integer `5`, expected struct TimeGrid at line 1 column 1", kAsText},
      {"grid array too long", &expect_both_roads<TimeGrid>, "[[],[],[]]",
       "trailing characters at line 1 column 8",
       "invalid length 3, expected fewer elements in array"},
      // TimeSlot
      {"slot array with one index", &expect_both_roads<TimeSlot>, "[3]",
       "invalid length 1, expected struct TimeSlot with 2 elements at line 1 column 3", kAsText},
      {"slot as an empty array", &expect_both_roads<TimeSlot>, "[]",
       "invalid length 0, expected struct TimeSlot with 2 elements at line 1 column 2", kAsText},
      {"slot as an array", &expect_both_roads<TimeSlot>, "[0, 3]", R"({"day":0,"period":3})",
       kAsText},
      {"slot keys in reverse order", &expect_both_roads<TimeSlot>, R"({"period":3,"day":0})",
       R"({"day":0,"period":3})", kAsText},
      {"day beyond a six-day grid", &expect_both_roads<TimeSlot>, R"({"day":40,"period":2})",
       R"({"day":40,"period":2})", kAsText},
      {"largest day", &expect_both_roads<TimeSlot>, R"({"day":18446744073709551615,"period":0})",
       R"({"day":18446744073709551615,"period":0})", kAsText},
      {"negative day", &expect_both_roads<TimeSlot>, R"({"day":-1,"period":0})",
       "invalid value: integer `-1`, expected usize at line 1 column 9", kAsText},
      {"day with a fraction", &expect_both_roads<TimeSlot>, R"({"day":1.5,"period":0})",
       "invalid type: floating point `1.5`, expected usize at line 1 column 10", kAsText},
      {"whole day written as a float", &expect_both_roads<TimeSlot>, R"({"day":1.0,"period":0})",
       "invalid type: floating point `1.0`, expected usize at line 1 column 10", kAsText},
      {"day given a string", &expect_both_roads<TimeSlot>, R"({"day":"1","period":0})",
       "invalid type: string \"1\", expected usize at line 1 column 10", kAsText},
      {"slot with an extra key", &expect_both_roads<TimeSlot>,
       R"({"day":0,"period":1,"duration":2})", R"({"day":0,"period":1})", kAsText},
      {"slot without day", &expect_both_roads<TimeSlot>, R"({"period":1})",
       "missing field `day` at line 1 column 12", kAsText},
      {"slot without period", &expect_both_roads<TimeSlot>, R"({"day":1})",
       "missing field `period` at line 1 column 9", kAsText},
      {"empty slot object", &expect_both_roads<TimeSlot>, "{}",
       "missing field `day` at line 1 column 2", kAsText},
      {"day given twice", &expect_both_roads<TimeSlot>, R"({"day":0,"day":0,"period":1})",
       "duplicate field `day` at line 1 column 14", R"({"day":0,"period":1})"},
      {"slot array too long", &expect_both_roads<TimeSlot>, "[0,1,2]",
       "trailing characters at line 1 column 6",
       "invalid length 3, expected fewer elements in array"},
      {"slot array with a trailing comma", &expect_both_roads<TimeSlot>, "[0,1,]",
       "trailing comma at line 1 column 6", kAsText},
      // Lists and optional slots
      {"slot list of arrays", &expect_both_roads<SlotList>, "[[0, 1]]", R"([{"day":0,"period":1}])",
       kAsText},
      {"slot list of objects", &expect_both_roads<SlotList>, R"([{"day": 0, "period": 1}])",
       R"([{"day":0,"period":1}])", kAsText},
      {"empty slot list", &expect_both_roads<SlotList>, "[]", "[]", kAsText},
      {"slot list given null", &expect_both_roads<SlotList>, "null",
       "invalid type: null, expected a sequence at line 1 column 4", kAsText},
      {"slot list element of another kind", &expect_both_roads<SlotList>, "[5]",
       "invalid type: integer `5`, expected struct TimeSlot at line 1 column 2", kAsText},
      {"slot list element too long", &expect_both_roads<SlotList>, "[[0, 1, 2]]",
       "trailing characters at line 1 column 9",
       "invalid length 3, expected fewer elements in array"},
      {"optional slot given null", &expect_both_roads<SlotOption>, " null ", "null", kAsText},
      {"optional slot given a slot", &expect_both_roads<SlotOption>, "[0,1]",
       R"({"day":0,"period":1})", kAsText},
      {"optional slot given nul", &expect_both_roads<SlotOption>, "nul",
       "EOF while parsing a value at line 1 column 3", kAsText},
      {"optional slot given null misspelt", &expect_both_roads<SlotOption>, "nulx",
       "expected ident at line 1 column 4", kAsText},
  };
  for (const auto& c : kCases) {
    // All rows are checked from the same line below, so a failure could not be tied to its row
    // without this name. The trace ends with each iteration.
    SCOPED_TRACE(c.name);
    // A failed assertion in the called function can return from that function but not from this
    // loop, so the later rows still run.
    c.check(c.input, c.text_outcome, c.value_outcome);
  }
}

// Key order is part of the expected text: days before periods, label before is_break. A defaulted
// field is written even when it holds its default, as is_break does here.
TEST(TimeGridCodec, WritesEveryKeyInDeclarationOrderInBothLayouts) {
  const TimeGrid grid{{"Lundi", "Mardi"}, {{"8h-9h", false}}};
  EXPECT_EQ(to_compact_json(grid),
            R"({"days":["Lundi","Mardi"],"periods":[{"label":"8h-9h","is_break":false}]})");
  // Each level adds two spaces, so the keys of a period, three levels deep, have six. A space
  // follows each colon, and no newline follows the last brace.
  EXPECT_EQ(to_pretty_json(grid),
            "{\n"
            "  \"days\": [\n"
            "    \"Lundi\",\n"
            "    \"Mardi\"\n"
            "  ],\n"
            "  \"periods\": [\n"
            "    {\n"
            "      \"label\": \"8h-9h\",\n"
            "      \"is_break\": false\n"
            "    }\n"
            "  ]\n"
            "}");
  // The braces fill the members by position, so 0 is the day and 3 the period.
  EXPECT_EQ(to_pretty_json(TimeSlot{0, 3}), "{\n  \"day\": 0,\n  \"period\": 3\n}");
}

TEST(TimeGridCodec, NamedReadersTakeTheirShapeOfValue) {
  // The keys stand in the opposite order to the members, so a reader going by position would give
  // {1, 2} instead of the {2, 1} expected below.
  Result<json::Value> slot = json::parse_value(R"({"period": 1, "day": 2})");
  ASSERT_TRUE(slot.ok());
  // as_object is dereferenced without a check because the literal above is an object. This call is
  // asserted first, so that the next line can take value() from an equal call.
  ASSERT_TRUE(read_time_slot_from_object(*slot.value().as_object()).ok());
  // The parentheses around the slot keep the macro from splitting its arguments at the comma
  // inside the braces.
  EXPECT_EQ(read_time_slot_from_object(*slot.value().as_object()).value(), (TimeSlot{2, 1}));

  // Mixes both forms of a period in one list; the array form leaves out is_break, which must come
  // back as false.
  Result<json::Value> periods =
      json::parse_value(R"([["8h-9h"], {"label": "Récré", "is_break": true}])");
  ASSERT_TRUE(periods.ok());
  // Takes the JSON array itself rather than a json::Value, hence the as_array and the dereference.
  Result<std::vector<Period>> list = read_period_list_from_value(*periods.value().as_array());
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list.value(), (std::vector<Period>{{"8h-9h", false}, {"Récré", true}}));

  // The spaces on both sides show that whitespace around null does not hide it.
  json::TextReader reader(R"( null )");
  Result<std::optional<TimeSlot>> none = read_time_slot_option(reader);
  // Two layers are checked: the read succeeds, and the optional it gives is empty. A null is thus
  // an answer here, not an error.
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none.value().has_value());
}

}  // namespace
}  // namespace vorne::model
