/*
 * Checks how exam sessions, evaluation periods, additional staff, surveillance disciplines and the
 * surveillant kind are read from JSON and written back. Small helpers build the long session
 * texts, so a row shows just the part that varies. Most tests loop over a table and hand each row
 * to expect_both_roads, which compares the text road and the value road with their expected
 * outcomes. The remaining tests look at the errors for list elements and at the functions that
 * write a surveillant kind as an object field.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "both_roads.hpp"
#include "model/model.hpp"

namespace vorne::model {
namespace {

using testing::expect_both_roads;
using testing::kAsText;

// The eight keys without a default, then whatever a case adds.
std::string session_with(const std::string& more, const std::string& duration = "2") {
  // Both arguments are pasted in as raw JSON. A non-empty `more` must therefore start with a
  // comma, and `duration` may be a number or a quoted string. The columns expected below depend on
  // the fixed part: the duration starts at column 132 and, with a one-character duration, an
  // invigilator count starts at 178, so null ends at 181. Changing an identifier here shifts them.
  return R"({"id":"s1","period_id":"ev1","subject_id":"maths","student_set_id":"3eA",)"
         R"("date":"2026-06-12","start_time":"08:00","duration_hours":)" +
         duration + R"(,"room_id":"salle-4")" + more + "}";
}

// Gives the form expected after reading, where the invigilator count is present even if the input
// left it out. The duration must be passed as the codec writes it, so an input of 2 is expected as
// 2.0.
std::string written_session(const std::string& duration, const std::string& surveillants) {
  return R"({"id":"s1","period_id":"ev1","subject_id":"maths","student_set_id":"3eA",)"
         R"("date":"2026-06-12","start_time":"08:00","duration_hours":)" +
         duration + R"(,"room_id":"salle-4","required_surveillants":)" + surveillants + "}";
}

// The closing bracket is left off so that a row can end the array after eight fields or add a
// ninth.
constexpr const char* kEightFields =
    R"(["s1","ev1","maths","3eA","2026-06-12","08:00",2,"salle-4")";

TEST(SurveillanceSessionCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    std::string input;
    std::string text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"without invigilator count: one", session_with(""), written_session("2.0", "1"), kAsText},
      {"no invigilator at all is kept", session_with(R"(,"required_surveillants":0)"),
       written_session("2.0", "0"), kAsText},
      {"invigilator count null", session_with(R"(,"required_surveillants":null)"),
       "invalid type: null, expected u32 at line 1 column 181", kAsText},
      {"invigilator count -1", session_with(R"(,"required_surveillants":-1)"),
       "invalid value: integer `-1`, expected u32 at line 1 column 179", kAsText},
      {"invigilator count past 32 bits", session_with(R"(,"required_surveillants":4294967296)"),
       "invalid value: integer `4294967296`, expected u32 at line 1 column 187", kAsText},
      {"invigilator count with a fraction", session_with(R"(,"required_surveillants":1.5)"),
       "invalid type: floating point `1.5`, expected u32 at line 1 column 180", kAsText},
      {"array of the first eight fields", std::string(kEightFields) + "]",
       written_session("2.0", "1"), kAsText},
      {"array of all nine", std::string(kEightFields) + ",3]", written_session("2.0", "3"),
       kAsText},
      {"array of seven", R"(["s1","ev1","maths","3eA","2026-06-12","08:00",2])",
       "invalid length 7, expected struct SurveillanceSession with 9 elements at line 1 column 49",
       kAsText},
      {"without room",
       R"({"id":"s1","period_id":"p","subject_id":"m","student_set_id":"c",)"
       R"("date":"d","start_time":"t","duration_hours":1})",
       "missing field `room_id` at line 1 column 112", kAsText},
      {"empty room", R"(["s1","ev1","maths","3eA","2026-06-12","08:00",2,""])",
       R"({"id":"s1","period_id":"ev1","subject_id":"maths","student_set_id":"3eA",)"
       R"("date":"2026-06-12","start_time":"08:00","duration_hours":2.0,"room_id":"",)"
       R"("required_surveillants":1})",
       kAsText},
      {"length 1.1 keeps its shortest digits", session_with("", "1.1"), written_session("1.1", "1"),
       kAsText},
      {"length beyond a 32-bit float", session_with("", "1e39"),
       "invalid value: floating point `1e+39`, expected f32 at line 1 column 135", kAsText},
      {"length as text", session_with("", R"("2h")"),
       "invalid type: string \"2h\", expected f32 at line 1 column 135", kAsText},
      {"a session given as a string", R"("s1")",
       "invalid type: string \"s1\", expected struct SurveillanceSession at line 1 column 4",
       kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<SurveillanceSession>(c.input, c.text_outcome, c.value_outcome);
  }
}

// Notes may be left out, by key or by position, and are then written as an empty string, but null
// does not count as left out. Staff and disciplines are read from two elements, and an array with
// fewer is refused.
TEST(ExamPeriodStaffAndDisciplineCodecs, ReadEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    // A pointer to one instantiation of expect_both_roads lets a single table cover three record
    // types. Its parameter list must match that template's exactly, so a change to the signature
    // there has to be repeated here.
    void (*check)(std::string_view, std::string_view, const char*);
    const char* input;
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"period without notes", &expect_both_roads<EvaluationPeriod>,
       R"({"id":"ev1","name":"Devoirs du 1er semestre"})",
       R"({"id":"ev1","name":"Devoirs du 1er semestre","notes":""})", kAsText},
      {"period notes null", &expect_both_roads<EvaluationPeriod>,
       R"({"id":"ev1","name":"Compositions","notes":null})",
       "invalid type: null, expected a string at line 1 column 46", kAsText},
      {"period as an array of two", &expect_both_roads<EvaluationPeriod>,
       R"(["ev1","Compositions"])", R"({"id":"ev1","name":"Compositions","notes":""})", kAsText},
      {"period as an array of one", &expect_both_roads<EvaluationPeriod>, R"(["ev1"])",
       "invalid length 1, expected struct EvaluationPeriod with 3 elements at line 1 column 7",
       kAsText},
      {"period without name", &expect_both_roads<EvaluationPeriod>, R"({"id":"ev1"})",
       "missing field `name` at line 1 column 12", kAsText},
      {"staff as an array of one", &expect_both_roads<AdditionalStaff>, R"(["st1"])",
       "invalid length 1, expected struct AdditionalStaff with 2 elements at line 1 column 7",
       kAsText},
      {"discipline as an empty array", &expect_both_roads<SurveillanceDiscipline>, "[]",
       "invalid length 0, expected struct SurveillanceDiscipline with 2 elements at line 1 "
       "column 2",
       kAsText},
      {"discipline as an object", &expect_both_roads<SurveillanceDiscipline>,
       R"({"name":"Dictée","id":"d1"})", R"({"id":"d1","name":"Dictée"})", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    c.check(c.input, c.text_outcome, c.value_outcome);
  }
}

TEST(ExamPeriodStaffAndDisciplineCodecs, ListsNameTheRecordBeingRead) {
  using testing::text_road;
  using testing::value_road;
  // The error comes from the element and names the record type, not the list. Column 2 is where
  // the 1 stands in [1]; the value road gives the same words without a position.
  EXPECT_EQ(text_road<std::vector<AdditionalStaff>>("[1]"),
            "invalid type: integer `1`, expected struct AdditionalStaff at line 1 column 2");
  EXPECT_EQ(value_road<std::vector<AdditionalStaff>>("[1]"),
            "invalid type: integer `1`, expected struct AdditionalStaff");
  EXPECT_EQ(text_road<std::vector<SurveillanceDiscipline>>("[1]"),
            "invalid type: integer `1`, expected struct SurveillanceDiscipline at line 1 column 2");
  EXPECT_EQ(value_road<std::vector<SurveillanceDiscipline>>("[1]"),
            "invalid type: integer `1`, expected struct SurveillanceDiscipline");
}

// A kind can be a bare name or an object with that name as its one member, holding null; both are
// written back as the bare name. Names are case-sensitive. For an object given where null belongs,
// the text road reports the byte before the opening brace: in {"Staff":{}} the brace is at column
// 10 and the error says 9.
TEST(SurveillantKindCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"teacher", R"("Teacher")", R"("Teacher")", kAsText},
      {"staff", R"("Staff")", R"("Staff")", kAsText},
      {"object holding null", R"({"Staff":null})", R"("Staff")", kAsText},
      {"object holding an object", R"({"Staff":{}})",
       "invalid type: map, expected unit at line 1 column 9", kAsText},
      {"lower case", R"("teacher")",
       "unknown variant `teacher`, expected `Teacher` or `Staff` at line 1 column 9", kAsText},
      {"object of two members", R"({"Staff":null,"Teacher":null})",
       "expected value at line 1 column 13", "invalid value: map, expected map with a single key"},
      {"empty object", "{}", "expected value at line 1 column 2",
       "invalid value: map, expected map with a single key"},
      {"a number", "5", "expected value at line 1 column 1",
       "invalid type: integer `5`, expected string or map"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<SurveillantKind>(c.input, c.text_outcome, c.value_outcome);
  }
}

TEST(SurveillantKindCodec, FieldWriterWritesKeyAndNameInBothLayouts) {
  std::string compact;
  json::CompactWriter compact_writer(compact);
  // The field writers put out just a key and its value, so the caller has to open the object
  // before and close it after.
  compact_writer.begin_object();
  write_surveillant_kind_field("kind", SurveillantKind::Staff, compact_writer);
  compact_writer.end_object();
  EXPECT_EQ(compact, R"({"kind":"Staff"})");

  std::string pretty;
  json::PrettyWriter pretty_writer(pretty);
  pretty_writer.begin_object();
  // The pretty layout has a function of its own, to be paired with a PrettyWriter.
  write_surveillant_kind_field_pretty("kind", SurveillantKind::Teacher, pretty_writer);
  pretty_writer.end_object();
  EXPECT_EQ(pretty, "{\n  \"kind\": \"Teacher\"\n}");
}

}  // namespace
}  // namespace vorne::model
