/*
 * Exercises the JSON codecs of teachers and subjects. Each has a table of inputs that
 * expect_both_roads reads on the text road and the value road, comparing the rewritten record or
 * the error message with the row. Helpers wrap a single varying value, the official hours or the
 * hours by level, in an otherwise fixed record, which also keeps the error columns predictable. A
 * last test checks the pretty layout of a subject, with hours and without.
 */
#include <gtest/gtest.h>

#include <string>

#include "both_roads.hpp"
#include "model/model.hpp"

namespace vorne::model {
namespace {

using testing::expect_both_roads;
using testing::kAsText;

// The shortest input leaves four fields out: both lists are then written as [] while matricule and
// official_hours are written as null.
constexpr const char* kBareTeacher =
    R"({"id":"t1","name":"A","short_name":"A","subject_ids":[],"matricule":null,)"
    R"("official_hours":null,"assigned_class_ids":[]})";

// A teacher whose official hours are given as `hours` (the value starts at column 57).
std::string teacher_with_hours(std::string_view hours) {
  // The value is raw JSON, so a string has to bring its own quotes. Error columns count from 57:
  // the ten digits of 4294967296 end at 66. A longer identifier or name here would move them all.
  // The copy into a std::string is needed because operator+ does not join a string with a
  // string_view in the standards before C++26.
  return R"({"id":"t1","name":"A","short_name":"A","official_hours":)" + std::string(hours) + "}";
}

// The written form has all seven keys, with official_hours in sixth place, so it cannot share the
// text of the input helper.
std::string teacher_with_hours_written(std::string_view hours) {
  return R"({"id":"t1","name":"A","short_name":"A","subject_ids":[],"matricule":null,)"
         R"("official_hours":)" +
         std::string(hours) + R"(,"assigned_class_ids":[]})";
}

// The first three fields are required and the other four may be absent. The roads part on a
// repeated key: the text road refuses the second name at column 28, while the value road keeps the
// later value, B. Keys are matched by exact case, so Name is skipped as unknown and name counts as
// missing. Hours must be written as an integer: 18.0 and 1e1 are refused although they are whole
// numbers. Subject identifiers are not deduplicated.
TEST(TeacherCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const std::string kHours0 = teacher_with_hours_written("0");
  const std::string kHoursMax = teacher_with_hours_written("4294967295");
  const struct {
    const char* name;
    // Inputs and text outcomes are owned strings because the helpers return temporaries, which a
    // const char* would outlive.
    std::string input;
    std::string text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"only the required keys", R"({"id":"t1","name":"A","short_name":"A"})", kBareTeacher,
       kAsText},
      {"array of the three required fields", R"(["t1","A","A"])", kBareTeacher, kAsText},
      {"array of every field",
       R"(["t1","Abdoulaye Diallo","DIA",["s1","s1"],"612345/A",22,["c1"]])",
       R"({"id":"t1","name":"Abdoulaye Diallo","short_name":"DIA","subject_ids":["s1","s1"],)"
       R"("matricule":"612345/A","official_hours":22,"assigned_class_ids":["c1"]})",
       kAsText},
      {"array of two", R"(["t1","A"])",
       "invalid length 2, expected struct Teacher with 7 elements at line 1 column 10", kAsText},
      {"empty array", "[]",
       "invalid length 0, expected struct Teacher with 7 elements at line 1 column 2", kAsText},
      {"array of eight", R"(["t1","A","A",[],null,null,[],1])",
       "trailing characters at line 1 column 31",
       "invalid length 8, expected fewer elements in array"},
      {"without short_name", R"({"id":"t1","name":"A"})",
       "missing field `short_name` at line 1 column 22", kAsText},
      {"name given twice", R"({"id":"t1","name":"A","name":"B","short_name":"A"})",
       "duplicate field `name` at line 1 column 28",
       R"({"id":"t1","name":"B","short_name":"A","subject_ids":[],"matricule":null,)"
       R"("official_hours":null,"assigned_class_ids":[]})"},
      {"a key differing only in case is skipped", R"({"id":"t1","Name":"A","short_name":"A"})",
       "missing field `name` at line 1 column 39", kAsText},
      {"subject_ids given null", R"({"id":"t1","name":"A","short_name":"A","subject_ids":null})",
       "invalid type: null, expected a sequence at line 1 column 57", kAsText},
      {"subject id that is not a string",
       R"({"id":"t1","name":"A","short_name":"A","subject_ids":[1]})",
       "invalid type: integer `1`, expected a string at line 1 column 55", kAsText},
      {"matricule given null", R"({"id":"t1","name":"A","short_name":"A","matricule":null})",
       kBareTeacher, kAsText},
      {"matricule given a number", R"({"id":"t1","name":"A","short_name":"A","matricule":7})",
       "invalid type: integer `7`, expected a string at line 1 column 52", kAsText},
      // Official hours: null means no load is recorded, 0 is a recorded value.
      {"official hours null", teacher_with_hours("null"), kBareTeacher, kAsText},
      {"official hours 0", teacher_with_hours("0"), kHours0, kAsText},
      {"largest official hours", teacher_with_hours("4294967295"), kHoursMax, kAsText},
      {"official hours beyond 32 bits", teacher_with_hours("4294967296"),
       "invalid value: integer `4294967296`, expected u32 at line 1 column 66", kAsText},
      {"negative official hours", teacher_with_hours("-1"),
       "invalid value: integer `-1`, expected u32 at line 1 column 58", kAsText},
      {"fractional official hours", teacher_with_hours("17.5"),
       "invalid type: floating point `17.5`, expected u32 at line 1 column 60", kAsText},
      {"whole official hours written as a float", teacher_with_hours("18.0"),
       "invalid type: floating point `18.0`, expected u32 at line 1 column 60", kAsText},
      {"official hours with an exponent", teacher_with_hours("1e1"),
       "invalid type: floating point `10.0`, expected u32 at line 1 column 59", kAsText},
      {"official hours given a string", teacher_with_hours(R"("18")"),
       "invalid type: string \"18\", expected u32 at line 1 column 60", kAsText},
      {"teacher given a string", R"("t1")",
       "invalid type: string \"t1\", expected struct Teacher at line 1 column 4", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<Teacher>(c.input, c.text_outcome, c.value_outcome);
  }
}

// Expected for the array of four and for the object without hours. The accented name also shows
// that columns count bytes: in the array of three, é takes two bytes in UTF-8, which puts the
// closing bracket at column 30 instead of 29.
constexpr const char* kBareSubject =
    R"({"id":"s1","name":"Mathématiques","short_name":"MATH","color":"#2a78d6",)"
    R"("hours_by_level":{}})";

// A subject whose hours are given as `hours` (the value starts at column 79).
std::string subject_with_hours(std::string_view hours) {
  // Serves as input and as expected output alike, since it has all five keys in the order the
  // codec writes them. A row can thus differ on its two sides in the hours alone.
  return R"({"id":"s1","name":"Maths","short_name":"M","color":"#2a78d6","hours_by_level":)" +
         std::string(hours) + "}";
}

// Hours by level is a map with free keys, so its rules differ from those of a record. A repeated
// key is accepted on both roads and the later value wins: c1 given as 3 and then 4 is written as
// 4. Sorting goes by bytes, not by number, which puts c10 before c2, and É after the plain letters
// because its first UTF-8 byte is above the ASCII range. An array in place of the map is reported
// at column 78, the byte before the value. The color is kept as any string, without a check of its
// form.
TEST(SubjectCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    std::string input;
    std::string text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"array of the four required fields", R"(["s1","Mathématiques","MATH","#2a78d6"])",
       kBareSubject, kAsText},
      {"object without hours",
       R"({"id":"s1","name":"Mathématiques","short_name":"MATH",)"
       R"("color":"#2a78d6"})",
       kBareSubject, kAsText},
      {"array of three", R"(["s1","Mathématiques","MATH"])",
       "invalid length 3, expected struct Subject with 5 elements at line 1 column 30", kAsText},
      {"array of six", R"(["s1","M","M","#fff",{},1])", "trailing characters at line 1 column 25",
       "invalid length 6, expected fewer elements in array"},
      {"without color", R"({"id":"s1","name":"M","short_name":"M","hours_by_level":{}})",
       "missing field `color` at line 1 column 59", kAsText},
      {"colour key with a capital", R"({"id":"s1","name":"M","short_name":"M","Color":"#fff"})",
       "missing field `color` at line 1 column 54", kAsText},
      {"color kept whatever its form", R"(["s1","M","M","bleu"])",
       R"({"id":"s1","name":"M","short_name":"M","color":"bleu","hours_by_level":{}})", kAsText},
      // Hours by level: written in ascending key order whatever the order read.
      {"keys written in byte order", subject_with_hours(R"({"c2":1,"c10":2,"b":3,"É":4})"),
       subject_with_hours(R"({"b":3,"c10":2,"c2":1,"É":4})"), kAsText},
      {"a key given twice keeps its later value", subject_with_hours(R"({"c1":3,"c1":4})"),
       subject_with_hours(R"({"c1":4})"), kAsText},
      {"zero hours kept", subject_with_hours(R"({"c1":0})"), subject_with_hours(R"({"c1":0})"),
       kAsText},
      {"escapes in keys resolved", subject_with_hours(R"({"c\u0031":2})"),
       subject_with_hours(R"({"c1":2})"), kAsText},
      {"hours given null", subject_with_hours(R"({"c1":null})"),
       "invalid type: null, expected u32 at line 1 column 88", kAsText},
      {"fractional hours", subject_with_hours(R"({"c1":2.5})"),
       "invalid type: floating point `2.5`, expected u32 at line 1 column 87", kAsText},
      {"hours beyond 32 bits", subject_with_hours(R"({"c1":4294967296})"),
       "invalid value: integer `4294967296`, expected u32 at line 1 column 94", kAsText},
      {"map given null", subject_with_hours("null"),
       "invalid type: null, expected a map at line 1 column 82", kAsText},
      {"map given an array", subject_with_hours("[]"),
       "invalid type: sequence, expected a map at line 1 column 78", kAsText},
      {"key that is not a string", subject_with_hours("{c1:2}"),
       "key must be a string at line 1 column 80", kAsText},
      {"no colon after a key", subject_with_hours(R"({"c1" 2})"),
       "expected `:` at line 1 column 85", kAsText},
      {"comma before the closing brace", subject_with_hours(R"({"c1":2,})"),
       "trailing comma at line 1 column 87", kAsText},
      {"text ends inside the map",
       R"({"id":"s1","name":"Maths","short_name":"M","color":"#2a78d6","hours_by_level":{"c1":2)",
       "EOF while parsing an object at line 1 column 85", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<Subject>(c.input, c.text_outcome, c.value_outcome);
  }
}

TEST(SubjectCodec, WritesHoursAsANestedObjectInThePrettyLayout) {
  // The levels are listed out of order on purpose: niv-6e is given first, yet cl-3a must be
  // written first. Designated initializers have to follow the order in which the struct declares
  // its members, so reordering those breaks this code.
  const Subject subject{.id = "s1",
                        .name = "Français",
                        .short_name = "FR",
                        .color = "#d62a2a",
                        .hours_by_level = {{"niv-6e", 6}, {"cl-3a", 5}}};
  EXPECT_EQ(to_pretty_json(subject),
            "{\n"
            "  \"id\": \"s1\",\n"
            "  \"name\": \"Français\",\n"
            "  \"short_name\": \"FR\",\n"
            "  \"color\": \"#d62a2a\",\n"
            "  \"hours_by_level\": {\n"
            "    \"cl-3a\": 5,\n"
            "    \"niv-6e\": 6\n"
            "  }\n"
            "}");
  // Members that are not named here come out as empty strings and an empty map. They are written
  // all the same, and the empty map stays on one line as {}.
  EXPECT_EQ(to_pretty_json(Subject{.id = "s2"}),
            "{\n  \"id\": \"s2\",\n  \"name\": \"\",\n  \"short_name\": \"\",\n"
            "  \"color\": \"\",\n  \"hours_by_level\": {}\n}");
}

}  // namespace
}  // namespace vorne::model
