/*
 * Checks how a StudentSet and a Vacation are read from text and from a parsed value. Rows cover
 * the object and array forms, missing and repeated keys, wrong types and, for student sets, the
 * spellings of the level. Each outcome is the record written back as compact JSON or the exact
 * error, compared by a shared check. A parent id that names no existing set is kept as given,
 * because reading a record looks nothing up.
 */
#include <gtest/gtest.h>

#include <string>

#include "both_roads.hpp"
#include "model/model.hpp"

namespace vorne::model {
namespace {

using testing::expect_both_roads;
using testing::kAsText;

// Expected from an input with only the required keys: the parent and vacation come out as null and
// the member list as empty.
constexpr const char* kBareClass =
    R"({"id":"c1","name":"6e A","parent_id":null,"level":"Class","student_count":40,)"
    R"("member_class_ids":[],"vacation_id":null})";

// A class whose level is given as `level` (the value starts at column 34).
std::string set_with_level(std::string_view level) {
  // Takes raw JSON, so quotes belong to the argument. This lets a row pass a number, an object or
  // broken text as the level.
  return R"({"id":"c1","name":"6e A","level":)" + std::string(level) + R"(,"student_count":40})";
}

// In an object the parent may be left out, but in an array its place must be filled, with null if
// there is none, because level and student_count come after it. Five elements are therefore the
// shortest array accepted. A level is either a string or an object with a single key holding null,
// and its name must match in case.
TEST(StudentSetCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    std::string input;
    // With the level starting at column 34, `"class"` is reported at its closing quote, 34 + 6 =
    // 40. In `{"Class":1}` the 1 stands at column 43. A `nul` there fails at column 46, on the
    // brace found where the last letter was due.
    std::string text_outcome;
    // A level of the wrong kind reads differently here: the text reader stops at the first byte
    // that cannot start a level, while a parsed value can say that it holds an integer or an empty
    // map. The repeated member list passes, since parsing has left one empty list.
    const char* value_outcome;
  } kCases[] = {
      {"only the required keys", set_with_level(R"("Class")"), kBareClass, kAsText},
      {"array of five", R"(["c1","6e A",null,"Class",40])", kBareClass, kAsText},
      {"array of seven", R"(["g1","LV2 Espagnol",null,"Group",38,["c3a","c3b"],"v-matin"])",
       R"({"id":"g1","name":"LV2 Espagnol","parent_id":null,"level":"Group","student_count":38,)"
       R"("member_class_ids":["c3a","c3b"],"vacation_id":"v-matin"})",
       kAsText},
      {"array of four", R"(["c1","6e A",null,"Class"])",
       "invalid length 4, expected struct StudentSet with 7 elements at line 1 column 26", kAsText},
      {"array of eight", R"(["c1","6e A",null,"Class",40,[],null,1])",
       "trailing characters at line 1 column 38",
       "invalid length 8, expected fewer elements in array"},
      {"parent naming a deleted set",
       R"({"id":"c1","name":"6e A","parent_id":"gone","level":"Class","student_count":40})",
       R"({"id":"c1","name":"6e A","parent_id":"gone","level":"Class","student_count":40,)"
       R"("member_class_ids":[],"vacation_id":null})",
       kAsText},
      {"without student_count", R"({"id":"c1","name":"6e A","level":"Class"})",
       "missing field `student_count` at line 1 column 41", kAsText},
      {"negative count", R"({"id":"c1","name":"6e A","level":"Class","student_count":-1})",
       "invalid value: integer `-1`, expected u32 at line 1 column 59", kAsText},
      {"fractional count", R"({"id":"c1","name":"6e A","level":"Class","student_count":30.5})",
       "invalid type: floating point `30.5`, expected u32 at line 1 column 61", kAsText},
      {"member classes given null",
       R"({"id":"c1","name":"6e A","level":"Class","student_count":40,"member_class_ids":null})",
       "invalid type: null, expected a sequence at line 1 column 83", kAsText},
      {"member classes given twice",
       R"({"id":"c1","name":"6e A","level":"Class","student_count":40,"member_class_ids":[],)"
       R"("member_class_ids":[]})",
       "duplicate field `member_class_ids` at line 1 column 100", kBareClass},
      // The level.
      {"level as a one-member object holding null", set_with_level(R"({"Class": null})"),
       kBareClass, kAsText},
      {"level in lower case", set_with_level(R"("class")"),
       "unknown variant `class`, expected one of `Year`, `Class`, `Group`, `Subgroup` "
       "at line 1 column 40",
       kAsText},
      {"level given a number", set_with_level("1"), "expected value at line 1 column 34",
       "invalid type: integer `1`, expected string or map"},
      {"level object holding a number", set_with_level(R"({"Class":1})"),
       "invalid type: integer `1`, expected unit at line 1 column 43", kAsText},
      {"level object holding a malformed null", set_with_level(R"({"Class":nul})"),
       "expected ident at line 1 column 46", kAsText},
      {"level object holding nothing", set_with_level(R"({"Class":})"),
       "expected value at line 1 column 43", kAsText},
      {"level given an empty object", set_with_level("{}"), "expected value at line 1 column 35",
       "invalid value: map, expected map with a single key"},
      {"text ends where the null is due", R"({"id":"c1","name":"6e A","level":{"Class":)",
       "EOF while parsing a value at line 1 column 42", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<StudentSet>(c.input, c.text_outcome, c.value_outcome);
  }
}

// None of the three fields has a default, so an array of two and an object without allowed_slots
// both fail. An empty slot list is still valid, and differs from a missing one.
TEST(VacationCodec, ReadsEveryEdgeCaseOnBothRoads) {
  // Slots are written back as objects, whichever form they were read from. In the array form the
  // day comes first, so `[0,1]` is day 0, period 1.
  constexpr const char* kMorning =
      R"({"id":"v1","name":"Matin","allowed_slots":[{"day":0,"period":0},{"day":0,"period":1}]})";
  const struct {
    const char* name;
    const char* input;
    // The fourth element of `["v1","Matin",[],1]` is reported where it stands, at column 18.
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"slots of both forms, in the order given",
       R"({"id":"v1","name":"Matin","allowed_slots":[[0,0],{"period":1,"day":0}]})", kMorning,
       kAsText},
      {"array of three", R"(["v1","Matin",[[0,0],[0,1]]])", kMorning, kAsText},
      {"no allowed slot", R"(["v1","Soir",[]])", R"({"id":"v1","name":"Soir","allowed_slots":[]})",
       kAsText},
      {"array of two", R"(["v1","Matin"])",
       "invalid length 2, expected struct Vacation with 3 elements at line 1 column 14", kAsText},
      {"array of four", R"(["v1","Matin",[],1])", "trailing characters at line 1 column 18",
       "invalid length 4, expected fewer elements in array"},
      {"without allowed slots", R"({"id":"v1","name":"Matin"})",
       "missing field `allowed_slots` at line 1 column 26", kAsText},
      {"vacation given a string", R"("Matin")",
       "invalid type: string \"Matin\", expected struct Vacation at line 1 column 7", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Nested slots are read by the same call, so a row can mix their array and object forms within
    // one vacation.
    expect_both_roads<Vacation>(c.input, c.text_outcome, c.value_outcome);
  }
}

}  // namespace
}  // namespace vorne::model
