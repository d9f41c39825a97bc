/*
 * Checks the JSON forms of a generation result, of a single placement and of a history entry.
 * Three tables send inputs through expect_both_roads, so a row states what reading the text gives
 * and what reading a parsed value gives. Accepted inputs are compared in their written form, in
 * which omitted keys appear with their defaults and arrays have become objects. The last tests
 * cover an absent result, the indented layout and the compact answer of the generation commands.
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

// The smallest object that is accepted as a result. The score is a bare 0 on purpose of the
// comparison below, where it comes back as 0.0.
constexpr const char* kFourKeys =
    R"({"placements":[],"unplaced_activity_ids":[],"soft_violations":0,"score":0})";
// What the smallest input looks like once written: the four keys left out appear as two empty
// lists, false and null. The array of four elements gives the same string.
constexpr const char* kWrittenFourKeys =
    R"({"placements":[],"unplaced_activity_ids":[],"soft_violations":0,"score":0.0,)"
    R"("diagnostics":[],"unplaced_explanations":[],"cancelled":false,"quality_breakdown":null})";

// Puts one more pair in front of the four required keys. The argument is a whole pair without a
// comma at its end, since the comma is added here.
std::string result_with(const std::string& key_and_value) {
  // Position 1 is just behind the opening brace. With the pair in front, its columns do not depend
  // on the keys that follow: for "cancelled":null the word null ends at column 17.
  return std::string(kFourKeys).insert(1, key_and_value + ",");
}

// As an array, a result may stop after any element from the fourth on, and the rest take their
// defaults. Leaving a key out is not the same as giving null: cancelled and diagnostics may be
// absent, but null is refused for both, while quality_breakdown accepts it.
TEST(GenerationResultCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    // Held as a std::string because some rows build their input with result_with; a plain pointer
    // into that temporary would dangle before the loop runs.
    std::string input;
    // The message for three elements speaks of 8, the full number of fields, although four are
    // enough. The list lengths are not compared with each other: two unplaced ids with one
    // explanation are read and written back unchanged.
    const char* text_outcome;
    // Only the array of nine needs its own outcome here. The text road stops at the ninth element,
    // column 29, while the value road reports the length of the whole array.
    const char* value_outcome;
  } kCases[] = {
      {"the four required keys", kFourKeys, kWrittenFourKeys, kAsText},
      {"array of four", "[[],[],0,0]", kWrittenFourKeys, kAsText},
      {"array of five", R"([[],[],0,0,["Ligne"]])",
       R"({"placements":[],"unplaced_activity_ids":[],"soft_violations":0,"score":0.0,)"
       R"("diagnostics":["Ligne"],"unplaced_explanations":[],"cancelled":false,"quality_breakdown":null})",
       kAsText},
      {"array of seven", R"([[],["a1"],0,0,[],["Aucun créneau"],true])",
       R"({"placements":[],"unplaced_activity_ids":["a1"],"soft_violations":0,"score":0.0,)"
       R"("diagnostics":[],"unplaced_explanations":["Aucun créneau"],"cancelled":true,"quality_breakdown":null})",
       kAsText},
      {"array of eight", "[[],[],3,100,[],[],false,[100,85,95.5,100]]",
       R"({"placements":[],"unplaced_activity_ids":[],"soft_violations":3,"score":100.0,)"
       R"("diagnostics":[],"unplaced_explanations":[],"cancelled":false,)"
       R"("quality_breakdown":{"teachers":100.0,"classes":85.0,"gaps":95.5,"preferences":100.0}})",
       kAsText},
      {"array of three", "[[],[],0]",
       "invalid length 3, expected struct GenerationResult with 8 elements at line 1 column 9",
       kAsText},
      {"array of nine", "[[],[],0,0,[],[],false,null,1]", "trailing characters at line 1 column 29",
       "invalid length 9, expected fewer elements in array"},
      {"without score", R"({"placements":[],"unplaced_activity_ids":[],"soft_violations":0})",
       "missing field `score` at line 1 column 64", kAsText},
      {"largest penalty total", "[[],[],4294967295,0]",
       R"({"placements":[],"unplaced_activity_ids":[],"soft_violations":4294967295,"score":0.0,)"
       R"("diagnostics":[],"unplaced_explanations":[],"cancelled":false,"quality_breakdown":null})",
       kAsText},
      {"penalty total past 32 bits", "[[],[],4294967296,0]",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 17", kAsText},
      {"cancelled null", result_with(R"("cancelled":null)"),
       "invalid type: null, expected a boolean at line 1 column 17", kAsText},
      {"diagnostics null", result_with(R"("diagnostics":null)"),
       "invalid type: null, expected a sequence at line 1 column 19", kAsText},
      {"score null", "[[],[],0,null]", "invalid type: null, expected f64 at line 1 column 13",
       kAsText},
      {"score as text", R"([[],[],0,"100"])",
       "invalid type: string \"100\", expected f64 at line 1 column 14", kAsText},
      {"explanations shorter than the unplaced blocks", R"([[],["a1","a1"],0,0,[],["Une"]])",
       R"({"placements":[],"unplaced_activity_ids":["a1","a1"],"soft_violations":0,"score":0.0,)"
       R"("diagnostics":[],"unplaced_explanations":["Une"],"cancelled":false,"quality_breakdown":null})",
       kAsText},
      {"breakdown without preferences", result_with(R"("quality_breakdown":[1,2,3])"),
       "invalid length 3, expected struct QualityBreakdown with 4 elements at line 1 column 28",
       kAsText},
      {"breakdown as text", result_with(R"("quality_breakdown":"bon")"),
       "invalid type: string \"bon\", expected struct QualityBreakdown at line 1 column 26",
       kAsText},
      {"a result given as a number", "1",
       "invalid type: integer `1`, expected struct GenerationResult at line 1 column 1", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<GenerationResult>(c.input, c.text_outcome, c.value_outcome);
  }
}

// The object form may leave out room_id, which is then written as null, but the array form needs
// all four elements, with null standing for no room. This differs from the result, whose array may
// be cut short.
TEST(PlacedActivityCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    // The start slot is read as an object or as a pair of day and period, and it is written as an
    // object. Its numbers are not checked against a grid, so [99,99] is kept. A block index of 1.0
    // is refused for its type even though it is whole.
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"without room", R"({"activity_id":"a1","block_index":1,"start":{"day":2,"period":3}})",
       R"({"activity_id":"a1","block_index":1,"start":{"day":2,"period":3},"room_id":null})",
       kAsText},
      {"array of four with a slot array", R"(["a1",0,[4,0],"labo"])",
       R"({"activity_id":"a1","block_index":0,"start":{"day":4,"period":0},"room_id":"labo"})",
       kAsText},
      {"array of three", R"(["a1",0,[4,0]])",
       "invalid length 3, expected struct PlacedActivity with 4 elements at line 1 column 14",
       kAsText},
      {"block index -1", R"(["a1",-1,[4,0],null])",
       "invalid value: integer `-1`, expected usize at line 1 column 8", kAsText},
      {"block index 1.0", R"(["a1",1.0,[4,0],null])",
       "invalid type: floating point `1.0`, expected usize at line 1 column 9", kAsText},
      {"start without period", R"({"activity_id":"a1","block_index":0,"start":{"day":1}})",
       "missing field `period` at line 1 column 53", kAsText},
      {"start off any grid is kept", R"(["a1",7,[99,99],null])",
       R"({"activity_id":"a1","block_index":7,"start":{"day":99,"period":99},"room_id":null})",
       kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<PlacedActivity>(c.input, c.text_outcome, c.value_outcome);
  }
}

// An entry needs id, generated_at and result in both forms. The result inside may itself be an
// array of four, and it is written out with its defaults like a result standing alone.
TEST(GenerationHistoryEntryCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    // A time of 0 is an ordinary value and is kept, while -1 is refused because the field is an
    // unsigned 64-bit number. The absent time is noticed only at the closing brace, column 32,
    // after the whole result has been read.
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"clock before 1970", R"(["h1",0,[[],[],0,0]])",
       R"({"id":"h1","generated_at":0,"result":{"placements":[],"unplaced_activity_ids":[],)"
       R"("soft_violations":0,"score":0.0,"diagnostics":[],"unplaced_explanations":[],)"
       R"("cancelled":false,"quality_breakdown":null}})",
       kAsText},
      {"without time", R"({"id":"h1","result":[[],[],0,0]})",
       "missing field `generated_at` at line 1 column 32", kAsText},
      {"time -1", R"(["h1",-1,[[],[],0,0]])",
       "invalid value: integer `-1`, expected u64 at line 1 column 8", kAsText},
      {"array of two", R"(["h1",0])",
       "invalid length 2, expected struct GenerationHistoryEntry with 3 elements at line 1 "
       "column 8",
       kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<GenerationHistoryEntry>(c.input, c.text_outcome, c.value_outcome);
  }
}

// With an optional as the target type, a bare null is a valid document and is written back as
// null.
TEST(GenerationResultCodec, NoResultIsNull) {
  // The leading space checks that whitespace in front of null is skipped and does not reach the
  // output.
  expect_both_roads<std::optional<GenerationResult>>(" null", "null", kAsText);
  expect_both_roads<std::optional<QualityBreakdown>>("null", "null", kAsText);
}

TEST(GenerationResultCodec, WritesTheSlotAsANestedObject) {
  GenerationResult result;
  // Filled by position: activity a1, block 0, start on day 1 at period 2, room s12.
  result.placements.push_back({"a1", 0, {1, 2}, "s12"});
  result.score = 100.0;
  result.quality_breakdown = QualityBreakdown{100.0, 100.0, 100.0, 100.0};
  // The two empty lists stay on one line as [], while the list with a placement puts its brackets
  // and the object on lines of their own.
  EXPECT_EQ(to_pretty_json(result),
            "{\n"
            "  \"placements\": [\n"
            "    {\n"
            "      \"activity_id\": \"a1\",\n"
            "      \"block_index\": 0,\n"
            "      \"start\": {\n"
            "        \"day\": 1,\n"
            "        \"period\": 2\n"
            "      },\n"
            "      \"room_id\": \"s12\"\n"
            "    }\n"
            "  ],\n"
            "  \"unplaced_activity_ids\": [],\n"
            "  \"soft_violations\": 0,\n"
            "  \"score\": 100.0,\n"
            "  \"diagnostics\": [],\n"
            "  \"unplaced_explanations\": [],\n"
            "  \"cancelled\": false,\n"
            "  \"quality_breakdown\": {\n"
            "    \"teachers\": 100.0,\n"
            "    \"classes\": 100.0,\n"
            "    \"gaps\": 100.0,\n"
            "    \"preferences\": 100.0\n"
            "  }\n"
            "}");
  // The generation commands answer with the compact result alone.
  EXPECT_EQ(
      write_generation_result_answer(result),
      R"({"placements":[{"activity_id":"a1","block_index":0,"start":{"day":1,"period":2},)"
      R"("room_id":"s12"}],"unplaced_activity_ids":[],"soft_violations":0,"score":100.0,)"
      R"("diagnostics":[],"unplaced_explanations":[],"cancelled":false,)"
      R"("quality_breakdown":{"teachers":100.0,"classes":100.0,"gaps":100.0,"preferences":100.0}})");
}

}  // namespace
}  // namespace vorne::model
