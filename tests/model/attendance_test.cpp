/*
 * Checks how attendance exceptions and their two enums are read and written as JSON. The main
 * table sends object and array forms through expect_both_roads, with most object rows built by
 * exception_with so that a row shows just the part it varies. Further tests read a list of
 * exceptions, take the enum names through both roads and the pretty writer, and call the status
 * field writer on its own.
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
using Exceptions = std::vector<AttendanceException>;

// The five keys without a default, then whatever a case adds.
std::string exception_with(const std::string& status, const std::string& more = "",
                           const std::string& block_index = "0") {
  // Status, block index and the added keys go in as raw JSON: a status name needs its own quotes,
  // and added keys must start with a comma. With the default block index the status value starts
  // at column 76, so "Held" with its quotes ends at 81, the column its failure names. A longer
  // block index moves that start.
  return R"({"id":"e1","activity_id":"a1","block_index":)" + block_index +
         R"(,"date":"2025-10-06","status":)" + status + more + "}";
}

// The block index digit stands at offset 44, counted from 0, and the row for block index 2
// replaces that one character. Changing the length of an id here would make that replacement hit
// another byte.
constexpr const char* kWrittenMinimal =
    R"({"id":"e1","activity_id":"a1","block_index":0,"date":"2025-10-06","status":"Absent",)"
    R"("makeup_date":null,"note":null,"reason":null,"validated":false})";

// An object may leave out the last four fields, but an array must reach the note: seven elements
// read, six fail with length 6. A null is fine for the reason and refused for validated, whose
// default stands for an absent key alone. When several keys are missing, the first in declaration
// order is named, whatever the order of the input. A repeated key fails on the text road, while
// the value road keeps the last one, here the note "x".
TEST(AttendanceExceptionCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    std::string input;
    std::string text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"five keys: the others are none and not validated", exception_with(R"("Absent")"),
       kWrittenMinimal, kAsText},
      {"every key",
       exception_with(
           R"("MadeUp")",
           R"(,"makeup_date":"2025-10-09","note":"Rattrapée le jeudi","reason":"Strike","validated":true)"),
       R"({"id":"e1","activity_id":"a1","block_index":0,"date":"2025-10-06","status":"MadeUp",)"
       R"("makeup_date":"2025-10-09","note":"Rattrapée le jeudi","reason":"Strike","validated":true})",
       kAsText},
      {"seven elements: no reason, not validated",
       R"(["e1","a1",0,"2025-10-06","Absent",null,null])", kWrittenMinimal, kAsText},
      {"eight elements: not validated",
       R"(["e1","a1",0,"2025-10-06","Cancelled",null,"Grève","Strike"])",
       R"({"id":"e1","activity_id":"a1","block_index":0,"date":"2025-10-06","status":"Cancelled",)"
       R"("makeup_date":null,"note":"Grève","reason":"Strike","validated":false})",
       kAsText},
      {"six elements", R"(["e1","a1",0,"2025-10-06","Absent",null])",
       "invalid length 6, expected struct AttendanceException with 9 elements at line 1 column 40",
       kAsText},
      {"ten elements", R"(["e1","a1",0,"d","Absent",null,null,null,false,1])",
       "trailing characters at line 1 column 48",
       "invalid length 10, expected fewer elements in array"},
      {"status Held is no variant", exception_with(R"("Held")"),
       "unknown variant `Held`, expected one of `Absent`, `MadeUp`, `Cancelled` at line 1 column "
       "81",
       kAsText},
      {"status in lower case", exception_with(R"("absent")"),
       "unknown variant `absent`, expected one of `Absent`, `MadeUp`, `Cancelled` at line 1 "
       "column 83",
       kAsText},
      {"status as a one-member object holding null", exception_with(R"({"Cancelled":null})"),
       R"({"id":"e1","activity_id":"a1","block_index":0,"date":"2025-10-06","status":"Cancelled",)"
       R"("makeup_date":null,"note":null,"reason":null,"validated":false})",
       kAsText},
      {"status object holding true", exception_with(R"({"Cancelled":true})"),
       "invalid type: boolean `true`, expected unit at line 1 column 92", kAsText},
      {"status as a number", exception_with("1"), "expected value at line 1 column 76",
       "invalid type: integer `1`, expected string or map"},
      {"status missing", R"({"id":"e1","activity_id":"a1","block_index":0,"date":"2025-10-06"})",
       "missing field `status` at line 1 column 66", kAsText},
      {"several keys missing: the first declared is named", R"({"status":"Absent","date":"d"})",
       "missing field `id` at line 1 column 30", kAsText},
      {"reason null", exception_with(R"("Absent")", R"(,"reason":null)"), kWrittenMinimal, kAsText},
      {"reason no variant", exception_with(R"("Absent")", R"(,"reason":"Maladie")"),
       "unknown variant `Maladie`, expected one of `PersonalLeave`, `Strike`, `Exam`, `Visit`, "
       "`Incident`, `Death`, `Council`, `Holiday`, `Other` at line 1 column 102",
       kAsText},
      {"validated null", exception_with(R"("Absent")", R"(,"validated":null)"),
       "invalid type: null, expected a boolean at line 1 column 100", kAsText},
      {"block index 2", exception_with(R"("Absent")", "", "2"),
       std::string(kWrittenMinimal).replace(44, 1, "2"), kAsText},
      {"block index 2.0", exception_with(R"("Absent")", "", "2.0"),
       "invalid type: floating point `2.0`, expected usize at line 1 column 47", kAsText},
      {"block index -1", exception_with(R"("Absent")", "", "-1"),
       "invalid value: integer `-1`, expected usize at line 1 column 46", kAsText},
      {"makeup date as a number", exception_with(R"("MadeUp")", R"(,"makeup_date":5)"),
       "invalid type: integer `5`, expected a string at line 1 column 99", kAsText},
      {"note given twice", exception_with(R"("Absent")", R"(,"note":null,"note":"x")"),
       "duplicate field `note` at line 1 column 102",
       R"({"id":"e1","activity_id":"a1","block_index":0,"date":"2025-10-06","status":"Absent",)"
       R"("makeup_date":null,"note":"x","reason":null,"validated":false})"},
      {"a string where the record stands", R"("e1")",
       "invalid type: string \"e1\", expected struct AttendanceException at line 1 column 4",
       kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<AttendanceException>(c.input, c.text_outcome, c.value_outcome);
  }
}

TEST(AttendanceExceptionCodec, KeepsExceptionsOfTheSameSessionInOrder) {
  // Both exceptions carry the same id, activity, block and date, so a reader that merged entries
  // by one of these would return a single element.
  const std::string twice = "[" + exception_with(R"("Absent")") + "," +
                            exception_with(R"("Cancelled")", R"(,"note":"second")") + "]";
  Result<Exceptions> read = read_json<Exceptions>(twice);
  ASSERT_TRUE(read.ok()) << read.error().text;
  // Stops the test before the indexing below when the size is wrong.
  ASSERT_EQ(read.value().size(), 2u);
  // The status marks the first entry and the note the second, so swapped entries fail both checks.
  EXPECT_EQ(read.value()[0].status, AttendanceStatus::Absent);
  EXPECT_EQ(read.value()[1].note, "second");
}

TEST(AttendanceEnums, WriteEveryVariantAsItsBareNameAndReadItBack) {
  // The names are listed by hand, so a new variant is covered by these loops once its name is
  // added to the list.
  for (const char* name : {"Absent", "MadeUp", "Cancelled"}) {
    SCOPED_TRACE(name);
    // The quoted name serves as input and as expected output, because a variant is written as a
    // plain JSON string.
    const std::string text = std::string("\"") + name + "\"";
    expect_both_roads<AttendanceStatus>(text, text, kAsText);
    // A single string has nothing to indent, so the pretty text must equal the compact one,
    // without a line break at the end.
    EXPECT_EQ(to_pretty_json(read_json<AttendanceStatus>(text).value()), text);
  }
  for (const char* name : {"PersonalLeave", "Strike", "Exam", "Visit", "Incident", "Death",
                           "Council", "Holiday", "Other"}) {
    SCOPED_TRACE(name);
    const std::string text = std::string("\"") + name + "\"";
    expect_both_roads<AttendanceReason>(text, text, kAsText);
    EXPECT_EQ(to_pretty_json(read_json<AttendanceReason>(text).value()), text);
  }
}

// The field writer adds a key and its value to an object that is already open, which is why the
// test opens and closes the braces itself. Without begin_object the key would have no object to
// belong to.
TEST(AttendanceEnums, StatusFieldWriterWritesKeyAndName) {
  std::string out;
  json::CompactWriter writer(out);
  writer.begin_object();
  write_attendance_status_field(AttendanceStatus::MadeUp, writer);
  writer.end_object();
  EXPECT_EQ(out, R"({"status":"MadeUp"})");
}

}  // namespace
}  // namespace vorne::model
