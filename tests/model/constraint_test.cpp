/*
 * Pins down how a Constraint and its ConstraintKind are read from JSON and written back, including
 * the wording and column of each refusal. The two reading tests are tables: a row hands one input
 * to expect_both_roads, with the outcome awaited from reading the text and the one awaited from
 * reading a parsed value. An outcome is either the compact JSON of the record that was read or an
 * error message, so one string column serves both. The last test checks only the writer, in its
 * compact and indented layouts. Rows share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "both_roads.hpp"
#include "model/model.hpp"

namespace vorne::model {
namespace {

using testing::expect_both_roads;
using testing::kAsText;

// Covers the outer record. It may come as an object or as an array in the order id, kind, is_hard,
// and all three are needed in either form. In the row without is_hard the reader learns of the gap
// only at the closing brace, which is the 51st byte and gives column 51.
TEST(ConstraintCodec, ReadsEveryEdgeCaseOnBothRoads) {
  // Expected result of the row given as an array of three: the positions turn into named keys, and
  // the spaces after the commas disappear.
  constexpr const char* kRoomRule =
      R"({"id":"c","kind":{"RoomNotAvailable":{"room_id":"r","slots":[]}},"is_hard":true})";
  // Serves as input and outcome at once in the first row, so it must stay exactly as the writer
  // prints it: no spaces, keys in the order id, kind, is_hard. The row with an extra label key
  // expects the same string, which shows that an unknown key and its nested content leave no
  // trace.
  constexpr const char* kOncePerDay =
      R"({"id":"c","kind":{"TeacherSameClassOncePerDay":{}},"is_hard":false})";
  const struct {
    const char* name;
    const char* input;
    // Errors on this road end in a position and follow the order of the text. A second kind key is
    // refused at its closing quote, column 62, before its content is read.
    const char* text_outcome;
    // Rows give kAsText where the value road should agree with the text road. Where the two differ
    // the outcome is spelled out, without a position. A repeated key is one such case: the parsed
    // value keeps the last entry, so the second kind, an empty object, is refused for not having a
    // single key.
    const char* value_outcome;
  } kCases[] = {
      {"the field-less kind, byte for byte", kOncePerDay, kOncePerDay, kAsText},
      {"an unknown key is dropped",
       R"({"label":{"x":[1]},"id":"c","kind":{"TeacherSameClassOncePerDay":{}},"is_hard":false})",
       kOncePerDay, kAsText},
      {"without is_hard: no default", R"({"id":"c","kind":{"TeacherSameClassOncePerDay":{}}})",
       "missing field `is_hard` at line 1 column 51", kAsText},
      {"without any key: id is named", "{}", "missing field `id` at line 1 column 2", kAsText},
      {"array of three", R"(["c", {"RoomNotAvailable":{"room_id":"r","slots":[]}}, true])",
       kRoomRule, kAsText},
      {"array of two", R"(["c", {"RoomNotAvailable":{"room_id":"r","slots":[]}}])",
       "invalid length 2, expected struct Constraint with 3 elements at line 1 column 54", kAsText},
      {"empty array", "[]",
       "invalid length 0, expected struct Constraint with 3 elements at line 1 column 2", kAsText},
      {"array of four", R"(["c",{"TeacherSameClassOncePerDay":{}},true,1])",
       "trailing characters at line 1 column 45",
       "invalid length 4, expected fewer elements in array"},
      {"is_hard given null",
       R"({"id":"c","kind":{"AllClassesMaxHolesPerDay":{"max":1}},"is_hard":null})",
       "invalid type: null, expected a boolean at line 1 column 70", kAsText},
      {"is_hard given 1", R"({"id":"c","kind":{"AllClassesMaxHolesPerDay":{"max":1}},"is_hard":1})",
       "invalid type: integer `1`, expected a boolean at line 1 column 67", kAsText},
      {"id given a number", R"({"id":5,"kind":{"TeacherSameClassOncePerDay":{}},"is_hard":true})",
       "invalid type: integer `5`, expected a string at line 1 column 7", kAsText},
      {"kind given twice",
       R"({"id":"c","kind":{"AllClassesMaxHolesPerDay":{"max":1}},"kind":{},"is_hard":true})",
       "duplicate field `kind` at line 1 column 62",
       "invalid value: map, expected map with a single key"},
      {"kind given a number", R"({"id":"c","kind":5,"is_hard":true})",
       "expected value at line 1 column 18", "invalid type: integer `5`, expected string or map"},
      {"kind given a bare name", R"({"id":"c","kind":"TeacherSameClassOncePerDay","is_hard":true})",
       "invalid type: unit variant, expected struct variant at line 1 column 45", kAsText},
      {"constraint given a string", R"("c")",
       "invalid type: string \"c\", expected struct Constraint at line 1 column 3", kAsText},
  };
  for (const auto& c : kCases) {
    // Adds the row's name to a failure; without it, a failure in the shared call below would not
    // tell which row caused it.
    SCOPED_TRACE(c.name);
    expect_both_roads<Constraint>(c.input, c.text_outcome, c.value_outcome);
  }
}

// The names in their fixed order, as the unknown-variant text lists them.
constexpr const char* kEveryKind =
    "`TeacherNotAvailable`, `StudentSetNotAvailable`, `RoomNotAvailable`, `SubjectAvoidSlots`, "
    "`MaxActivitiesPerDayTeacher`, `MaxActivitiesPerDayStudentSet`, "
    "`MinGapsBetweenActivitiesTeacher`, `MaxHolesPerDayTeacher`, `MaxHolesPerDayStudentSet`, "
    "`TeacherMaxDaysPerWeek`, `StudentSetMaxDaysPerWeek`, `MinActivitiesPerDayTeacher`, "
    "`MinActivitiesPerDayStudentSet`, `MaxConsecutiveHoursTeacher`, "
    "`MaxConsecutiveHoursStudentSet`, `TeacherAvoidSlots`, `StudentSetAvoidSlots`, "
    "`ActivitiesNotSameDay`, `TeacherSubjectAvoidSlots`, `TeacherStudentSetAvoidSlots`, "
    "`SubjectTeachersDayOff`, `DayEndsAfterPeriod`, `AllClassesAvoidSlots`, "
    "`TeacherStartsAtPeriod`, `SubjectOnlyBeforePeriod`, `AllTeachersMinDaysOff`, "
    "`AllTeachersMinHoursPerDay`, `AllTeachersMaxHolesPerDay`, `AllClassesMaxHolesPerDay`, "
    "`TeacherConsecutiveDays`, `TeacherSameClassOncePerDay`, `OneHourBlocksFromPeriod`";

// Builds the message expected for a name that is not a known kind, so that the long list is
// written only once. The position has to bring its own leading space, because it is appended
// straight after the last name.
std::string unknown_kind(std::string_view name, std::string_view position) {
  // Both views are copied into strings because + between a string and a string_view is not defined
  // before C++26.
  return "unknown variant `" + std::string(name) + "`, expected one of " + kEveryKind +
         std::string(position);
}

// Covers the kind alone: an object with one member, whose key names the kind and whose content
// holds the fields. The text road takes that content as an object or as an array in field order;
// the value road takes an object only. Indices are checked for type and width but not against a
// time grid, so a last_period of 99 is kept.
TEST(ConstraintKindCodec, ReadsEveryEdgeCaseOnBothRoads) {
  // Three rows end in this string: fields in order, fields swapped, and fields as an array. The
  // order of the output therefore comes from the record and not from the input.
  constexpr const char* kTeacherFree = R"({"TeacherNotAvailable":{"teacher_id":"t1","slots":[]}})";
  constexpr const char* kOncePerDay = R"({"TeacherSameClassOncePerDay":{}})";
  // Refusal of array content on the value road. It does not name the kind, whereas the text road
  // adds a name such as ConstraintKind::TeacherSubjectAvoidSlots when an array is too short.
  constexpr const char* kSequence = "invalid type: sequence, expected struct variant";
  // Names are matched with their case, so a small first letter makes the name unknown. Column 22
  // is the closing quote: a brace, the opening quote, 19 letters, then the quote itself.
  const std::string kUnknownLowerCase = unknown_kind("teacherNotAvailable", " at line 1 column 22");
  // Column 6 is the quote that closes Foo. The 5 comes after it, so this position shows that the
  // name is judged before the content is read.
  const std::string kUnknownFoo = unknown_kind("Foo", " at line 1 column 6");
  // Counts are limited to 32 bits: 4294967295 is read, 4294967296 is refused. Indices reach
  // 18446744073709551615, which needs a 64-bit size type; one more no longer fits an integer, is
  // taken as a floating point number and is refused for its type. The same happens to -0, which is
  // read as -0.0.
  const struct {
    const char* name;
    const char* input;
    // Held as a std::string because two rows take their outcome from unknown_kind; each row then
    // owns its copy.
    std::string text_outcome;
    // The roads can differ in which fault they report. With teacher_id 5 and slots 7, the text
    // road stops at teacher_id, which comes first in the input, while the value road stops at
    // slots, which comes first in key order. With teacher_id given as a and then b, the text road
    // refuses the second key and the value road keeps b.
    const char* value_outcome;
  } kCases[] = {
      // The tag.
      {"object content", R"({"TeacherNotAvailable": {"teacher_id": "t1", "slots": []}})",
       kTeacherFree, kAsText},
      {"object content in another order",
       R"({"TeacherNotAvailable": {"slots": [], "teacher_id": "t1"}})", kTeacherFree, kAsText},
      {"array content: text only", R"({"TeacherNotAvailable": ["t1", []]})", kTeacherFree,
       kSequence},
      {"array content with slots of both forms",
       R"({"TeacherNotAvailable": ["t", [[0, 1], {"day": 2, "period": 3}]]})",
       R"({"TeacherNotAvailable":{"teacher_id":"t","slots":[{"day":0,"period":1},)"
       R"({"day":2,"period":3}]}})",
       kSequence},
      {"bare name", R"("TeacherNotAvailable")",
       "invalid type: unit variant, expected struct variant at line 1 column 21", kAsText},
      {"bare name of the field-less kind", R"("TeacherSameClassOncePerDay")",
       "invalid type: unit variant, expected struct variant at line 1 column 28", kAsText},
      {"name in another case", R"({"teacherNotAvailable": {}})", kUnknownLowerCase, kAsText},
      {"unknown name: the content is never looked at", R"({"Foo": 5})", kUnknownFoo, kAsText},
      {"empty tag object", "{}", "expected value at line 1 column 2",
       "invalid value: map, expected map with a single key"},
      {"two kinds: refused at the byte before the comma",
       R"({"TeacherSameClassOncePerDay":{},"RoomNotAvailable":{}})",
       "expected value at line 1 column 32", "invalid value: map, expected map with a single key"},
      {"kind given a number", "5", "expected value at line 1 column 1",
       "invalid type: integer `5`, expected string or map"},
      {"kind given null", "null", "expected value at line 1 column 1",
       "invalid type: null, expected string or map"},
      {"kind given an array", "[]", "expected value at line 1 column 1",
       "invalid type: sequence, expected string or map"},
      // The field-less kind.
      {"field-less kind with an empty object", R"({"TeacherSameClassOncePerDay": {}})", kOncePerDay,
       kAsText},
      {"field-less kind skips every key", R"({"TeacherSameClassOncePerDay": {"note": 1}})",
       kOncePerDay, kAsText},
      {"field-less kind with an empty array: text only", R"({"TeacherSameClassOncePerDay": []})",
       kOncePerDay, kSequence},
      {"field-less kind with an element", R"({"TeacherSameClassOncePerDay": [1]})",
       "trailing characters at line 1 column 33", kSequence},
      {"field-less kind with null", R"({"TeacherSameClassOncePerDay": null})",
       "invalid type: null, expected struct variant ConstraintKind::TeacherSameClassOncePerDay "
       "at line 1 column 35",
       "invalid type: null, expected struct variant"},
      // The fields.
      {"array missing its last field", R"({"TeacherSubjectAvoidSlots": ["t1", "s1"]})",
       "invalid length 2, expected struct variant ConstraintKind::TeacherSubjectAvoidSlots with 3 "
       "elements at line 1 column 41",
       kSequence},
      {"empty array of a one-field kind", R"({"AllClassesAvoidSlots": []})",
       "invalid length 0, expected struct variant ConstraintKind::AllClassesAvoidSlots with 1 "
       "element at line 1 column 27",
       kSequence},
      {"array with one element too many", R"({"TeacherNotAvailable": ["t1", [], 7]})",
       "trailing characters at line 1 column 36", kSequence},
      {"first field missing", R"({"TeacherSubjectAvoidSlots": {"slots": []}})",
       "missing field `teacher_id` at line 1 column 42", kAsText},
      {"empty content of a two-index kind", R"({"DayEndsAfterPeriod": {}})",
       "missing field `day` at line 1 column 25", kAsText},
      {"second field missing", R"({"ActivitiesNotSameDay": {"activity_id_a": "a"}})",
       "missing field `activity_id_b` at line 1 column 47", kAsText},
      {"a key differing only in case is skipped",
       R"({"MaxHolesPerDayTeacher":{"teacher_id":"t","Max":2}})",
       "missing field `max` at line 1 column 51", kAsText},
      {"field given twice",
       R"({"TeacherNotAvailable": {"teacher_id": "a", "teacher_id": "b", )"
       R"("slots": []}})",
       "duplicate field `teacher_id` at line 1 column 56",
       R"({"TeacherNotAvailable":{"teacher_id":"b","slots":[]}})"},
      {"id field given twice with the record otherwise whole",
       R"({"RoomNotAvailable": {"room_id": "r", "room_id": "s", "slots": []}})",
       "duplicate field `room_id` at line 1 column 47",
       R"({"RoomNotAvailable":{"room_id":"s","slots":[]}})"},
      {"two faulty fields: document order against key order",
       R"({"TeacherNotAvailable": {"teacher_id": 5, "slots": 7}})",
       "invalid type: integer `5`, expected a string at line 1 column 40",
       "invalid type: integer `7`, expected a sequence"},
      {"largest count",
       R"({"MaxActivitiesPerDayTeacher": {"teacher_id": "t1", "max": 4294967295}})",
       R"({"MaxActivitiesPerDayTeacher":{"teacher_id":"t1","max":4294967295}})", kAsText},
      {"count beyond 32 bits",
       R"({"MaxActivitiesPerDayTeacher": {"teacher_id": "t1", "max": 4294967296}})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 69", kAsText},
      {"negative count", R"({"MaxActivitiesPerDayTeacher": {"teacher_id": "t1", "max": -1}})",
       "invalid value: integer `-1`, expected u32 at line 1 column 61", kAsText},
      {"whole count written as a float",
       R"({"MaxActivitiesPerDayTeacher": {"teacher_id": "t1", "max": 6.0}})",
       "invalid type: floating point `6.0`, expected u32 at line 1 column 62", kAsText},
      {"count given a string",
       R"({"MaxActivitiesPerDayTeacher": {"teacher_id": "t1", "max": "6"}})",
       "invalid type: string \"6\", expected u32 at line 1 column 62", kAsText},
      {"count given -0", R"({"AllTeachersMinDaysOff":{"min_days_off":-0}})",
       "invalid type: floating point `-0.0`, expected u32 at line 1 column 43", kAsText},
      {"indices beyond the grid", R"({"DayEndsAfterPeriod": {"day": 0, "last_period": 99}})",
       R"({"DayEndsAfterPeriod":{"day":0,"last_period":99}})", kAsText},
      {"negative day", R"({"DayEndsAfterPeriod": {"day": -1, "last_period": 3}})",
       "invalid value: integer `-1`, expected usize at line 1 column 33", kAsText},
      {"day written as a float", R"({"SubjectTeachersDayOff": {"subject_ids": [], "day": 1.0}})",
       "invalid type: floating point `1.0`, expected usize at line 1 column 56", kAsText},
      {"empty subject list", R"({"SubjectTeachersDayOff": {"subject_ids": [], "day": 4}})",
       R"({"SubjectTeachersDayOff":{"subject_ids":[],"day":4}})", kAsText},
      {"largest period", R"({"OneHourBlocksFromPeriod":{"period":18446744073709551615}})",
       R"({"OneHourBlocksFromPeriod":{"period":18446744073709551615}})", kAsText},
      {"period beyond 64 bits", R"({"OneHourBlocksFromPeriod":{"period":18446744073709551616}})",
       "invalid type: floating point `1.8446744073709552e+19`, expected usize at line 1 column 57",
       kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<ConstraintKind>(c.input, c.text_outcome, c.value_outcome);
  }
}

// The reading tables hold compact output only, so the indented layout of a constraint is checked
// here.
TEST(ConstraintCodec, WritesEveryKeyInBothLayouts) {
  // Designated initialisers must follow the order of declaration, so reordering the members of
  // Constraint stops this from compiling.
  const Constraint rule{.id = "c-1",
                        .kind = MaxActivitiesPerDayTeacher{.teacher_id = "t-1", .max = 6},
                        .is_hard = true};
  // The alternative held in kind is written as an object with a single key, the kind's name,
  // around that kind's own fields.
  EXPECT_EQ(to_compact_json(rule),
            R"({"id":"c-1","kind":{"MaxActivitiesPerDayTeacher":{"teacher_id":"t-1","max":6}},)"
            R"("is_hard":true})");
  // A kind without fields is still written with an empty object as content. A bare name could not
  // be read back, as the table above refuses it.
  const Constraint once{.id = "c", .kind = TeacherSameClassOncePerDay{}, .is_hard = false};
  // Each level is indented by two spaces, the empty object stays on one line, and no newline
  // follows the last brace.
  EXPECT_EQ(to_pretty_json(once),
            "{\n"
            "  \"id\": \"c\",\n"
            "  \"kind\": {\n"
            "    \"TeacherSameClassOncePerDay\": {}\n"
            "  },\n"
            "  \"is_hard\": false\n"
            "}");
}

}  // namespace
}  // namespace vorne::model
