/*
 * Checks two operations on existing plans: finding a person who is in two places at once, and
 * bringing back a plan from the history. The overlap cases share one list of sessions and vary
 * only the assignments, comparing the full refusal text so that the session it names is checked
 * too. The restore case builds a small institution, records a plan with stale entries and compares
 * what survives with the expected result. Both tests use exam() for sessions and on() for
 * assignments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exam_builder.hpp"

namespace vorne::surveillance {
namespace {

using testing::exam;
using testing::ExamBuilder;
using testing::kStaff;
using testing::kTeacher;
using testing::on;

TEST(CheckSurveillantOverlap, NamesTheLaterSessionOfTheFirstOverlappingPair) {
  // The id 8h appears twice on purpose: the later one, on 5 June, would overlap 8h-jeudi, so a
  // lookup that took the last match would wrongly refuse that pair. The sessions of zero hours
  // probe spans whose start and end coincide.
  const std::vector<model::SurveillanceSession> sessions = {
      exam("8h", "2024-06-03", "08:00", 2.0f),   exam("9h", "2024-06-03", "09:00", 1.0f),
      exam("10h", "2024-06-03", "10:00", 1.0f),  exam("8h-mardi", "2024-06-04", "08:00", 2.0f),
      exam("vide", "2024-06-03", "12:00", 0.0f), exam("8h-bis", "2024-06-03", "08:00", 0.0f),
      exam("8h", "2024-06-05", "08:00", 2.0f),   exam("8h-jeudi", "2024-06-05", "08:00", 1.0f)};
  const std::string kAt9 =
      "Cette personne surveille déjà une autre séance le 2024-06-03 à 09:00 : elle ne peut pas "
      "être à deux endroits à la fois.";
  const std::string kAt8 =
      "Cette personne surveille déjà une autre séance le 2024-06-03 à 08:00 : elle ne peut pas "
      "être à deux endroits à la fois.";
  const std::string kAt12 =
      "Cette personne surveille déjà une autre séance le 2024-06-03 à 12:00 : elle ne peut pas "
      "être à deux endroits à la fois.";
  // The refusal gives the start of whichever session comes later in the assignments, not later in
  // the day: 8h then 9h names 09:00, and the reverse order names 08:00.
  const struct {
    const char* name;
    std::vector<model::SurveillanceAssignment> assignments;
    std::string refusal;  // empty: no overlap
  } kCases[] = {
      {"8h-10h then 9h", {on("8h", kTeacher, "T"), on("9h", kTeacher, "T")}, kAt9},
      {"9h then 8h-10h: the one held first is earlier",
       {on("9h", kTeacher, "T"), on("8h", kTeacher, "T")},
       kAt8},
      {"touching at 10h", {on("8h", kTeacher, "T"), on("10h", kTeacher, "T")}, ""},
      {"the same hours another date", {on("8h", kTeacher, "T"), on("8h-mardi", kTeacher, "T")}, ""},
      {"someone else's session", {on("8h", kTeacher, "T"), on("9h", kTeacher, "U")}, ""},
      {"a staff member with the same id", {on("8h", kTeacher, "T"), on("9h", kStaff, "T")}, ""},
      {"a session that does not exist", {on("8h", kTeacher, "T"), on("gone", kTeacher, "T")}, ""},
      {"the first session with an id is the one held",
       {on("8h", kTeacher, "T"), on("8h-jeudi", kTeacher, "T")},
       ""},
      {"the first pair decides",
       {on("9h", kTeacher, "T"), on("10h", kTeacher, "T"), on("8h", kTeacher, "T")},
       kAt8},
      {"a session of no length twice",
       {on("vide", kTeacher, "T"), on("vide", kTeacher, "T")},
       kAt12},
      {"a session of no length at the start of another",
       {on("8h", kTeacher, "T"), on("8h-bis", kTeacher, "T")},
       ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Only teacher T is checked in each case, so duties of U, or of a staff member also called T,
    // must not count.
    const Status checked = check_surveillant_overlap(sessions, c.assignments, {kTeacher, "T"});
    EXPECT_EQ(checked.ok() ? "" : checked.error().text, c.refusal);
  }
}

TEST(RestorePlan, DropsWhatNoLongerExistsAndLeavesTheHistory) {
  model::Institution project = ExamBuilder()
                                   .teacher("T")
                                   .staff("S")
                                   .session(exam("kept", "2024-06-03", "08:00", 1.0f))
                                   .build();
  // Each entry to be dropped has one cause: a session that is gone, S recorded as a teacher though
  // only staff, and a staff member who has left.
  const model::SurveillanceGenerationResult recorded{
      {on("kept", kTeacher, "T"), on("gone", kTeacher, "T"), on("kept", kTeacher, "S"),
       on("kept", kStaff, "S", true), on("kept", kStaff, "left")},
      {{"gone", 1}, {"kept", 2}}};
  // Two entries share the id h2. The second is empty, so restoring it instead of the first would
  // fail the comparison below.
  project.surveillance_generation_history = {{"h1", 10, {}}, {"h2", 20, recorded}, {"h2", 30, {}}};
  const auto history = project.surveillance_generation_history;
  // An unknown id must return false and leave the project without a current plan.
  EXPECT_FALSE(restore_plan(project, "unknown"));
  EXPECT_FALSE(project.last_surveillance_generation);
  ASSERT_TRUE(restore_plan(project, "h2"));
  // The locked flag and the shortage of 2 on the kept session must come through unchanged; the
  // dropped assignments do not raise that count.
  EXPECT_EQ(project.last_surveillance_generation,
            (model::SurveillanceGenerationResult{
                {on("kept", kTeacher, "T"), on("kept", kStaff, "S", true)}, {{"kept", 2}}}));
  EXPECT_EQ(project.surveillance_generation_history, history);
}

}  // namespace
}  // namespace vorne::surveillance
