// The issue commands through the real command table: the pre-generation list alone, or the
// timetable's findings followed by it, as compact JSON.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "command_harness.hpp"
#include "precheck_school.hpp"

namespace vorne::commands {
namespace {

using model::BlockRelation;
using precheck::testing::block;
using precheck::testing::course;
using precheck::testing::School;
using testing::CommandHarness;

std::vector<precheck::Issue> answer(CommandHarness& harness, std::string_view command) {
  const Outcome outcome = harness.call(command);
  EXPECT_TRUE(outcome.ok) << outcome.text;
  return model::read_json<std::vector<precheck::Issue>>(outcome.text).value();
}

std::vector<std::string> messages(const std::vector<precheck::Issue>& issues) {
  return precheck::testing::messages(issues);
}

// One issue of each shape: a slot or none, references of every kind, with and without a block,
// and every kind of action.
model::Institution every_shape_school() {
  School school = precheck::testing::small_school();
  school.project().teachers.front().official_hours = 2;
  school.project().student_sets.back().student_count = 45;
  school.project().rooms.front().capacity = 40;
  auto& lesson = school.project().activities.front();
  lesson.room_id = "s1";
  lesson.blocks = {block(2, BlockRelation::Free, model::TimeSlot{0, 3}),
                   block(2, BlockRelation::DifferentDay)};
  school.rule(model::TeacherNotAvailable{"diallo", {{0, 4}}});
  model::GenerationResult timetable;
  timetable.placements = {{"maths-6a", 0, {0, 3}, "s1"}};
  timetable.unplaced_activity_ids = {"maths-6a"};
  timetable.unplaced_explanations = {"Aucun créneau libre pour la classe."};
  return school.timetable(timetable).build();
}

std::string golden_answer() {
  std::ifstream file(VORNE_FIXTURES_DIR "/issues_answer.compact.json", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string golden = text.str();
  while (!golden.empty() && golden.back() == '\n') golden.pop_back();
  return golden;
}

TEST(IssueCommands, AnswerTheGoldenListOfEveryShape) {
  CommandHarness harness;
  harness.project.replace(every_shape_school());
  const Outcome outcome = harness.call("list_issues");
  ASSERT_TRUE(outcome.ok) << outcome.text;
  EXPECT_EQ(outcome.text, golden_answer());
}

TEST(IssueCommands, CountTheTimetableFaultsUnderEachHeading) {
  // M. Diallo teaches 6e A at 8h-10h and 11h-13h on Monday, a hole at 10h against a soft "no
  // hole" rule (1 gap fault), and again on Tuesday against a hard "one day a week" rule (1
  // teacher fault, which the penalty weighs 1000).
  School school = precheck::testing::small_school();
  school.activity(course("fr-6a", "maths", {"diallo"}, {"6a"}))
      .rule(model::MaxHolesPerDayTeacher{"diallo", 0}, false)
      .rule(model::TeacherMaxDaysPerWeek{"diallo", 1});
  model::GenerationResult timetable;
  timetable.placements = {
      {"maths-6a", 0, {0, 0}, "s1"}, {"maths-6a", 1, {0, 3}, "s1"}, {"fr-6a", 0, {1, 0}, "s1"}};
  CommandHarness harness;
  harness.project.replace(school.build());
  EXPECT_EQ(harness.call("count_timetable_faults").text, "null") << "no timetable yet";
  harness.project.replace(school.timetable(timetable).build());
  const Outcome counted = harness.call("count_timetable_faults");
  ASSERT_TRUE(counted.ok) << counted.text;
  EXPECT_EQ(counted.text,
            R"({"classes":0,"gaps":1,"hard":{"classes":0,"gaps":0,"preferences":0,"teachers":1},)"
            R"("preferences":0,"teachers":1})");
}

TEST(IssueCommands, ListIssuesWithoutATimetableAnswersThePreGenerationList) {
  CommandHarness harness;
  School school = precheck::testing::small_school();
  school.project().activities.front().teacher_ids = {"gone"};
  harness.project.replace(school.build());
  const Outcome precheck = harness.call("precheck_generation");
  ASSERT_TRUE(precheck.ok);
  EXPECT_EQ(harness.call("list_issues").text, precheck.text);
  EXPECT_EQ(messages(answer(harness, "precheck_generation")),
            std::vector<std::string>{"Maths — 6e A (?) fait référence à un enseignant, une "
                                     "classe, une salle ou une matière supprimé(e)."});
}

// Deleting the only teacher of a course leaves it without one: the checks before a generation
// and the problems centre (the same list without a timetable) name it as such.
TEST(IssueCommands, ACourseWhoseTeacherWasDeletedIsListedAsWithoutTeacher) {
  CommandHarness harness;
  harness.project.replace(precheck::testing::small_school().build());
  ASSERT_TRUE(harness.call("delete_teacher", R"({"id":"diallo"})").ok);
  const std::vector<std::string> expected{"Maths — 6e A (sans enseignant) n'a aucun enseignant."};
  EXPECT_EQ(messages(answer(harness, "precheck_generation")), expected);
  EXPECT_EQ(messages(answer(harness, "list_issues")), expected);
}

TEST(IssueCommands, ListIssuesPutsTheTimetableFirstAndKeepsBothHalves) {
  // A clash between two locks is found by both passes; a deleted class is only a pre-generation
  // finding, more serious than the timetable's warning about a day.
  School school = precheck::testing::small_school();
  school.school_class("6b", "6e B", "6e");
  school.project().activities.front().blocks = {
      block(1, BlockRelation::Free, model::TimeSlot{0, 0})};
  school
      .activity(course("maths-6b", "maths", {"diallo"}, {"6b"},
                       {block(1, BlockRelation::Free, model::TimeSlot{0, 0})}))
      .activity(course("maths-6z", "maths", {"ba"}, {"6z"}))
      .teacher("ba", "M. Ba")
      .rule(model::TeacherMaxDaysPerWeek{"ba", 1});
  model::GenerationResult timetable;
  timetable.placements = {{"maths-6a", 0, {0, 0}, "s1"},
                          {"maths-6b", 0, {0, 0}, std::nullopt},
                          {"maths-6z", 0, {1, 0}, "s1"},
                          {"maths-6z", 0, {2, 0}, "s1"}};
  school.timetable(timetable);
  CommandHarness harness;
  harness.project.replace(school.build());
  const std::string clash =
      "Maths — 6e A (M. Diallo) et Maths — 6e B (M. Diallo) se chevauchent Lundi 8h-9h : même "
      "prof (M. Diallo).";
  EXPECT_EQ(messages(answer(harness, "list_issues")),
            (std::vector<std::string>{
                clash,
                "M. Ba vient 2 jours dans la semaine (maximum 1).",
                "6e B : 1 séance(s) sans salle (classe sans salle attitrée, aucune salle de classe "
                "libre à ces heures).",
                clash,
                "Maths — ? (M. Ba) fait référence à un enseignant, une classe, une salle ou une "
                "matière supprimé(e).",
            }));
}

}  // namespace
}  // namespace vorne::commands
