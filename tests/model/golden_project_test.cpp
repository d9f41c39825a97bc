/*
 * Checks the JSON reading and writing of Institution against a fixture project stored in a pretty
 * and a compact layout. pretty_text() loads the pretty file once and project() parses it once;
 * both keep their result in a function-local static that the tests share. The tests compare the
 * written bytes with the files, compare the text road with the road through json::Value, recompute
 * the figures of the last generation, remove top-level keys one at a time, and damage single
 * values to pin the error text and its position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "model/model.hpp"

namespace vorne::model {
namespace {

// The CEM fixture's core records, with a school year's follow-up, exams, invigilation plans,
// templates, a last generation and its history: every record kind of the document.
std::string fixture(std::string_view name) {
  // Binary mode keeps the line ends as stored, which the byte-for-byte comparison relies on. A
  // file that cannot be opened raises nothing here: no bytes are copied and the result is an empty
  // string, which is why the first test asserts that the text is not empty.
  std::ifstream file(std::string(VORNE_FIXTURES_DIR "/") + std::string(name), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

const std::string& pretty_text() {
  static const std::string text = fixture("cem_keur_massar_project.pretty.json");
  return text;
}

// The project read from the pretty file; an empty one, after a failure, when it does not read.
const Institution& project() {
  // The lambda runs on the first call alone, so a read failure is recorded in whichever test calls
  // first, and later callers get the empty Institution with no further message. ADD_FAILURE is
  // used because the fatal ASSERT macros return without a value and cannot stand in a function
  // that returns one.
  static const Institution read = [] {
    Result<Institution> project = read_institution_json(pretty_text());
    if (project.ok()) return project.value();
    ADD_FAILURE() << project.error().text;
    return Institution{};
  }();
  return read;
}

// The position suffix of the last byte of text[start, start + length).
std::string position_of_end(const std::string& text, std::size_t start, std::size_t length) {
  // length must be at least 1, since the position is that of the last byte itself. For the four
  // bytes a, newline, b, c with start 2 and length 2, last is 3.
  const std::size_t last = start + length - 1;
  const std::size_t line_start = text.rfind('\n', last);
  const std::size_t line =
      1 + static_cast<std::size_t>(
              std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(last), '\n'));
  // Columns count bytes from 1. In the example the newline at index 1 gives 3 - 1 = 2; on the
  // first line there is no newline to subtract, so the column is the index plus one.
  const std::size_t column = line_start == std::string::npos ? last + 1 : last - line_start;
  return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

TEST(GoldenProject, ReadsFromItsPrettyFileAndWritesBothLayoutsByteForByte) {
  ASSERT_FALSE(pretty_text().empty()) << "fixture not found";
  Result<Institution> read = read_institution_json(pretty_text());
  ASSERT_TRUE(read.ok()) << read.error().text;
  // Equality holds to the last byte: the writer ends at the closing brace, so a newline added at
  // the end of the fixture by an editor would fail this line, as would keys in another order than
  // the writer's.
  EXPECT_EQ(write_institution_pretty(read.value()), pretty_text());
  EXPECT_EQ(write_institution_answer(read.value()),
            fixture("cem_keur_massar_project.compact.json"));
}

TEST(GoldenProject, ReadsTheSameProjectOnEveryRoad) {
  Result<Institution> compact =
      read_institution_json(fixture("cem_keur_massar_project.compact.json"));
  ASSERT_TRUE(compact.ok()) << compact.error().text;
  EXPECT_EQ(compact.value(), project());

  // The other road parses to a json::Value tree first and reads the record from that tree; it must
  // end in an equal Institution.
  Result<json::Value> parsed = json::parse_value(pretty_text());
  ASSERT_TRUE(parsed.ok()) << parsed.error().text;
  Result<Institution> argument = read_institution_arg(parsed.value());
  ASSERT_TRUE(argument.ok()) << argument.error().text;
  EXPECT_EQ(argument.value(), project());
}

// Backs up the other tests: a list left empty in the fixture would pass the byte comparison
// without one of its records being read or written. The optionals are checked with ASSERT because
// the lines after them dereference them.
TEST(GoldenProject, HoldsEveryRecordKind) {
  const Institution& school = project();
  EXPECT_FALSE(school.vacations.empty());
  ASSERT_TRUE(school.last_generation.has_value());
  EXPECT_FALSE(school.last_generation->unplaced_activity_ids.empty());
  EXPECT_FALSE(school.calendar.non_teaching_periods.empty());
  EXPECT_FALSE(school.attendance_exceptions.empty());
  EXPECT_FALSE(school.evaluation_periods.empty());
  EXPECT_FALSE(school.surveillance_sessions.empty());
  EXPECT_FALSE(school.additional_staff.empty());
  EXPECT_FALSE(school.surveillance_disciplines.empty());
  EXPECT_FALSE(school.surveillance_templates.empty());
  // The number of alternatives comes from the variant itself, so adding a constraint kind fails
  // here until the fixture holds one more constraint.
  EXPECT_EQ(school.surveillance_constraints.size(),
            std::variant_size_v<SurveillanceConstraintKind>);
  ASSERT_TRUE(school.last_surveillance_generation.has_value());
  EXPECT_FALSE(school.last_surveillance_generation->understaffed.empty());
  EXPECT_FALSE(school.surveillance_generation_history.empty());
  EXPECT_FALSE(school.generation_history.empty());
}

// The fixture's figures are those a run computes from its placements and penalty counters.
TEST(GoldenProject, LastGenerationCarriesTheFiguresOfItsRun) {
  ASSERT_TRUE(project().last_generation.has_value());
  const GenerationResult& last = *project().last_generation;
  // Blocks, not activities, are the unit: an activity with three blocks adds 3, and the last check
  // wants placements and unplaced entries to add up to the total.
  std::size_t blocks = 0;
  for (const Activity& activity : project().activities) blocks += activity.blocks.size();
  // Starting from a copy leaves the fields that set_report_figures does not write equal from the
  // outset, so the comparison tests just the figures it does write. The counters are literals that
  // belong to this fixture.
  GenerationResult recomputed = last;
  set_report_figures(recomputed, blocks, PenaltyCounters{2, 9, 0, 11}, false);
  EXPECT_EQ(recomputed, last);
  EXPECT_EQ(last.placements.size() + last.unplaced_activity_ids.size(), blocks);
}

// A document written before a key existed lacks it: each missing key takes its default
// and leaves every other key as it was.
TEST(GoldenProject, LoadsWithTheDefaultOfEachMissingKey) {
  // Reads the eight required keys and nothing else. Writing the result out again gives the
  // optional keys with their default values, which the loop below uses as expected values.
  const Institution defaults =
      read_institution_json(
          R"({"name":"","time_grid":{"days":[],"periods":[]},"teachers":[],"subjects":[],)"
          R"("rooms":[],"student_sets":[],"activities":[],"constraints":[]})")
          .value();
  const json::Value written_defaults = json::parse_value(to_compact_json(defaults)).value();
  const json::Value whole = json::parse_value(pretty_text()).value();
  const std::string_view kDefaulted[] = {"info",
                                         "vacations",
                                         "last_generation",
                                         "calendar",
                                         "attendance_exceptions",
                                         "evaluation_periods",
                                         "surveillance_sessions",
                                         "additional_staff",
                                         "surveillance_disciplines",
                                         "surveillance_settings",
                                         "surveillance_templates",
                                         "surveillance_constraints",
                                         "last_surveillance_generation",
                                         "surveillance_generation_history",
                                         "generation_history"};
  for (std::string_view key : kDefaulted) {
    SCOPED_TRACE(key);
    // A fresh copy per round keeps exactly one key missing at a time.
    json::Object members = *whole.as_object();
    std::erase_if(members, [&](const json::Member& member) { return member.key == key; });
    Result<Institution> read = read_institution_arg(json::Value(members));
    ASSERT_TRUE(read.ok()) << read.error().text;
    const json::Value written = json::parse_value(to_compact_json(read.value())).value();
    for (const json::Member& member : *written.as_object()) {
      // With calendar removed, calendar is looked up in written_defaults and teachers in whole.
      // Each key the writer emits has to be in the fixture for this lookup.
      const json::Value* expected =
          member.key == key ? written_defaults.find(key) : whole.find(member.key);
      EXPECT_TRUE(*expected == member.value) << member.key;
    }
  }
  const std::string_view kRequired[] = {"name",  "time_grid",    "teachers",   "subjects",
                                        "rooms", "student_sets", "activities", "constraints"};
  for (std::string_view key : kRequired) {
    SCOPED_TRACE(key);
    json::Object members = *whole.as_object();
    std::erase_if(members, [&](const json::Member& member) { return member.key == key; });
    Result<Institution> read = read_institution_arg(json::Value(members));
    ASSERT_FALSE(read.ok());
    // The message ends at the key name: a record read from a json::Value has no line or column to
    // report.
    EXPECT_EQ(read.error().text, "missing field `" + std::string(key) + "`");
  }
}

// One bad value deep in the file refuses the whole file, with the place of the fault.
TEST(GoldenProject, RefusesADamagedFileAsAWhole) {
  // The expected position is the digit of -1 in the first case, the quote that closes Held in the
  // second, and the bracket in the third, at column 7 after six spaces.
  const struct {
    const char* name;
    const char* found;
    const char* replacement;
    const char* reason;
  } kCases[] = {
      {"negative invigilator count", "\"required_surveillants\": 1",
       "\"required_surveillants\": -1", "invalid value: integer `-1`, expected u32"},
      {"status of no variant", "\"status\": \"Cancelled\"", "\"status\": \"Held\"",
       "unknown variant `Held`, expected one of `Absent`, `MadeUp`, `Cancelled`"},
      {"understaffed pair of one element", "[\n        \"sess-02\",\n        1\n      ]",
       "[\n        \"sess-02\"\n      ]", "invalid length 1, expected a tuple of size 2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string damaged = pretty_text();
    // The search text is matched byte for byte, indentation included, and the first match alone is
    // replaced. If the layout or these records change, the ASSERT below stops the test before an
    // undamaged text is read.
    const std::size_t at = damaged.find(c.found);
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, std::string_view(c.found).size(), c.replacement);
    Result<Institution> read = read_institution_json(damaged);
    ASSERT_FALSE(read.ok());
    // The failure stands at the last byte of the replacement, or at the bracket that closes it.
    EXPECT_EQ(read.error().text,
              c.reason + position_of_end(damaged, at, std::string_view(c.replacement).size()));
  }
}

}  // namespace
}  // namespace vorne::model
