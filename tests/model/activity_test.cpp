/*
 * Feeds small JSON texts for blocks, activities and activity inputs to expect_both_roads, which
 * reads them once straight from the text and once through a parsed value, then compares the
 * compact rewriting or the failure text. A table row holds the input, the text road's outcome and
 * either the value road's own outcome or kAsText when the two agree apart from the position. The
 * last test leaves the tables and follows one input through activity_with_id into a full activity.
 */
#include <gtest/gtest.h>

#include <string>

#include "both_roads.hpp"
#include "model/model.hpp"

namespace vorne::model {
namespace {

using testing::expect_both_roads;
using testing::kAsText;

// The defaults of a block as written out: a missing relation becomes DifferentDay, a missing lock
// null. Two rows share it, since a lock given as null must read like an absent one.
constexpr const char* kUnlockedOnePeriod =
    R"({"duration":1,"relation":"DifferentDay","locked_slot":null})";

// A block whose relation is given as `relation` (the value starts at column 26).
std::string block_with_relation(std::string_view relation) {
  // The relation goes in as raw JSON, so a name must bring its own quotes. The failure columns in
  // the table count from 26: "free" with its quotes takes six bytes and ends at column 31. A
  // longer prefix would shift them.
  return R"({"duration":1,"relation":)" + std::string(relation) + "}";
}

std::string written_block(std::string_view relation) {
  // Here the quotes are added, so the caller passes the bare variant name, unlike with
  // block_with_relation.
  return R"({"duration":1,"relation":")" + std::string(relation) + R"(","locked_slot":null})";
}

// A block reads from an object or from an array in field order. Duration must be given, the rest
// may be absent: [3] reads as duration 3 with both defaults, while [] fails with length 0. The
// roads part on an extra element, where the text road meets trailing characters and the value road
// reports the full length, 4.
TEST(ActivityBlockCodec, ReadsEveryEdgeCaseOnBothRoads) {
  // Input and text outcome are std::string because helpers build some rows. The value outcome
  // stays a pointer, since kAsText is a null pointer and std::string cannot be made from one.
  const struct {
    const char* name;
    std::string input;
    std::string text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"duration alone", R"({"duration":1})", kUnlockedOnePeriod, kAsText},
      {"array of the duration alone", "[3]",
       R"({"duration":3,"relation":"DifferentDay","locked_slot":null})", kAsText},
      {"array without the lock", R"([2,"Free"])",
       R"({"duration":2,"relation":"Free","locked_slot":null})", kAsText},
      {"array with a lock", R"([2,"AdjacentSameDay",[1,3]])",
       R"({"duration":2,"relation":"AdjacentSameDay","locked_slot":{"day":1,"period":3}})",
       kAsText},
      {"empty array", "[]",
       "invalid length 0, expected struct ActivityBlock with 3 elements at line 1 column 2",
       kAsText},
      {"array of four", R"([1,"Free",null,1])", "trailing characters at line 1 column 16",
       "invalid length 4, expected fewer elements in array"},
      {"without duration", R"({"relation":"Free"})", "missing field `duration` at line 1 column 19",
       kAsText},
      {"zero duration kept", R"({"duration":0})",
       R"({"duration":0,"relation":"DifferentDay","locked_slot":null})", kAsText},
      {"duration written as a float", R"({"duration":2.0})",
       "invalid type: floating point `2.0`, expected u32 at line 1 column 15", kAsText},
      {"duration with an exponent", R"({"duration":2e0})",
       "invalid type: floating point `2.0`, expected u32 at line 1 column 15", kAsText},
      {"negative duration", R"({"duration":-1})",
       "invalid value: integer `-1`, expected u32 at line 1 column 14", kAsText},
      {"duration given null", R"({"duration":null})",
       "invalid type: null, expected u32 at line 1 column 16", kAsText},
      {"lock given null", R"({"duration":1,"locked_slot":null})", kUnlockedOnePeriod, kAsText},
      // The relation.
      {"relation as a one-member object holding null", block_with_relation(R"({"Free":null})"),
       written_block("Free"), kAsText},
      {"relation object holding a number", block_with_relation(R"({"Free":0})"),
       "invalid type: integer `0`, expected unit at line 1 column 34", kAsText},
      {"relation in lower case", block_with_relation(R"("free")"),
       "unknown variant `free`, expected one of `Free`, `DifferentDay`, `AdjacentSameDay` "
       "at line 1 column 31",
       kAsText},
      {"relation given null", block_with_relation("null"), "expected value at line 1 column 26",
       "invalid type: null, expected string or map"},
      {"relation given an empty object", block_with_relation("{}"),
       "expected value at line 1 column 27", "invalid value: map, expected map with a single key"},
      {"relation object with two members",
       block_with_relation(R"({"Free":null,"DifferentDay":null})"),
       "expected value at line 1 column 37", "invalid value: map, expected map with a single key"},
  };
  for (const auto& c : kCases) {
    // Puts the row's name into a failure. The loop goes on after a failed row, because an ASSERT
    // inside expect_both_roads returns from that function alone.
    SCOPED_TRACE(c.name);
    expect_both_roads<ActivityBlock>(c.input, c.text_outcome, c.value_outcome);
  }
}

// Three rows reach this record by different ways: an object without the defaulted keys, an array
// of eight with nulls, and an array of seven that ends before the option group.
constexpr const char* kMathsWritten =
    R"({"id":"a1","subject_id":"s1","teacher_ids":["t1"],"student_set_ids":["c1"],)"
    R"("room_id":null,"preferred_room_ids":[],"blocks":[{"duration":2,"relation":"Free",)"
    R"("locked_slot":null}],"option_group_id":null})";

// The room's key may be absent from an object, but an array that ends before the room fails with
// length 4. Preferred rooms are filled in when the array ends there, so an array of five fails one
// field later, at the blocks, and reports length 6. The default covers absence and not null, hence
// preferred_room_ids given null is refused.
TEST(ActivityCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"without the defaulted keys",
       R"({"id":"a1","subject_id":"s1","teacher_ids":["t1"],"student_set_ids":["c1"],)"
       R"("blocks":[[2,"Free"]]})",
       kMathsWritten, kAsText},
      {"room given null", R"(["a1","s1",["t1"],["c1"],null,[],[[2,"Free"]],null])", kMathsWritten,
       kAsText},
      {"array of seven: no option group", R"(["a1","s1",["t1"],["c1"],null,[],[[2,"Free"]]])",
       kMathsWritten, kAsText},
      {"every field, the blocks in their order",
       R"({"option_group_id":"lv2-3e","blocks":[[1],[3],[2]],"preferred_room_ids":["r2","r1"],)"
       R"("room_id":"r9","student_set_ids":[],"teacher_ids":[],"subject_id":"s1","id":"a1"})",
       R"({"id":"a1","subject_id":"s1","teacher_ids":[],"student_set_ids":[],"room_id":"r9",)"
       R"("preferred_room_ids":["r2","r1"],"blocks":[{"duration":1,"relation":"DifferentDay",)"
       R"("locked_slot":null},{"duration":3,"relation":"DifferentDay","locked_slot":null},)"
       R"({"duration":2,"relation":"DifferentDay","locked_slot":null}],)"
       R"("option_group_id":"lv2-3e"})",
       kAsText},
      {"no block", R"(["a1","s1",[],[],null,[],[]])",
       R"({"id":"a1","subject_id":"s1","teacher_ids":[],"student_set_ids":[],"room_id":null,)"
       R"("preferred_room_ids":[],"blocks":[],"option_group_id":null})",
       kAsText},
      {"preferred rooms given null",
       R"({"id":"a1","subject_id":"s1","teacher_ids":[],"student_set_ids":[],"blocks":[],)"
       R"("preferred_room_ids":null})",
       "invalid type: null, expected a sequence at line 1 column 104", kAsText},
      {"without subject and blocks", R"({"id":"a1","teacher_ids":[],"student_set_ids":[]})",
       "missing field `subject_id` at line 1 column 49", kAsText},
      {"array of four", R"(["a1","s1",["t1"],["c1"]])",
       "invalid length 4, expected struct Activity with 8 elements at line 1 column 25", kAsText},
      {"array of five: the blocks are missing", R"(["a1","s1",["t1"],["c1"],null])",
       "invalid length 6, expected struct Activity with 8 elements at line 1 column 30", kAsText},
      {"array of six", R"(["a1","s1",["t1"],["c1"],null,[]])",
       "invalid length 6, expected struct Activity with 8 elements at line 1 column 33", kAsText},
      {"array of nine", R"(["a1","s1",[],[],null,[],[],null,1])",
       "trailing characters at line 1 column 34",
       "invalid length 9, expected fewer elements in array"},
      {"a failing block fails the activity", R"(["a1","s1",[],[],null,[],[[1],[]]])",
       "invalid length 0, expected struct ActivityBlock with 3 elements at line 1 column 32",
       kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<Activity>(c.input, c.text_outcome, c.value_outcome);
  }
}

// Without the id the positions move down by one against Activity: counted from 0, the room is
// element 3, preferred rooms 4 and blocks 5. An array of four gets the default for preferred rooms
// and fails at the blocks with length 5, the same number an array of five reports.
TEST(ActivityInputCodec, ReadsEveryEdgeCaseOnBothRoads) {
  constexpr const char* kInput =
      R"({"subject_id":"s1","teacher_ids":["t1"],"student_set_ids":["c1"],"room_id":null,)"
      R"("preferred_room_ids":[],"blocks":[],"option_group_id":null})";
  const struct {
    const char* name;
    const char* input;
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"an id is skipped like any unknown key",
       R"({"id":"a1","subject_id":"s1","teacher_ids":["t1"],"student_set_ids":["c1"],)"
       R"("blocks":[]})",
       kInput, kAsText},
      {"array of six", R"(["s1",["t1"],["c1"],null,[],[]])", kInput, kAsText},
      {"array of three", R"(["s1",["t1"],["c1"]])",
       "invalid length 3, expected struct ActivityInput with 7 elements at line 1 column 20",
       kAsText},
      {"array of four", R"(["s1",["t1"],["c1"],null])",
       "invalid length 5, expected struct ActivityInput with 7 elements at line 1 column 25",
       kAsText},
      {"array of five", R"(["s1",["t1"],["c1"],null,[]])",
       "invalid length 5, expected struct ActivityInput with 7 elements at line 1 column 28",
       kAsText},
      {"input given a number", "5",
       "invalid type: integer `5`, expected struct ActivityInput at line 1 column 1", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<ActivityInput>(c.input, c.text_outcome, c.value_outcome);
  }
}

TEST(ActivityInputCodec, BecomesTheActivityWithItsIdAndEveryField) {
  // The seven elements are given in full and differ from the defaults, so a field lost on the way
  // to the activity shows in the written text.
  Result<ActivityInput> input = read_json<ActivityInput>(
      R"(["s1",["t1","t2"],["g1"],"r1",["r2"],[[2,"Free",[0,1]]],"lv2-3e"])");
  ASSERT_TRUE(input.ok()) << input.error().text;
  // Comparing the whole text also covers list order and the nested block: [2,"Free",[0,1]] must
  // come out with day 0 and period 1.
  EXPECT_EQ(
      to_compact_json(activity_with_id("a7", input.value())),
      R"({"id":"a7","subject_id":"s1","teacher_ids":["t1","t2"],"student_set_ids":["g1"],)"
      R"("room_id":"r1","preferred_room_ids":["r2"],"blocks":[{"duration":2,)"
      R"("relation":"Free","locked_slot":{"day":0,"period":1}}],"option_group_id":"lv2-3e"})");
}

}  // namespace
}  // namespace vorne::model
