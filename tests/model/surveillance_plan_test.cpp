/*
 * Covers the result of a surveillance generation: its assignments, the plan that holds them beside
 * a list of understaffed sessions, and the history entry that wraps a plan with an identifier and
 * a time. Table rows go through expect_both_roads, which reads each input on the text road and the
 * value road and compares the rewritten JSON or the error. Separate tests fix the pretty layout of
 * a plan and the reading of an optional plan.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "both_roads.hpp"
#include "model/model.hpp"

namespace vorne::model {
namespace {

using testing::expect_both_roads;
using testing::kAsText;
using Plan = SurveillanceGenerationResult;

// Three different inputs must end in this one text: an object without locked, an array of three,
// and an array whose kind is written as {"Teacher":null}.
constexpr const char* kUnlockedAssignment =
    R"({"session_id":"s1","surveillant_kind":"Teacher","surveillant_id":"t1","locked":false})";

// Only locked has a default, false, so three elements are enough while the length error still
// speaks of four. A surplus element is described differently by the two roads: the text road stops
// at it, here column 28, and the value road counts all five.
TEST(SurveillanceAssignmentCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"without locked",
       R"({"session_id":"s1","surveillant_kind":"Teacher","surveillant_id":"t1"})",
       kUnlockedAssignment, kAsText},
      {"array of three", R"(["s1","Teacher","t1"])", kUnlockedAssignment, kAsText},
      {"kind as a one-member object", R"(["s1",{"Teacher":null},"t1",false])", kUnlockedAssignment,
       kAsText},
      {"locked staff", R"(["s2","Staff","st1",true])",
       R"({"session_id":"s2","surveillant_kind":"Staff","surveillant_id":"st1","locked":true})",
       kAsText},
      {"without kind", R"({"session_id":"s1","surveillant_id":"t1"})",
       "missing field `surveillant_kind` at line 1 column 41", kAsText},
      {"array of two", R"(["s1","Teacher"])",
       "invalid length 2, expected struct SurveillanceAssignment with 4 elements at line 1 "
       "column 16",
       kAsText},
      {"array of five", R"(["s1","Teacher","t1",false,0])",
       "trailing characters at line 1 column 28",
       "invalid length 5, expected fewer elements in array"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<SurveillanceAssignment>(c.input, c.text_outcome, c.value_outcome);
  }
}

// The assignments are required, whereas understaffed falls back to an empty list when absent but
// not when null. An understaffed entry is a session identifier and a count, kept as a JSON array
// of exactly two elements. An object in its place is refused, and so is a pair of another length:
// ["s1",2,3] fails on the text road at the 3, column 14. The count must fit 32 bits without a
// sign.
TEST(SurveillancePlanCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"assignments only", R"({"assignments":[]})", R"({"assignments":[],"understaffed":[]})",
       kAsText},
      {"without assignments", R"({"understaffed":[]})",
       "missing field `assignments` at line 1 column 19", kAsText},
      {"understaffed null", R"({"assignments":[],"understaffed":null})",
       "invalid type: null, expected a sequence at line 1 column 37", kAsText},
      {"empty array", "[]",
       "invalid length 0, expected struct SurveillanceGenerationResult with 2 elements at line 1 "
       "column 2",
       kAsText},
      {"array of one", "[[]]", R"({"assignments":[],"understaffed":[]})", kAsText},
      {"array of three", "[[],[],[]]", "trailing characters at line 1 column 8",
       "invalid length 3, expected fewer elements in array"},
      {"a pair reads and is written back as a pair", R"([[],[["s1",2],["s2",1]]])",
       R"({"assignments":[],"understaffed":[["s1",2],["s2",1]]})", kAsText},
      {"pair given as an object", R"([[],[{"s1":2}]])",
       "invalid type: map, expected a tuple of size 2 at line 1 column 5", kAsText},
      {"pair of one element", R"([[],[["s1"]]])",
       "invalid length 1, expected a tuple of size 2 at line 1 column 11", kAsText},
      {"empty pair", R"([[],[[]]])",
       "invalid length 0, expected a tuple of size 2 at line 1 column 7", kAsText},
      {"pair of three elements", R"([[],[["s1",2,3]]])", "trailing characters at line 1 column 14",
       "invalid length 3, expected fewer elements in array"},
      {"pair with a trailing comma", R"([[],[["s1",2,]]])", "trailing comma at line 1 column 14",
       kAsText},
      {"negative count", R"([[],[["s1",-1]]])",
       "invalid value: integer `-1`, expected u32 at line 1 column 13", kAsText},
      {"count past 32 bits", R"([[],[["s1",4294967296]]])",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 21", kAsText},
      {"session identifier as a number", R"([[],[[5,1]]])",
       "invalid type: integer `5`, expected a string at line 1 column 7", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<Plan>(c.input, c.text_outcome, c.value_outcome);
  }
}

TEST(SurveillancePlanCodec, WritesPairsOneElementPerLine) {
  // Empty lists stay on one line as []; only a list with elements is spread out.
  EXPECT_EQ(to_pretty_json(Plan{}), "{\n  \"assignments\": [],\n  \"understaffed\": []\n}");
  // No assignments and one understaffed pair. In the layout the pair is an ordinary array, so its
  // bracket and its two elements each take a line of their own.
  const Plan plan{{}, {{"s1", 2}}};
  EXPECT_EQ(to_pretty_json(plan),
            "{\n"
            "  \"assignments\": [],\n"
            "  \"understaffed\": [\n"
            "    [\n"
            "      \"s1\",\n"
            "      2\n"
            "    ]\n"
            "  ]\n"
            "}");
}

// The time is an unsigned 64-bit integer, so 0 is accepted while -1 and 1.5 are refused at their
// last character. All three fields are required. The nested plan keeps its own rules: in the first
// row it has no understaffed list and is written back with an empty one. The [[]] in the time rows
// is a plan in array form with empty assignments.
TEST(SurveillanceHistoryEntryCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"clock before 1970", R"({"id":"h1","generated_at":0,"result":{"assignments":[]}})",
       R"({"id":"h1","generated_at":0,"result":{"assignments":[],"understaffed":[]}})", kAsText},
      {"time -1", R"({"id":"h1","generated_at":-1,"result":[[]]})",
       "invalid value: integer `-1`, expected u64 at line 1 column 28", kAsText},
      {"time 1.5", R"({"id":"h1","generated_at":1.5,"result":[[]]})",
       "invalid type: floating point `1.5`, expected u64 at line 1 column 29", kAsText},
      {"without result", R"({"id":"h1","generated_at":1767225600})",
       "missing field `result` at line 1 column 37", kAsText},
      {"array of two", R"(["h1",1767225600])",
       "invalid length 2, expected struct SurveillanceGenerationHistoryEntry with 3 elements at "
       "line 1 column 17",
       kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<SurveillanceGenerationHistoryEntry>(c.input, c.text_outcome, c.value_outcome);
  }
}

// For an optional plan null means no plan and is written back as null. Any other input is read as
// a plan, so the error for 5 names the plan's struct.
TEST(SurveillancePlanCodec, NoPlanIsNull) {
  expect_both_roads<std::optional<Plan>>("null", "null", kAsText);
  expect_both_roads<std::optional<Plan>>(
      "5",
      "invalid type: integer `5`, expected struct SurveillanceGenerationResult at line 1 column 1",
      kAsText);
}

}  // namespace
}  // namespace vorne::model
