/*
 * Covers the JSON form of the academic calendar and of the non-teaching periods inside it. Two
 * tables run through expect_both_roads, one for the calendar and one for a single period. The
 * remaining tests call the model's functions directly: the pretty writer in the middle of a larger
 * object, and the value readers on input of the wrong type. Dates pass through as plain text in
 * these tests, so what is checked is structure and not the calendar itself.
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
using Periods = std::vector<NonTeachingPeriod>;

// The written form of a calendar with nothing set. Both an empty object and an array of two nulls
// must lead to it.
constexpr const char* kEmptyCalendar =
    R"({"year_start_date":null,"year_end_date":null,"non_teaching_periods":[]})";

// As keys the two dates may be absent, but an array has to hold both: one element fails with
// length 1, two nulls read and the period list defaults to empty. That list may be absent but not
// null. With several wrong values the text road stops at the first in the input, year_start_date,
// while the value road goes by sorted keys and reports non_teaching_periods first, since n comes
// before y.
TEST(AcademicCalendarCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"empty object", "{}", kEmptyCalendar, kAsText},
      {"empty array", "[]",
       "invalid length 0, expected struct AcademicCalendar with 3 elements at line 1 column 2",
       kAsText},
      {"array of the start date alone", R"(["2025-10-01"])",
       "invalid length 1, expected struct AcademicCalendar with 3 elements at line 1 column 14",
       kAsText},
      {"array of two nulls", "[null,null]", kEmptyCalendar, kAsText},
      {"array of four elements", "[null,null,[],1]", "trailing characters at line 1 column 15",
       "invalid length 4, expected fewer elements in array"},
      {"periods given null", R"({"non_teaching_periods":null})",
       "invalid type: null, expected a sequence at line 1 column 28", kAsText},
      {"start date given null", R"({"year_start_date":null,"year_end_date":"2026-07-31"})",
       R"({"year_start_date":null,"year_end_date":"2026-07-31","non_teaching_periods":[]})",
       kAsText},
      {"start date as a whole number", R"({"year_start_date":2025})",
       "invalid type: integer `2025`, expected a string at line 1 column 23", kAsText},
      {"start date given twice", R"({"year_start_date":null,"year_start_date":"x"})",
       "duplicate field `year_start_date` at line 1 column 41",
       R"({"year_start_date":"x","year_end_date":null,"non_teaching_periods":[]})"},
      {"a key of no field is skipped and not written back",
       R"({"zone":{"a":[1]},"year_end_date":"2026-07-31"})",
       R"({"year_start_date":null,"year_end_date":"2026-07-31","non_teaching_periods":[]})",
       kAsText},
      {"several wrong keys: the value road reports the first in key order",
       R"({"year_start_date":1,"year_end_date":2,"non_teaching_periods":3})",
       "invalid type: integer `1`, expected a string at line 1 column 20",
       "invalid type: integer `3`, expected a sequence"},
      {"a period as an array and one as an object",
       R"({"non_teaching_periods":[["p1","Toussaint","2025-10-30","2025-11-03"],)"
       R"({"end_date":"2026-01-02","id":"p2","label":"Noël","start_date":"2025-12-20"}]})",
       R"({"year_start_date":null,"year_end_date":null,"non_teaching_periods":[)"
       R"({"id":"p1","label":"Toussaint","start_date":"2025-10-30","end_date":"2025-11-03"},)"
       R"({"id":"p2","label":"Noël","start_date":"2025-12-20","end_date":"2026-01-02"}]})",
       kAsText},
      {"a period given as a string", R"({"non_teaching_periods":["Tabaski"]})",
       "invalid type: string \"Tabaski\", expected struct NonTeachingPeriod at line 1 column 34",
       kAsText},
      {"calendar given null", "null",
       "invalid type: null, expected struct AcademicCalendar at line 1 column 4", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<AcademicCalendar>(c.input, c.text_outcome, c.value_outcome);
  }
}

// The four fields are required and may not be null, though an empty label is kept. The dates are
// texts that nobody compares or parses here: an end before its start and words such as "lundi"
// read and come back unchanged. Code that needs real dates cannot rely on the reader for that.
TEST(NonTeachingPeriodCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"without end date", R"({"id":"p1","label":"Pâques","start_date":"2026-04-04"})",
       "missing field `end_date` at line 1 column 55", kAsText},
      {"without id and label", R"({"start_date":"a","end_date":"b"})",
       "missing field `id` at line 1 column 33", kAsText},
      {"label null", R"({"id":"p1","label":null,"start_date":"a","end_date":"b"})",
       "invalid type: null, expected a string at line 1 column 23", kAsText},
      {"empty label", R"(["p1","","a","b"])",
       R"({"id":"p1","label":"","start_date":"a","end_date":"b"})", kAsText},
      {"end before start and dates that are no dates",
       R"(["p1","Magal","2026-08-12","2026-08-10"])",
       R"({"id":"p1","label":"Magal","start_date":"2026-08-12","end_date":"2026-08-10"})", kAsText},
      {"free text as dates", R"(["p1","Grève","lundi","mardi"])",
       R"({"id":"p1","label":"Grève","start_date":"lundi","end_date":"mardi"})", kAsText},
      {"array of three", R"(["p1","Magal","a"])",
       "invalid length 3, expected struct NonTeachingPeriod with 4 elements at line 1 column 18",
       kAsText},
      {"label given twice", R"({"id":"p","label":"a","label":"b","start_date":"a","end_date":"b"})",
       "duplicate field `label` at line 1 column 29",
       R"({"id":"p","label":"b","start_date":"a","end_date":"b"})"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<NonTeachingPeriod>(c.input, c.text_outcome, c.value_outcome);
  }
}

TEST(AcademicCalendarCodec, WritesTheEmptyCalendarOnFiveLinesUnderItsKey) {
  std::string out;
  // The writer is handed from call to call because it carries the nesting depth: the calendar's
  // fields must be indented by four spaces since the object around it is already open.
  json::PrettyWriter writer(out);
  writer.begin_object();
  writer.key("calendar");
  write_academic_calendar_pretty(AcademicCalendar{}, writer);
  // A key after the calendar shows that its writer closed its own object and left the outer one
  // open, with the comma and the indentation of two spaces in place.
  writer.key("next");
  writer.null();
  writer.end_object();
  EXPECT_EQ(out,
            "{\n"
            "  \"calendar\": {\n"
            "    \"year_start_date\": null,\n"
            "    \"year_end_date\": null,\n"
            "    \"non_teaching_periods\": []\n"
            "  },\n"
            "  \"next\": null\n"
            "}");
}

TEST(AcademicCalendarCodec, ValueReaderRefusesWhatIsNeitherObjectNorArray) {
  // A default json::Value is null, as the expected text shows. The failure ends without a
  // position, because a parsed value no longer knows where it stood in the text.
  Result<AcademicCalendar> read = read_academic_calendar_value(json::Value());
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().text, "invalid type: null, expected struct AcademicCalendar");
  // The list itself is a valid array here, so the failure has to come from its element: the list
  // reader passes on the text of the period reader unchanged.
  Result<json::Value> periods = json::parse_value(R"([5])");
  ASSERT_TRUE(periods.ok());
  Result<Periods> list = read_non_teaching_period_list_value(periods.value());
  ASSERT_FALSE(list.ok());
  EXPECT_EQ(list.error().text, "invalid type: integer `5`, expected struct NonTeachingPeriod");
}

}  // namespace
}  // namespace vorne::model
