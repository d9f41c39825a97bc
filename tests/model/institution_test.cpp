/*
 * Pins the JSON form of a whole Institution at its top level: which keys are required, what the
 * others default to, how an array stands in for the object, and the exact error texts and
 * positions. Small helpers build inputs and outcomes from the constants, so a row can show just
 * the member or values that matter. The table runs through expect_both_roads; the later tests
 * cover free-form templates, the nesting limit, what may follow a document, the answer writers and
 * the argument reader.
 */
#include <gtest/gtest.h>

#include <string>

#include "both_roads.hpp"
#include "model/model.hpp"

namespace vorne::model {
namespace {

using testing::expect_both_roads;
using testing::kAsText;

// This text is 150 bytes long, and the column expected for a trailing comment in a later test,
// 152, rests on that: byte 151 is the space and byte 152 the first slash. A longer name would move
// it.
constexpr const char* kEightKeys =
    R"({"name":"CEM Thiaroye","time_grid":{"days":[],"periods":[]},"teachers":[],"subjects":[],)"
    R"("rooms":[],"student_sets":[],"activities":[],"constraints":[]})";

// The eight keys again with every default written: 24 keys in their order.
constexpr const char* kWrittenDefaults =
    R"({"name":"CEM Thiaroye","info":{"school_type":"Cem","address":"","region":"","academie":"",)"
    R"("ief":"","director_name":"","phone":"","email":"","school_year":""},)"
    R"("time_grid":{"days":[],"periods":[]},"teachers":[],"subjects":[],"rooms":[],)"
    R"("student_sets":[],"activities":[],"constraints":[],"vacations":[],"last_generation":null,)"
    R"("calendar":{"year_start_date":null,"year_end_date":null,"non_teaching_periods":[]},)"
    R"("attendance_exceptions":[],"evaluation_periods":[],"surveillance_sessions":[],)"
    R"("additional_staff":[],"surveillance_disciplines":[],)"
    R"("surveillance_settings":{"avoid_teacher_own_subject":true,"avoid_teacher_own_class":true,)"
    R"("max_per_day":0,"max_hours_per_day":0.0,"respect_teaching_schedule":true,)"
    R"("min_hours_per_day":4.0},"surveillance_templates":[],"surveillance_constraints":[],)"
    R"("last_surveillance_generation":null,"surveillance_generation_history":[],)"
    R"("generation_history":[],"replaced_timetables":[]})";

// The closing bracket is left off so that nine_values_and can append to the list. There are nine
// values against eight keys because an array goes by position: the identity stands second and has
// to be given before the grid, although an object may leave out its key.
constexpr const char* kNineValues =
    R"(["CEM Thiaroye",["Cem","","","","","","","",""],[[],[]],[],[],[],[],[],[])";

// The eight required keys, then one more member.
std::string eight_keys_and(const std::string& member) {
  // Inserting at index 1 puts the member first, right after the opening brace, so it starts at
  // column 2: with "calendar":null the null ends at column 16. It also makes an added name the
  // earlier of two, and the value road, which keeps the later one, still gives CEM Thiaroye.
  return std::string(kEightKeys).insert(1, member + ",");
}

// The nine required values, then more.
std::string nine_values_and(const std::string& more) {
  // more is either empty or begins with its own comma.
  return std::string(kNineValues) + more + "]";
}

// The written defaults with the value of one key replaced (defaults hold no brackets in texts).
std::string written_defaults_with(const std::string& key, const std::string& value) {
  std::string text = kWrittenDefaults;
  // The key must be present in kWrittenDefaults. The 3 covers its two quotes and the colon, so
  // start is the first byte of the value.
  const std::size_t start = text.find("\"" + key + "\":") + key.size() + 3;
  std::size_t end = start;
  int depth = 0;
  // Walks to the first comma or closing brace outside the value's own brackets. For the value []
  // the depth goes to 1, then back to 0, and end stops on the comma two bytes after start; in the
  // settings object the commas between members are passed over at depth 1. The closing brace ends
  // the walk for the last key.
  do {
    if (text[end] == '{' || text[end] == '[') ++depth;
    if (text[end] == '}' || text[end] == ']') --depth;
    ++end;
  } while (depth > 0 || (text[end] != ',' && text[end] != '}'));
  return text.replace(start, end - start, value);
}

TEST(InstitutionCodec, ReadsEveryEdgeCaseOnBothRoads) {
  // In array form the length in an error is the index of the first absent value that has no
  // default. For the name alone, the identity at index 1 takes its default and the grid at index 2
  // has none, hence length 2 from an array of one. From the tenth value on there are defaults, so
  // nine values are enough.
  const struct {
    const char* name;
    // A scalar of the wrong kind is reported at its last byte, but a map in place of a sequence at
    // the byte before its brace: for the templates given {} that is the colon, column 26.
    std::string input;
    // Held as a std::string because one row's outcome is a temporary made by
    // written_defaults_with; a plain pointer to it would dangle by the time the loop runs.
    std::string text_outcome;
    // The roads also part over order. For teachers 5 and activities "x", the text road stops at
    // the first fault in the document, teachers at column 13, while the value road goes through
    // the keys in order and meets activities first.
    const char* value_outcome;
  } kCases[] = {
      {"the eight required keys", kEightKeys, kWrittenDefaults, kAsText},
      {"empty object", "{}", "missing field `name` at line 1 column 2", kAsText},
      {"without grid and constraints: the grid is named", R"({"name":"x","teachers":[]})",
       "missing field `time_grid` at line 1 column 26", kAsText},
      {"no last generation", eight_keys_and(R"("last_generation":null)"), kWrittenDefaults,
       kAsText},
      {"no current plan", eight_keys_and(R"("last_surveillance_generation":null)"),
       kWrittenDefaults, kAsText},
      {"calendar null", eight_keys_and(R"("calendar":null)"),
       "invalid type: null, expected struct AcademicCalendar at line 1 column 16", kAsText},
      {"identity null", eight_keys_and(R"("info":null)"),
       "invalid type: null, expected struct InstitutionInfo at line 1 column 12", kAsText},
      {"settings null", eight_keys_and(R"("surveillance_settings":null)"),
       "invalid type: null, expected struct SurveillanceSettings at line 1 column 29", kAsText},
      {"vacations null", eight_keys_and(R"("vacations":null)"),
       "invalid type: null, expected a sequence at line 1 column 17", kAsText},
      {"attendance null", eight_keys_and(R"("attendance_exceptions":null)"),
       "invalid type: null, expected a sequence at line 1 column 29", kAsText},
      {"last generation of another kind", eight_keys_and(R"("last_generation":true)"),
       "invalid type: boolean `true`, expected struct GenerationResult at line 1 column 23",
       kAsText},
      {"current plan of another kind", eight_keys_and(R"("last_surveillance_generation":"x")"),
       "invalid type: string \"x\", expected struct SurveillanceGenerationResult at line 1 "
       "column 35",
       kAsText},
      {"templates of another kind", eight_keys_and(R"("surveillance_templates":{})"),
       "invalid type: map, expected a sequence at line 1 column 26", kAsText},
      {"a key of no field is skipped", eight_keys_and(R"("version":{"majeure":2})"),
       kWrittenDefaults, kAsText},
      {"name given twice", eight_keys_and(R"("name":"A")"),
       "duplicate field `name` at line 1 column 18", kWrittenDefaults},
      {"settings holding one key",
       eight_keys_and(R"("surveillance_settings":{"max_hours_per_day":4.5})"),
       written_defaults_with("surveillance_settings",
                             R"({"avoid_teacher_own_subject":true,"avoid_teacher_own_class":true,)"
                             R"("max_per_day":0,"max_hours_per_day":4.5,)"
                             R"("respect_teaching_schedule":true,"min_hours_per_day":4.0})"),
       kAsText},
      {"value errors come before missing keys, in key order on the value road",
       R"({"teachers":5,"activities":"x"})",
       "invalid type: integer `5`, expected a sequence at line 1 column 13",
       "invalid type: string \"x\", expected a sequence"},
      {"null document", "null",
       "invalid type: null, expected struct Institution at line 1 column 4", kAsText},
      {"array of nine values", nine_values_and(""), kWrittenDefaults, kAsText},
      {"array of eight values", R"(["n",["Cem","","","","","","","",""],[[],[]],[],[],[],[],[]])",
       "invalid length 8, expected struct Institution with 24 elements at line 1 column 60",
       kAsText},
      {"array of three values", R"(["n",{},[[],[]]])",
       "missing field `school_type` at line 1 column 7", kAsText},
      {"array of two values", R"(["n",["Cem","","","","","","","",""]])",
       "invalid length 2, expected struct Institution with 24 elements at line 1 column 37",
       kAsText},
      {"array of the name alone", R"(["n"])",
       "invalid length 2, expected struct Institution with 24 elements at line 1 column 5",
       kAsText},
      {"empty array", "[]",
       "invalid length 0, expected struct Institution with 24 elements at line 1 column 2",
       kAsText},
      {"array with a number for a name", "[1]",
       "invalid type: integer `1`, expected a string at line 1 column 2", kAsText},
      {"array with a text for the identity", R"(["n","Cem"])",
       "invalid type: string \"Cem\", expected struct InstitutionInfo at line 1 column 10",
       kAsText},
      {"array with a number for the grid", R"(["n",["Cem","","","","","","","",""],7])",
       "invalid type: integer `7`, expected struct TimeGrid at line 1 column 38", kAsText},
      {"array whose calendar is two nulls", nine_values_and(",[],null,[null,null]"),
       kWrittenDefaults, kAsText},
      {"array of all 24 values",
       nine_values_and(R"(,[],null,[null,null],[],[],[],[],[],[],[],[],null,[],[],[])"),
       kWrittenDefaults, kAsText},
      {"array of 25 values",
       nine_values_and(R"(,[],null,[null,null],[],[],[],[],[],[],[],[],null,[],[],[],0)"),
       "trailing characters at line 1 column 133",
       "invalid length 25, expected fewer elements in array"},
  };
  // The row of all 24 values gives the settings as an empty array and the calendar as two nulls.
  // Both still read as the defaults, because these two records fill in values absent from the end
  // of their arrays too.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<Institution>(c.input, c.text_outcome, c.value_outcome);
  }
}

TEST(InstitutionCodec, KeepsTemplatesAsFreeValuesWithObjectKeysInByteOrder) {
  // The object holds name twice. Inside a free value the later one wins, where a repeated field of
  // the document itself is refused on the text road, so "y" is gone from the expected result.
  const std::string input = eight_keys_and(
      R"("surveillance_templates":[3,-2,2.5,"modèle",null,)"
      R"({"rows":[{"levels":["6e"],"durationHours":2,"discipline":"Maths"}],"id":"x","name":"y",)"
      R"("name":"Compositions","Z":true}])");
  // Byte order puts the capital Z before the lower-case id, and nested objects are sorted as well:
  // discipline, durationHours, levels. Array elements keep their order, and 3, -2 and 2.5 keep
  // their forms.
  const std::string written = written_defaults_with(
      "surveillance_templates",
      R"([3,-2,2.5,"modèle",null,{"Z":true,"id":"x","name":"Compositions",)"
      R"("rows":[{"discipline":"Maths","durationHours":2,"levels":["6e"]}]}])");
  expect_both_roads<Institution>(input, written, kAsText);
}

TEST(InstitutionCodec, CountsTheDocumentInTheNestingLimit) {
  // The root and the template list are two levels, so 125 arrays inside reach the limit of 127.
  const auto with_nested = [](int levels) {
    return eight_keys_and(R"("surveillance_templates":[)" + std::string(levels, '[') +
                          std::string(levels, ']') + "]");
  };
  EXPECT_TRUE(read_institution_json(with_nested(125)).ok());
  Result<Institution> too_deep = read_institution_json(with_nested(126));
  ASSERT_FALSE(too_deep.ok());
  // The opening brace, the key, the colon and the list's bracket take 27 bytes, so the nested
  // brackets start at column 28. The 126th, which would open level 128, stands at column 153.
  EXPECT_EQ(too_deep.error().text, "recursion limit exceeded at line 1 column 153");
}

TEST(InstitutionFile, ReadsOneDocumentFollowedOnlyByWhitespace) {
  const std::string pretty = write_institution_pretty(read_institution_json(kEightKeys).value());
  // Twelve bytes: the brace, a newline, two spaces, name with its quotes, the colon and a space.
  EXPECT_EQ(pretty.substr(0, 12), "{\n  \"name\": ");
  EXPECT_EQ(pretty.back(), '}');
  // The writer adds no final newline, yet a file that has gained one, or carriage returns, spaces
  // and tabs, still reads.
  EXPECT_TRUE(read_institution_json(pretty + "\n\r\n\t \n").ok());

  // A second document is refused even on a line of its own, and the error stands at its first
  // byte.
  Result<Institution> two = read_institution_json(std::string(kEightKeys) + "\n" + kEightKeys);
  ASSERT_FALSE(two.ok());
  EXPECT_EQ(two.error().text, "trailing characters at line 2 column 1");
  Result<Institution> comment = read_institution_json(std::string(kEightKeys) + " // fin");
  ASSERT_FALSE(comment.ok());
  EXPECT_EQ(comment.error().text, "trailing characters at line 1 column 152");
}

TEST(InstitutionAnswer, IsTheCompactDocumentOrNull) {
  const Institution project = read_institution_json(kEightKeys).value();
  // Both writers must give the same bytes for a project that is present; the optional one turns an
  // absent project into the JSON word null, not into an empty text.
  EXPECT_EQ(write_institution_answer(project), kWrittenDefaults);
  EXPECT_EQ(write_optional_institution_answer(project), kWrittenDefaults);
  EXPECT_EQ(write_optional_institution_answer(std::nullopt), "null");
}

TEST(InstitutionArgument, ReadsObjectsAndArraysAndRefusesOtherValues) {
  // Gives either the rewritten project or the error text, so one string comparison covers success
  // and refusal. The parse is checked with EXPECT because an ASSERT cannot stand in a lambda that
  // returns a value.
  const auto read = [](const char* text) {
    Result<json::Value> parsed = json::parse_value(text);
    EXPECT_TRUE(parsed.ok());
    Result<Institution> project = read_institution_arg(parsed.value());
    return project.ok() ? to_compact_json(project.value()) : project.error().text;
  };
  EXPECT_EQ(read(kEightKeys), kWrittenDefaults);
  // The temporary string lives until the end of the full expression, so the pointer from c_str()
  // stays valid during the call.
  EXPECT_EQ(read(nine_values_and("").c_str()), kWrittenDefaults);
  // No line or column follows the message, unlike the errors of read_institution_json, because the
  // argument is already a parsed value.
  EXPECT_EQ(read("\"CEM\""), "invalid type: string \"CEM\", expected struct Institution");
}

}  // namespace
}  // namespace vorne::model
