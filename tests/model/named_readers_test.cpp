/*
 * Calls the readers of single records, lists and enums directly and checks the values or the exact
 * failure texts they give. One test hands an empty array to ten array readers and compares each
 * failure with the record name and field count expected. The other reads well-formed and faulty
 * input from parsed values and from raw text, then writes a constraint kind back out. Values come
 * from a small parse helper, so a typing slip in a literal shows up as its own failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model.hpp"

namespace vorne::model {
namespace {

// A parse failure is recorded without stopping the test, and a default value is handed back so
// that the caller still has something to read. The error text is only asked for when the check has
// failed.
json::Value parsed(std::string_view text) {
  Result<json::Value> value = json::parse_value(text);
  EXPECT_TRUE(value.ok()) << value.error().text;
  return value.ok() ? value.value() : json::Value();
}

// The readers named after each record take the shape of value their callers already checked:
// an array reader names its own record when the array is short.
TEST(NamedRecordReaders, ReadTheirShapeAndNameTheirRecord) {
  const json::Value short_array = parsed("[]");
  // The pointer is dereferenced unchecked, so the literal above has to be an array.
  const json::Array& empty = *short_array.as_array();
  const struct {
    const char* name;
    // Owns its text, because the results the readers return are temporaries that are gone once the
    // table is built.
    std::string outcome;
    const char* expected;
  } kCases[] = {
      {"identity", read_institution_info_from_array(empty).error().text,
       "invalid length 0, expected struct InstitutionInfo with 9 elements"},
      {"teacher", read_teacher_from_array(empty).error().text,
       "invalid length 0, expected struct Teacher with 7 elements"},
      {"subject", read_subject_from_array(empty).error().text,
       "invalid length 0, expected struct Subject with 5 elements"},
      {"room", read_room_from_array(empty).error().text,
       "invalid length 0, expected struct Room with 6 elements"},
      {"student set", read_student_set_from_array(empty).error().text,
       "invalid length 0, expected struct StudentSet with 7 elements"},
      {"vacation", read_vacation_from_array(empty).error().text,
       "invalid length 0, expected struct Vacation with 3 elements"},
      {"activity", read_activity_from_array(empty).error().text,
       "invalid length 0, expected struct Activity with 8 elements"},
      {"block", read_activity_block_from_array(empty).error().text,
       "invalid length 0, expected struct ActivityBlock with 3 elements"},
      {"activity input", read_activity_input_from_array(empty).error().text,
       "invalid length 0, expected struct ActivityInput with 7 elements"},
      {"constraint", read_constraint_from_array(empty).error().text,
       "invalid length 0, expected struct Constraint with 3 elements"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.outcome, c.expected);
  }
}

TEST(NamedRecordReaders, ReadObjectsListsAndEnumsOnBothRoads) {
  // The keys stand in another order than the members of Constraint below, which shows that an
  // object is matched by key and not by position.
  const json::Value rule =
      parsed(R"({"is_hard":false,"kind":{"AllClassesMaxHolesPerDay":{"max":1}},"id":"c"})");
  Result<Constraint> from_object = read_constraint_from_object(*rule.as_object());
  ASSERT_TRUE(from_object.ok()) << from_object.error().text;
  EXPECT_EQ(from_object.value(), (Constraint{"c", AllClassesMaxHolesPerDay{1}, false}));

  // One list may mix both forms. The first teacher gives three of seven elements and the rest fall
  // back to defaults.
  const json::Value teachers =
      parsed(R"([["t1","A","A"],{"id":"t2","name":"B","short_name":"B"}])");
  Result<std::vector<Teacher>> list = read_teacher_list_from_value(*teachers.as_array());
  ASSERT_TRUE(list.ok()) << list.error().text;
  EXPECT_EQ(list.value().size(), 2u);
  // The failure names the record expected of the element, not the list around it.
  EXPECT_EQ(read_room_list_value(parsed("[5]")).error().text,
            "invalid type: integer `5`, expected struct Room");

  // A variant without fields can be an object whose single key holds null, or a plain string as in
  // the relation below.
  EXPECT_EQ(read_student_set_level_value(parsed(R"({"Group":null})")).value(),
            StudentSetLevel::Group);
  EXPECT_EQ(read_school_type_value(parsed("null")).error().text,
            "invalid type: null, expected string or map");
  EXPECT_EQ(read_block_relation_value(parsed(R"("AdjacentSameDay")")).value(),
            BlockRelation::AdjacentSameDay);

  // From text, a variant's fields may come as an array by position, so `[4]` sets period to 4. The
  // same JSON as a parsed value is refused further down, where only an object will do.
  json::TextReader reader(R"( {"OneHourBlocksFromPeriod": [4]} )");
  Result<ConstraintKind> kind = read_constraint_kind(reader);
  ASSERT_TRUE(kind.ok()) << kind.error().text;
  EXPECT_EQ(kind.value(), ConstraintKind(OneHourBlocksFromPeriod{4}));
  EXPECT_EQ(read_constraint_kind_value(parsed(R"({"OneHourBlocksFromPeriod": [4]})")).error().text,
            "invalid type: sequence, expected struct variant");

  // The kind was read from an array but is written with its field named. The text is compared
  // while the writer is still alive, so nothing may be held back until its destruction.
  std::string out;
  json::CompactWriter writer(out);
  write_constraint_kind(kind.value(), writer);
  EXPECT_EQ(out, R"({"OneHourBlocksFromPeriod":{"period":4}})");
}

}  // namespace
}  // namespace vorne::model
