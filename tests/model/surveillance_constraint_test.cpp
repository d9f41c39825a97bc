/*
 * Feeds JSON texts to the codecs of a surveillance constraint and of its kind, and compares what
 * comes back with an expected outcome. An outcome is either the compact JSON the record is written
 * as after reading, or the error message. Tables hold the cases, and a loop passes each row to
 * expect_both_roads, which checks one outcome for the text road and one for the value road. Two
 * further tests skip reading and check what the writers produce: the pretty layout of a whole
 * constraint, and the compact text of a kind alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "both_roads.hpp"
#include "model/model.hpp"

namespace vorne::model {
namespace {

using testing::expect_both_roads;
using testing::kAsText;
using Kind = SurveillanceConstraintKind;

// The message lists all seven variants in a fixed order and stops before the position, which the
// row using it adds. Adding, renaming or reordering a variant in the codec's message means
// changing this text too.
constexpr const char* kUnknownVariant =
    "unknown variant `Absent`, expected one of `NotAvailable`, `SubjectPreference`, "
    "`ClassPreference`, `RoomPreference`, `MaxAssignments`, `MaxPerDay`, `RequiredSurveillants`";

// A kind is an object with one member, the variant name, whose content holds that variant's
// fields. Fields are written in a fixed order whatever order they are read in, so prefer moves
// from first to last in the subject preference row. The roads differ on array content: the text
// road takes ["Teacher","t1","maths",true] as the four fields in order, while the value road
// refuses any sequence there. They also word the error differently for an object that is empty or
// has two members.
TEST(SurveillanceConstraintKindCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    // This column is a std::string because the row for an unknown variant joins kUnknownVariant
    // with its position at run time. A const char* into that joined string would dangle once the
    // row had been initialised.
    std::string text_outcome;
    // Holds kAsText where the value road is not expected to differ from the text road. Messages
    // spelled out here carry no line and column, unlike those in text_outcome.
    const char* value_outcome;
  } kCases[] = {
      {"every variant as an object: not available",
       R"({"NotAvailable":{"kind":"Teacher","id":"t1","session_ids":["s1","s2"]}})",
       R"({"NotAvailable":{"kind":"Teacher","id":"t1","session_ids":["s1","s2"]}})", kAsText},
      {"subject preference",
       R"({"SubjectPreference":{"prefer":true,"subject_id":"svt","id":"st1","kind":"Staff"}})",
       R"({"SubjectPreference":{"kind":"Staff","id":"st1","subject_id":"svt","prefer":true}})",
       kAsText},
      {"class preference",
       R"({"ClassPreference":{"kind":"Teacher","id":"t1","student_set_id":"4eB","prefer":false}})",
       R"({"ClassPreference":{"kind":"Teacher","id":"t1","student_set_id":"4eB","prefer":false}})",
       kAsText},
      {"room preference",
       R"({"RoomPreference":{"kind":"Teacher","id":"t1","room_id":"labo","prefer":false}})",
       R"({"RoomPreference":{"kind":"Teacher","id":"t1","room_id":"labo","prefer":false}})",
       kAsText},
      {"max assignments and max per day stay apart",
       R"({"MaxAssignments":{"kind":"Teacher","id":"t1","max":3}})",
       R"({"MaxAssignments":{"kind":"Teacher","id":"t1","max":3}})", kAsText},
      {"max per day", R"({"MaxPerDay":{"kind":"Teacher","id":"t1","max":3}})",
       R"({"MaxPerDay":{"kind":"Teacher","id":"t1","max":3}})", kAsText},
      {"required surveillants ignores a person's keys",
       R"({"RequiredSurveillants":{"kind":"Teacher","id":"t1","student_set_id":"3e","count":2}})",
       R"({"RequiredSurveillants":{"student_set_id":"3e","count":2}})", kAsText},
      {"bare variant name", R"("NotAvailable")",
       "invalid type: unit variant, expected struct variant at line 1 column 14", kAsText},
      {"name of no variant", R"({"Absent":{}})",
       std::string(kUnknownVariant) + " at line 1 column 9", kAsText},
      {"content as an array of four values",
       R"({"SubjectPreference":["Teacher","t1","maths",true]})",
       R"({"SubjectPreference":{"kind":"Teacher","id":"t1","subject_id":"maths","prefer":true}})",
       "invalid type: sequence, expected struct variant"},
      {"content as an array of three values", R"({"SubjectPreference":["Teacher","t1","maths"]})",
       "invalid length 3, expected struct variant SurveillanceConstraintKind::SubjectPreference "
       "with 4 elements at line 1 column 45",
       "invalid type: sequence, expected struct variant"},
      {"content as a number", R"({"MaxPerDay":5})",
       "invalid type: integer `5`, expected struct variant SurveillanceConstraintKind::MaxPerDay "
       "at line 1 column 14",
       "invalid type: integer `5`, expected struct variant"},
      {"empty class preference", R"({"ClassPreference":{}})",
       "missing field `kind` at line 1 column 21", kAsText},
      {"class preference without prefer",
       R"({"ClassPreference":{"kind":"Teacher","id":"t1","student_set_id":"4eB"}})",
       "missing field `prefer` at line 1 column 70", kAsText},
      {"largest max", R"({"MaxPerDay":{"kind":"Staff","id":"s","max":4294967295}})",
       R"({"MaxPerDay":{"kind":"Staff","id":"s","max":4294967295}})", kAsText},
      {"max past 32 bits", R"({"MaxPerDay":{"kind":"Staff","id":"s","max":4294967296}})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 54", kAsText},
      {"max -1", R"({"MaxAssignments":{"kind":"Staff","id":"s","max":-1}})",
       "invalid value: integer `-1`, expected u32 at line 1 column 51", kAsText},
      {"max 2.5", R"({"MaxAssignments":{"kind":"Staff","id":"s","max":2.5}})",
       "invalid type: floating point `2.5`, expected u32 at line 1 column 52", kAsText},
      {"no session", R"({"NotAvailable":{"kind":"Staff","id":"s","session_ids":[]}})",
       R"({"NotAvailable":{"kind":"Staff","id":"s","session_ids":[]}})", kAsText},
      {"sessions null", R"({"NotAvailable":{"kind":"Staff","id":"s","session_ids":null}})",
       "invalid type: null, expected a sequence at line 1 column 59", kAsText},
      {"person kind in lower case", R"({"MaxPerDay":{"kind":"staff","id":"s","max":1}})",
       "unknown variant `staff`, expected `Teacher` or `Staff` at line 1 column 28", kAsText},
      {"prefer as text",
       R"({"RoomPreference":{"kind":"Teacher","id":"t","room_id":"r","prefer":"oui"}})",
       "invalid type: string \"oui\", expected a boolean at line 1 column 73", kAsText},
      {"object of two members",
       R"({"MaxPerDay":{"kind":"Staff","id":"s","max":1},"MaxAssignments":{}})",
       "expected value at line 1 column 46", "invalid value: map, expected map with a single key"},
      {"empty object", "{}", "expected value at line 1 column 2",
       "invalid value: map, expected map with a single key"},
      {"null", "null", "expected value at line 1 column 1",
       "invalid type: null, expected string or map"},
  };
  for (const auto& c : kCases) {
    // The trace lasts until the end of the loop body, so a failure is reported with the name of
    // its own row and no earlier one.
    SCOPED_TRACE(c.name);
    expect_both_roads<Kind>(c.input, c.text_outcome, c.value_outcome);
  }
}

// The constraint itself may be an array of its three fields on both roads, but a kind nested in it
// keeps its own rule. That is why the array of three fails on the value road: its
// RequiredSurveillants content is a sequence. None of the three fields has a default, so two
// elements are too few. With four, the text road stops at column 60, where the surplus 1 stands,
// while the value road reports the length.
TEST(SurveillanceConstraintCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"object",
       R"({"is_hard":true,"kind":{"MaxPerDay":{"kind":"Teacher","id":"t1","max":2}},"id":"c1"})",
       R"({"id":"c1","kind":{"MaxPerDay":{"kind":"Teacher","id":"t1","max":2}},"is_hard":true})",
       kAsText},
      {"array of three", R"(["c1",{"RequiredSurveillants":["3eA",2]},false])",
       R"({"id":"c1","kind":{"RequiredSurveillants":{"student_set_id":"3eA","count":2}},"is_hard":false})",
       "invalid type: sequence, expected struct variant"},
      {"without is_hard", R"({"id":"c1","kind":{"MaxPerDay":{"kind":"Staff","id":"s","max":1}}})",
       "missing field `is_hard` at line 1 column 66", kAsText},
      {"array of two", R"(["c1",{"MaxPerDay":{"kind":"Staff","id":"s","max":1}}])",
       "invalid length 2, expected struct SurveillanceConstraint with 3 elements at line 1 column "
       "54",
       kAsText},
      {"array of four", R"(["c1",{"MaxPerDay":{"kind":"Staff","id":"s","max":1}},true,1])",
       "trailing characters at line 1 column 60",
       "invalid length 4, expected fewer elements in array"},
      {"a number", "7",
       "invalid type: integer `7`, expected struct SurveillanceConstraint at line 1 "
       "column 1",
       kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<SurveillanceConstraint>(c.input, c.text_outcome, c.value_outcome);
  }
}

TEST(SurveillanceConstraintCodec, WritesTheVariantFieldsTwoLevelsBelowTheKind) {
  // The three values fill id, kind and is_hard in that order. Indentation grows by two spaces a
  // level: the variant name stands at four, its fields at six and the session identifiers at
  // eight.
  const SurveillanceConstraint constraint{
      "c1", SurveillanceNotAvailable{SurveillantKind::Staff, "st1", {"s1"}}, true};
  EXPECT_EQ(to_pretty_json(constraint),
            "{\n"
            "  \"id\": \"c1\",\n"
            "  \"kind\": {\n"
            "    \"NotAvailable\": {\n"
            "      \"kind\": \"Staff\",\n"
            "      \"id\": \"st1\",\n"
            "      \"session_ids\": [\n"
            "        \"s1\"\n"
            "      ]\n"
            "    }\n"
            "  },\n"
            "  \"is_hard\": true\n"
            "}");
}

// Deleting a record finds the constraints that name it in their compact kind text, so every
// identifier must stand there as a plain JSON string.
TEST(SurveillanceConstraintCodec, CompactKindTextHoldsEachIdentifierAsAString) {
  std::string out;
  json::CompactWriter writer(out);
  // Writes the kind without the constraint around it. The room identifier contains quotation marks
  // on purpose: they come out as \"B\", so looking for the raw identifier in this text would miss
  // it, while looking for its JSON form finds it.
  write_surveillance_constraint_kind(
      SurveillanceRoomPreference{SurveillantKind::Teacher, "t-9", "salle \"B\"", true}, writer);
  EXPECT_EQ(
      out,
      R"({"RoomPreference":{"kind":"Teacher","id":"t-9","room_id":"salle \"B\"","prefer":true}})");
}

}  // namespace
}  // namespace vorne::model
