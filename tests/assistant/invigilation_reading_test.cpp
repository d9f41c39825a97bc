/*
 * Checks the reading that lists exam sessions of one evaluation period, one text line per session,
 * together with the period and the surveillance settings. Each project starts from exam_school,
 * gets its sessions from exam, and gets its invigilators from the assignments of the last
 * surveillance generation. Some tests go through ask to pin the whole compact answer, others call
 * the listing directly and look at its lines. The expected texts cover the choice of period, the
 * filters, the order, the cut at twenty lines and the marks for missing records. The last test
 * covers the writing of durations by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/assistant.hpp"
#include "assistant_fixture.hpp"

namespace vorne::assistant {
namespace {

using testing::ask;
using testing::parse;
using testing::reading_school;

// Fixes what most lines repeat: unless a test changes them, a session lasts 2 hours in room r4 and
// needs one invigilator, hence "2h", "Salle 4" and "requis 1" in the expected texts. The arguments
// are all strings, so swapping period, date and time still compiles.
model::SurveillanceSession exam(std::string id, std::string period, std::string date,
                                std::string time, std::string set = "c-a") {
  return {.id = std::move(id),
          .period_id = std::move(period),
          .subject_id = "s1",
          .student_set_id = std::move(set),
          .date = std::move(date),
          .start_time = std::move(time),
          .duration_hours = 2.0f,
          .room_id = "r4",
          .required_surveillants = 1};
}

// Three periods but no sessions: each test adds its own, so p3 can stay an empty last period when
// the default choice is tested.
model::Institution exam_school() {
  model::Institution project = reading_school();
  project.evaluation_periods = {{"p1", "Compositions 1", ""},
                                {"p2", "Compositions 2", ""},
                                {"p3", "Compositions 3", ""}};
  project.additional_staff = {{"p-1", "Surveillant 1"}};
  return project;
}

// Both pointers are dereferenced unchecked, so this is only for answers that hold a "seances"
// array made of texts.
std::vector<std::string> lines_of(const model::Institution& project, std::string_view args) {
  const json::Value answer = list_invigilation_sessions(project, parse(args), build_lookup_maps(project));
  std::vector<std::string> lines;
  for (const json::Value& line : *answer.find("seances")->as_array()) {
    lines.push_back(*line.as_string());
  }
  return lines;
}

// The expected settings come from the model's own writer, so these tests pin where the settings
// stand in the answer and not what they contain.
std::string settings_text(const model::Institution& project) {
  return json::write_compact(model::write_surveillance_settings_value(project.surveillance_settings));
}

// Invigilators follow the order of the assignments. A teacher shows the bare id in brackets, a
// staff member the id after "personnel", which tells the two kinds apart.
TEST(InvigilationReading, WritesEachSessionWithItsInvigilators) {
  model::Institution project = exam_school();
  project.student_sets.push_back({.id = "c-3a", .name = "3e A", .level = model::StudentSetLevel::Class});
  model::SurveillanceSession s1 = exam("s1", "p1", "2025-06-10", "08:00", "c-3a");
  s1.required_surveillants = 2;
  project.surveillance_sessions = {s1};
  project.last_surveillance_generation = model::SurveillanceGenerationResult{};
  project.last_surveillance_generation->assignments = {
      {"s1", model::SurveillantKind::Teacher, "t1", false},
      {"s1", model::SurveillantKind::Staff, "p-1", false}};
  EXPECT_EQ(ask(project, "surveillances"),
            R"({"periode":{"id":"p1","name":"Compositions 1"},"reglages":)" +
                settings_text(project) +
                R"(,"seances":["s1 | 2025-06-10 08:00 2h | Mathématiques | 3e A | Salle 4 | )"
                R"x(requis 2 | Enseignant 1 (t1), Surveillant 1 (personnel p-1)"]})x");
}

// The period is settled first, from periode_id or else as the last one with sessions, and the
// class and date filters then work inside it. A filter that matches nothing therefore gives an
// empty list and never moves the choice to another period. An unknown periode_id gives a null
// period without falling back to the default.
TEST(InvigilationReading, ChoosesThePeriodBeforeNarrowingTheSessions) {
  model::Institution project = exam_school();
  project.surveillance_sessions = {exam("e1", "p1", "2025-01-10", "08:00"),
                                   exam("e2", "p2", "2025-03-10", "08:00", "c-b")};
  const struct {
    const char* args;
    const char* period;  // null: none chosen
    std::size_t lines;
  } kCases[] = {
      {"{}", "p2", 1},  // the last period that has sessions, though p3 comes after it
      {R"({"periode_id":"p1"})", "p1", 1},
      {R"({"periode_id":"p3"})", "p3", 0},
      {R"({"periode_id":"p9"})", nullptr, 0},
      {R"({"periode_id":""})", "p2", 1},      // an empty text counts as absent
      {R"({"classe_id":"c-a"})", "p2", 0},    // e1 would pass, but p2 was chosen first
      {R"({"classe_id":"c-b"})", "p2", 1},
      {R"({"date":"10/03/2025"})", "p2", 0},  // no date reading
      {R"({"date":"2025-03-10"})", "p2", 1},
      {"[]", "p2", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args);
    const json::Value answer =
        list_invigilation_sessions(project, parse(c.args), build_lookup_maps(project));
    const json::Value* period = answer.find("periode");
    if (c.period) {
      EXPECT_EQ(*period->find("id")->as_string(), c.period);
    } else {
      EXPECT_TRUE(period->is_null());
    }
    EXPECT_EQ(answer.find("seances")->as_array()->size(), c.lines);
    // Sessions dropped by a filter or belonging to another period are not counted as left out; the
    // key stays absent.
    EXPECT_EQ(answer.find("autres_seances"), nullptr);
  }
  // Without sessions no default period can be found, although three are defined; the key is still
  // written, as null.
  project.surveillance_sessions.clear();
  EXPECT_EQ(ask(project, "surveillances"),
            R"({"periode":null,"reglages":)" + settings_text(project) + R"(,"seances":[]})");
}

// The person filter selects sessions, not names: a session kept for t1 still shows t2, who is also
// assigned to it.
TEST(InvigilationReading, KeepsTheSessionsOfOnePersonWithAllTheirInvigilators) {
  model::Institution project = exam_school();
  project.surveillance_sessions = {exam("e1", "p1", "2025-01-10", "08:00"),
                                   exam("e2", "p1", "2025-01-11", "08:00")};
  // The last separator starts the invigilator field, so this compares that field alone. The
  // position comes from a second call, which builds the same text again.
  EXPECT_EQ(lines_of(project, "{}")[0].substr(lines_of(project, "{}")[0].rfind(" | ")),
            " | aucun surveillant");
  // Before any generation nobody is assigned, so a person filter keeps no session.
  EXPECT_TRUE(lines_of(project, R"({"personne_id":"t1"})").empty());
  project.last_surveillance_generation = model::SurveillanceGenerationResult{};
  project.last_surveillance_generation->assignments = {
      {"e1", model::SurveillantKind::Teacher, "t2", false},
      {"e1", model::SurveillantKind::Teacher, "t1", false},
      {"e2", model::SurveillantKind::Teacher, "t-gone", false},
      {"e2", model::SurveillantKind::Staff, "p-gone", false}};
  EXPECT_EQ(lines_of(project, R"({"personne_id":"t1"})"),
            std::vector<std::string>{"e1 | 2025-01-10 08:00 2h | Mathématiques | 6e A | Salle 4 | "
                                     "requis 1 | Enseignant 2 (t2), Enseignant 1 (t1)"});
  // The filter compares the ids in the assignments, so a person whose record is gone is still
  // found; only the name becomes "?".
  EXPECT_EQ(lines_of(project, R"({"personne_id":"p-gone"})"),
            std::vector<std::string>{"e2 | 2025-01-11 08:00 2h | Mathématiques | 6e A | Salle 4 | "
                                     "requis 1 | ? (t-gone), ? (personnel p-gone)"});
}

// Dates and times are compared as texts, and the list is cut after sorting, so the earliest
// sessions are the ones shown.
TEST(InvigilationReading, ShowsTwentyLinesInDateOrderAndCountsTheRest) {
  const struct {
    std::size_t sessions;
    const char* first;
    const char* second;  // "8:00" sorts after "10:00" on the same date
    const char* last;
  } kCases[] = {
      {20, "e118 | 2025-06-10 10:00", "e119 | 2025-06-10 8:00", "e101 | 2025-06-19 8:00"},
      {25, "e124 | 2025-06-10 10:00", "e123 | 2025-06-10 8:00", "e105 | 2025-06-19 8:00"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sessions);
    model::Institution project = exam_school();
    // Stored latest first, two sessions a day.
    for (std::size_t index = 0; index < c.sessions; ++index) {
      // The day falls as the index grows. With 25 sessions, index 24 gives 10 + 0 / 2 = 10 and
      // index 23 gives 10 + 1 / 2 = 10, so e124 and e123 share the first date. Index 5 gives 10 +
      // 19 / 2 = 19 and, being odd, "8:00": it is the twentieth line, and e100 to e104 are left
      // over.
      const std::string day = std::to_string(10 + (c.sessions - 1 - index) / 2);
      project.surveillance_sessions.push_back(exam("e" + std::to_string(100 + index), "p1",
                                                   "2025-06-" + day,
                                                   index % 2 == 0 ? "10:00" : "8:00"));
    }
    const json::Value answer =
        list_invigilation_sessions(project, parse("{}"), build_lookup_maps(project));
    const json::Array& lines = *answer.find("seances")->as_array();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_TRUE(lines[0].as_string()->starts_with(c.first));
    EXPECT_TRUE(lines[1].as_string()->starts_with(c.second));
    EXPECT_TRUE(lines[19].as_string()->starts_with(c.last));
    const json::Value* others = answer.find("autres_seances");
    // Exactly twenty sessions fit, so the count is left out rather than written as 0.
    if (c.sessions == 20) {
      EXPECT_EQ(others, nullptr);
      continue;
    }
    // Stops the test on a null pointer, which the next line would dereference.
    ASSERT_NE(others, nullptr);
    EXPECT_EQ(*others->as_unsigned(), 5u);
    EXPECT_TRUE(json::write_compact(answer).starts_with(
        R"({"autres_seances":5,"periode":{"id":"p1","name":"Compositions 1"},"reglages":{)"));
  }
}

// First one rule is chosen: the class's own before its parent's, and the later of two for the same
// class. Then the larger of that rule and the session's own number is shown. With own number 1 and
// rules 3 then 2, the later rule gives 2 and the answer is 2, not 3.
TEST(InvigilationReading, RequiresTheLargerOfTheSessionsAndItsClassRule) {
  const auto rule = [](std::string set, std::uint32_t count) {
    // The id is built before the set is moved away, because braced initializers are evaluated in
    // the order written.
    return model::SurveillanceConstraint{
        .id = "r-" + set, .kind = model::SurveillanceRequiredSurveillants{std::move(set), count}};
  };
  const struct {
    const char* name;
    std::uint32_t own;
    std::vector<model::SurveillanceConstraint> rules;
    const char* required;
  } kCases[] = {
      {"no rule", 1, {}, "requis 1"},
      {"the class's rule", 1, {rule("c-a", 3)}, "requis 3"},
      {"the session's own number is larger", 4, {rule("c-a", 3)}, "requis 4"},
      {"the later of two rules", 1, {rule("c-a", 3), rule("c-a", 2)}, "requis 2"},
      {"the parent's rule when the class has none", 1, {rule("niv", 2)}, "requis 2"},
      {"the class's own rule before its parent's", 1, {rule("niv", 5), rule("c-a", 2)}, "requis 2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = exam_school();
    // No student set has the id "niv": the parent's rule is found by the id alone, without a
    // record for the parent.
    project.student_sets[0].parent_id = "niv";
    model::SurveillanceSession session = exam("e1", "p1", "2025-01-10", "08:00");
    session.required_surveillants = c.own;
    project.surveillance_sessions = {session};
    project.surveillance_constraints = c.rules;
    // The separators on both sides make the whole field match, so "requis 2" cannot be found
    // inside a longer number.
    EXPECT_NE(lines_of(project, "{}").at(0).find(std::string(" | ") + c.required + " | "),
              std::string::npos);
  }
}

// A class or subject that is not found becomes "?" here, whereas the timetable lines show the id
// of a missing class. An empty room id gives a dash.
TEST(InvigilationReading, NamesWhatItCannotFindWithMarks) {
  model::Institution project = exam_school();
  model::SurveillanceSession session = exam("e1", "p1", "2025-01-10", "08:00", "c-gone");
  session.subject_id = "discipline-1";
  session.room_id = "";
  session.duration_hours = 1.5f;
  project.surveillance_sessions = {session};
  EXPECT_EQ(lines_of(project, "{}"),
            std::vector<std::string>{"e1 | 2025-01-10 08:00 1,5h | ? | ? | - | requis 1 | "
                                     "aucun surveillant"});
}

// 1.3f must give "1,3" and not the longer decimals of its binary value. Whole numbers beyond the
// signed 64-bit range are held at its ends: 3e19 is written as 9223372036854775807.
TEST(FormatDurationHours, WritesWholeHoursAsIntegersAndOthersWithADecimalComma) {
  const struct {
    float hours;
    const char* text;
  } kCases[] = {
      {2.0f, "2"},       {1.5f, "1,5"},   {0.75f, "0,75"},       {1.3f, "1,3"},
      {0.1f, "0,1"},     {0.0f, "0"},     {-2.5f, "-2,5"},       {1e10f, "10000000000"},
      {3e19f, "9223372036854775807"},     {-3e19f, "-9223372036854775808"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_duration_hours(c.hours), c.text);
  }
}

}  // namespace
}  // namespace vorne::assistant
