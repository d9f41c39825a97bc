/*
 * Checks how a Room, and a list of rooms, is read from text and from a parsed value. Small
 * builders put a capacity into an otherwise valid room and give the text expected back, so a row
 * shows little but the value under test. Each input then goes through a shared check that compares
 * both ways of reading with the expected JSON or error. The ids a room refers to are taken as
 * plain text, with no lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "both_roads.hpp"
#include "model/model.hpp"

namespace vorne::model {
namespace {

using testing::expect_both_roads;
using testing::kAsText;

// The written form always names the two optional fields, as null when they are unset, even though
// the input may leave them out.
constexpr const char* kBareRoom =
    R"({"id":"r1","name":"Salle 1","capacity":40,"is_shared":false,"room_type":null,)"
    R"("main_class_id":null})";

// A room whose capacity is given as `capacity` (the value starts at column 40).
std::string room_with_capacity(std::string_view capacity) {
  // The capacity is pasted in as raw JSON without quotes, so it can also be a malformed or wrongly
  // typed value.
  return R"({"id":"r1","name":"Salle 1","capacity":)" + std::string(capacity) +
         R"(,"is_shared":false})";
}

// Must stay in step with the builder above: same room, plus the two null members the writer adds.
std::string written_room_with_capacity(std::string_view capacity) {
  return R"({"id":"r1","name":"Salle 1","capacity":)" + std::string(capacity) +
         R"(,"is_shared":false,"room_type":null,"main_class_id":null})";
}

// The first four fields are required and the last two may be left out, in an array as in an
// object. So four elements are enough, while three fail with length 3 at the closing bracket.
TEST(RoomCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    std::string input;
    // For a bad capacity the column is that of its last byte: `-1` starts at 40 and is reported at
    // 41, and the ten digits of 4294967296 end at 49.
    std::string text_outcome;
    // When `room_type` comes twice, the text reader refuses the second even though the first was
    // null: having been seen is what counts, not having a value. The parsed object has kept only
    // the last one, `Labo`.
    const char* value_outcome;
  } kCases[] = {
      {"only the required keys", room_with_capacity("40"), kBareRoom, kAsText},
      {"array of four", R"(["r1","Salle 1",40,false])", kBareRoom, kAsText},
      {"array of six", R"(["r1","Labo SVT",30,true,"Laboratoire","c1"])",
       R"({"id":"r1","name":"Labo SVT","capacity":30,"is_shared":true,)"
       R"("room_type":"Laboratoire","main_class_id":"c1"})",
       kAsText},
      {"array of three", R"(["r1","Salle 1",40])",
       "invalid length 3, expected struct Room with 6 elements at line 1 column 19", kAsText},
      {"empty array", "[]",
       "invalid length 0, expected struct Room with 6 elements at line 1 column 2", kAsText},
      {"array of seven", R"(["r1","S",1,false,null,null,7])",
       "trailing characters at line 1 column 29",
       "invalid length 7, expected fewer elements in array"},
      {"no seats", room_with_capacity("0"), written_room_with_capacity("0"), kAsText},
      {"largest capacity", room_with_capacity("4294967295"),
       written_room_with_capacity("4294967295"), kAsText},
      {"negative capacity", room_with_capacity("-1"),
       "invalid value: integer `-1`, expected u32 at line 1 column 41", kAsText},
      {"capacity beyond 32 bits", room_with_capacity("4294967296"),
       "invalid value: integer `4294967296`, expected u32 at line 1 column 49", kAsText},
      {"fractional capacity", room_with_capacity("12.5"),
       "invalid type: floating point `12.5`, expected u32 at line 1 column 43", kAsText},
      {"is_shared given 1", R"({"id":"r1","name":"Salle 1","capacity":40,"is_shared":1})",
       "invalid type: integer `1`, expected a boolean at line 1 column 55", kAsText},
      {"capacity spelt with a capital",
       R"({"id":"r1","name":"Salle 1","Capacity":40,"is_shared":false})",
       "missing field `capacity` at line 1 column 60", kAsText},
      {"room_type given twice, first null",
       R"({"id":"r1","name":"Salle 1","capacity":40,"is_shared":false,"room_type":null,)"
       R"("room_type":"Labo"})",
       "duplicate field `room_type` at line 1 column 88",
       R"({"id":"r1","name":"Salle 1","capacity":40,"is_shared":false,"room_type":"Labo",)"
       R"("main_class_id":null})"},
      {"empty room type is not none",
       R"({"id":"r1","name":"Salle 1","capacity":40,"is_shared":false,"room_type":""})",
       R"({"id":"r1","name":"Salle 1","capacity":40,"is_shared":false,"room_type":"",)"
       R"("main_class_id":null})",
       kAsText},
      {"main class naming no student set", R"(["r1","Salle 1",40,false,null,"nowhere"])",
       R"({"id":"r1","name":"Salle 1","capacity":40,"is_shared":false,"room_type":null,)"
       R"("main_class_id":"nowhere"})",
       kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<Room>(c.input, c.text_outcome, c.value_outcome);
  }
}

// The outer bracket belongs to the list, so each element must itself be an array or an object. A
// bare id such as `"r1"` is not taken as a short form of a room.
TEST(RoomCodec, RefusesAnElementOfAnotherKindInTheList) {
  const struct {
    const char* name;
    const char* input;
    const char* text_outcome;
  } kCases[] = {
      {"null", "[null]", "invalid type: null, expected struct Room at line 1 column 5"},
      {"string", R"(["r1"])",
       "invalid type: string \"r1\", expected struct Room at line 1 column 5"},
      {"number", "[40]", "invalid type: integer `40`, expected struct Room at line 1 column 3"},
      {"boolean", "[true]",
       "invalid type: boolean `true`, expected struct Room at line 1 column 5"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The list type is what makes the check read the outer array as a list and not as the fields
    // of one room.
    expect_both_roads<std::vector<Room>>(c.input, c.text_outcome, kAsText);
  }
}

}  // namespace
}  // namespace vorne::model
