/*
 * Sends JSON argument text to the import and read commands and compares the answer text, error
 * wording included, with literal expectations. Each test starts from the same small school held in
 * the harness, and successive calls within a test act on that one project. The refusal and reading
 * tests take the project's full text beforehand and compare it after each call, so a partial
 * change shows up as a difference. The two-class test goes the whole way round: it imports, checks
 * the report, then reads timetable, unplaced courses and free rooms back from what the import
 * stored.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "command_harness.hpp"
#include "import_fixture.hpp"
#include "json/json.hpp"

// The import commands and the assistant's read command through the real dispatcher, from argument
// text to answer text.

namespace vorne::commands {
namespace {

using testing::CommandHarness;

// GoogleTest builds a new fixture object for each test, so every test has its own harness and what
// one test imports never reaches the next.
class ImportCommands : public ::testing::Test {
 protected:
  // The ids that the tests send, such as c-6a, c-6b and t-fall, have to be found in this school.
  // Changing an id there turns the expected successes below into refusals.
  void SetUp() override { harness.project.replace(import::testing::small_school()); }

  // Serves as the snapshot for the "nothing changed" checks: comparing the serialized project
  // covers all that the command writes out, without listing fields one by one.
  std::string institution_text() { return harness.call("get_institution").text; }

  CommandHarness harness;
};

// Covers arguments of the wrong shape, type or range, which have to be turned down before the
// import touches the project. The messages are compared whole, so rewording one breaks its row.
TEST_F(ImportCommands, RefuseArgumentsTheyCannotReadAndChangeNothing) {
  // Taken once, outside the loop, so all rows are held to the same starting text. A row that
  // changed the project would fail there and in the rows after it.
  const std::string before = institution_text();
  const struct {
    const char* command;
    const char* arguments;
    // A session written as an array takes five values, or six with the room: four are refused with
    // a message that asks for 6, seven as too many. The numeric rows probe the limits of u32: -1
    // is below it, 1.5 is not an integer, and 4294967296 is one more than the largest value,
    // 4294967295.
    const char* error;
  } kCases[] = {
      {"import_timetable_sessions",
       R"({"studentSetId":"c-6a","sessions":[[4,0,2,"Anglais"]]})",
       "invalid args `sessions` for command `import_timetable_sessions`: invalid length 4, "
       "expected struct ImportedSession with 6 elements"},
      {"import_timetable_sessions",
       R"({"studentSetId":"c-6a","sessions":[[4,0,2,"Anglais","Awa Diop","t-1","Salle 3"]]})",
       "invalid args `sessions` for command `import_timetable_sessions`: invalid length 7, "
       "expected fewer elements in array"},
      {"import_timetable_sessions",
       R"({"studentSetId":"c-6a","sessions":[[0,0,-1,"Anglais","Awa Diop"]]})",
       "invalid args `sessions` for command `import_timetable_sessions`: invalid value: integer "
       "`-1`, expected u32"},
      {"import_timetable_sessions",
       R"({"studentSetId":"c-6a","sessions":[[0,0,1.5,"Anglais","Awa Diop"]]})",
       "invalid args `sessions` for command `import_timetable_sessions`: invalid type: floating "
       "point `1.5`, expected u32"},
      {"import_timetable_sessions",
       R"({"studentSetId":"c-6a","sessions":[[0,0,4294967296,"Anglais","Awa Diop"]]})",
       "invalid args `sessions` for command `import_timetable_sessions`: invalid value: integer "
       "`4294967296`, expected u32"},
      {"import_timetable_sessions",
       R"({"studentSetId":"c-6a","sessions":[{"day":"2","period":0,"duration":1,)"
       R"("subject_name":"Anglais","teacher_name":"Awa Diop"}]})",
       "invalid args `sessions` for command `import_timetable_sessions`: invalid type: string "
       "\"2\", expected u64"},
      {"import_timetable_sessions",
       R"({"studentSetId":"c-6a","sessions":[{"day":0,"period":0,"duration":1,)"
       R"("subject_name":"Anglais","teacher_name":null}]})",
       "invalid args `sessions` for command `import_timetable_sessions`: invalid type: null, "
       "expected a string"},
      {"import_timetable_sessions",
       R"({"studentSetId":"c-6a","sessions":[{"day":0,"period":0,"subject_name":"Anglais",)"
       R"("teacher_name":"Awa Diop"}]})",
       "invalid args `sessions` for command `import_timetable_sessions`: missing field "
       "`duration`"},
      {"import_timetable_sessions", R"({"studentSetId":"c-6a","sessions":["x"]})",
       "invalid args `sessions` for command `import_timetable_sessions`: invalid type: string "
       "\"x\", expected struct ImportedSession"},
      {"import_timetable_sessions", R"({"studentSetId":7,"sessions":[]})",
       "invalid args `studentSetId` for command `import_timetable_sessions`: invalid type: "
       "integer `7`, expected a string"},
      {"import_timetable_sessions", R"({"sessions":[]})",
       "invalid args `studentSetId` for command `import_timetable_sessions`: command "
       "import_timetable_sessions missing required key studentSetId"},
      {"import_timetable_batch", R"({"jobs":[["c-6a"]],"replaceExisting":true})",
       "invalid args `jobs` for command `import_timetable_batch`: invalid length 1, expected "
       "struct ImportClassJob with 2 elements"},
      {"import_timetable_batch", R"({"jobs":[["c-6a",[],1]],"replaceExisting":true})",
       "invalid args `jobs` for command `import_timetable_batch`: invalid length 3, expected "
       "fewer elements in array"},
      {"import_timetable_batch", R"({"jobs":{},"replaceExisting":true})",
       "invalid args `jobs` for command `import_timetable_batch`: invalid type: map, expected a "
       "sequence"},
      {"import_timetable_batch", R"({"jobs":[],"replaceExisting":null})",
       "invalid args `replaceExisting` for command `import_timetable_batch`: invalid type: null, "
       "expected a boolean"},
      {"import_timetable_batch", R"({"jobs":[]})",
       "invalid args `replaceExisting` for command `import_timetable_batch`: command "
       "import_timetable_batch missing required key replaceExisting"},
      {"assistant_read", R"({"tool":"salles_libres"})",
       "invalid args `args` for command `assistant_read`: command assistant_read missing "
       "required key args"},
      {"assistant_read", R"({"tool":3,"args":{}})",
       "invalid args `tool` for command `assistant_read`: invalid type: integer `3`, expected a "
       "string"},
  };
  for (const auto& c : kCases) {
    // Many rows share one command name, so the argument text is what tells which row failed.
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = harness.call(c.command, c.arguments);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text, c.error);
    EXPECT_EQ(institution_text(), before);
  }
}

// The first session is an array, the second an object whose keys come in reverse order with a
// nested "room" value in front. The reader has to go by key name, and to step over the whole
// nested value to find the keys that follow it.
TEST_F(ImportCommands, ReadBothRecordFormsAndSkipOtherKeys) {
  const Outcome outcome = harness.call(
      "import_timetable_sessions",
      R"({"studentSetId":"c-6a","sessions":[[2,0,2,"Anglais","Awa Diop"],)"
      R"({"room":{"any":[1,{"x":null}]},"teacher_name":"Awa Diop","subject_name":"Maths",)"
      R"("duration":1,"period":4,"day":1}]})");
  // Stops the test here on a refusal, because the next line takes the parsed value of the answer
  // without checking it.
  ASSERT_TRUE(outcome.ok) << outcome.text;
  const json::Value answer = json::parse_value(outcome.text).value();
  EXPECT_EQ(*answer.find("sessions_imported")->as_unsigned(), 2u);
  // Maths is absent from the list although it was imported too: it was matched to a subject the
  // project already had, and only Anglais had to be made.
  EXPECT_EQ(json::write_compact(*answer.find("subjects_created")), R"(["Anglais"])");
}

// What the answers' texts hold after the project: every key, in order, lists empty or not.
TEST_F(ImportCommands, AnswerCompactTextsWithEveryKeyInOrder) {
  const Outcome one = harness.call(
      "import_timetable_sessions",
      R"({"studentSetId":"c-6a","sessions":[{"day":0,"period":0,"duration":1,)"
      R"("subject_name":"Maths","teacher_name":"Awa Diop"}]})");
  ASSERT_TRUE(one.ok) << one.text;
  EXPECT_TRUE(one.text.starts_with(R"({"institution":{"name":"CEM de test",)"));
  // A pattern is needed only for the new course's id, which differs from run to run: 36 characters
  // of hexadecimal digits and hyphens. The rest is literal, and the closing $ makes sure that no
  // key follows the last one.
  const std::regex one_tail(
      R"(,"sessions_imported":1,"skip_reasons":\[\],"teachers_created":\[\],"subjects_created":)"
      R"(\[\],"created_activity_ids":\["[0-9a-f-]{36}"\],"joined_activity_ids":\[\],)"
      R"("not_placed":\[\],"placed_despite_constraints":0\}$)");
  // On failure the message starts at the last "}," of the answer, so that it shows the tail and
  // not the whole project.
  EXPECT_TRUE(std::regex_search(one.text, one_tail)) << one.text.substr(one.text.rfind("},") );

  // A job with an empty session list is valid: the class still gets its entry in "classes", with
  // zero counts. No course is made, so there is no id to allow for and plain text is enough for
  // the tail.
  const Outcome batch = harness.call("import_timetable_batch",
                                     R"({"jobs":[{"student_set_id":"c-6b","sessions":[]}],)"
                                     R"("replaceExisting":false})");
  ASSERT_TRUE(batch.ok) << batch.text;
  EXPECT_TRUE(batch.text.starts_with(R"({"institution":{"name":"CEM de test",)"));
  EXPECT_TRUE(batch.text.ends_with(
      R"(},"classes":[{"student_set_id":"c-6b","sessions_imported":0,"skip_reasons":[],)"
      R"("not_placed":[],"placed_despite_constraints":0}],"teachers_created":[],)"
      R"("subjects_created":[],"courses_removed":0,"teachers_removed":[],)"
      R"("subjects_removed":[],"groups_kept":[]})"));
}

// In both batch rows the first job is good and the fault lies in the second, a repeated class or
// an unknown one. A batch that applied its jobs one after the other would already have changed the
// project when it met the fault.
TEST_F(ImportCommands, RefusedImportsLeaveTheProjectByteIdentical) {
  // Puts a course in first, so that replaceExisting has something to remove and a removal made
  // before the refusal would be seen.
  ASSERT_TRUE(harness.call("import_timetable_sessions",
                           R"({"studentSetId":"c-6a","sessions":[[0,0,1,"Maths","Awa Diop"]]})")
                  .ok);
  // Has to come after the import above, whose course belongs to the state that must survive.
  const std::string before = institution_text();
  const struct {
    const char* command;
    const char* arguments;
    const char* error;
  } kCases[] = {
      {"import_timetable_batch",
       R"({"jobs":[["c-6a",[[1,0,1,"Maths","Awa Diop"]]],["c-6a",[]]],"replaceExisting":true})",
       "Une même classe est associée à plusieurs fichiers."},
      {"import_timetable_batch",
       R"({"jobs":[["c-6a",[[1,0,1,"Anglais","Nouvel Enseignant"]]],["c-gone",[]]],)"
       R"("replaceExisting":true})",
       "Classe introuvable — elle a peut-être été supprimée entretemps."},
      {"import_timetable_sessions",
       R"({"studentSetId":"c-gone","sessions":[[1,0,1,"Anglais","Nouvel Enseignant"]]})",
       "Classe introuvable — elle a peut-être été supprimée entretemps."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = harness.call(c.command, c.arguments);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text, c.error);
    // A teacher "Nouvel Enseignant" left behind by a refused import would show here, even with no
    // course attached.
    EXPECT_EQ(institution_text(), before);
  }
}

// The lines of a reading without the course ids that the import made.
std::vector<std::string> read_lines(CommandHarness& harness, const std::string& arguments) {
  // Runs one reading and cuts each line at its first '#', so that "<id>#0 j0p0 Lundi…" becomes "#0
  // j0p0 Lundi…" and can be compared with fixed text. Each line must contain a '#'; substr throws
  // without one.
  const Outcome outcome = harness.call("assistant_read", arguments);
  EXPECT_TRUE(outcome.ok) << outcome.text;
  std::vector<std::string> lines;
  // A function that returns a value cannot use ASSERT_TRUE, so a refusal is recorded above and
  // answered with an empty list.
  if (!outcome.ok) return lines;
  const json::Value answer = json::parse_value(outcome.text).value();
  for (const json::Value& line : *answer.as_array()) {
    const std::string& text = *line.as_string();
    lines.push_back(text.substr(text.find('#')));
  }
  return lines;
}

// The two classes spell the same names differently, in capitals or without accents, and must still
// end up with the same subjects and teachers. The data also brings one session that fits no slot,
// Anglais of length 2 at day 1, period 2, which is kept unplaced and counted among 6e A's 3. EPS
// on day 9 lies outside the grid and is skipped, which leaves 6e B with 2 of its 3.
TEST_F(ImportCommands, ImportTwoClassesAndReadThemBack) {
  const Outcome batch = harness.call(
      "import_timetable_batch",
      R"({"replaceExisting":true,"jobs":[)"
      R"({"student_set_id":"c-6a","sessions":[[0,0,2,"MATHEMATIQUES","Awa Diop"],)"
      R"([1,2,2,"Anglais","Ndèye Sarr"],[1,4,1,"Histoire-Géographie","Moussa Fall"]]},)"
      R"({"student_set_id":"c-6b","sessions":[[0,0,2,"Mathématiques","AWA DIOP"],)"
      R"([1,4,1,"Anglais","Ndeye Sarr"],[9,0,1,"EPS","Coach"]]}]})");
  ASSERT_TRUE(batch.ok) << batch.text;
  // The parsed value sorts its keys: the answer's own order is read from its text.
  const std::size_t classes = batch.text.find(R"("classes":)");
  const std::size_t created = batch.text.find(R"(,"teachers_created":)");
  ASSERT_NE(classes, std::string::npos);
  ASSERT_NE(created, std::string::npos);
  // The 10 is the length of "classes": with its quotes and colon. The cut thus begins at the
  // array's opening bracket and ends before the comma that leads to "teachers_created".
  EXPECT_EQ(batch.text.substr(classes + 10, created - classes - 10),
            R"([{"student_set_id":"c-6a","sessions_imported":3,"skip_reasons":[],"not_placed":)"
            R"(["Anglais (Ndèye Sarr), Mardi 10h-11h : créneau incompatible avec la grille )"
            R"(horaire — cours gardé, à placer."],"placed_despite_constraints":0},)"
            R"({"student_set_id":"c-6b","sessions_imported":2,"skip_reasons":["EPS (Coach) : )"
            R"(créneau hors de la grille horaire actuelle."],"not_placed":[],)"
            R"("placed_despite_constraints":0}])");

  // Monday's maths was given for both classes at the same time with the same teacher, so it reads
  // back as one course for 6e A and 6e B in a single room.
  EXPECT_EQ(read_lines(harness, R"({"tool":"emploi_du_temps","args":{"type":"classe","id":"c-6b"}})"),
            (std::vector<std::string>{
                "#0 j0p0 Lundi 8h-10h | Mathématiques | 6e A, 6e B | Awa Diop | Salle 6A",
                "#0 j1p4 Mardi 11h15-12h15 | Anglais | 6e B | Ndèye Sarr | Salle 6B"}));
  EXPECT_EQ(
      read_lines(harness, R"({"tool":"emploi_du_temps","args":{"type":"enseignant","id":"t-fall"}})"),
      std::vector<std::string>{
          "#0 j1p4 Mardi 11h15-12h15 | Histoire-Géographie | 6e A | Moussa Fall | Salle 6A"});
  // The course without a slot keeps its length of 2h and comes with a reason, so the user can
  // still place it.
  EXPECT_EQ(read_lines(harness, R"({"tool":"cours_non_places","args":null})"),
            std::vector<std::string>{
                "#0 | Anglais | 6e A | Ndèye Sarr | 2h | Créneau d'origine du fichier importé déjà "
                "occupé — placez ce cours à la main ou utilisez « Compléter »."});
  // Tuesday's period 4 has Histoire-Géographie in Salle 6A and Anglais in Salle 6B, which leaves
  // no room free.
  EXPECT_EQ(harness.call("assistant_read", R"({"tool":"salles_libres","args":{"day":1,"period":4}})")
                .text,
            "[]");
  // Monday's maths fills periods 0 and 1 only, so at period 2 both rooms are free again.
  EXPECT_EQ(harness.call("assistant_read", R"({"tool":"salles_libres","args":{"day":0,"period":2}})")
                .text,
            R"(["Salle 6A","Salle 6B"])");
}

// Includes an unknown tool, a capitalized type and an array as arguments, since a reading that
// fails must leave the project alone as well.
TEST_F(ImportCommands, AssistantReadingsChangeNothing) {
  ASSERT_TRUE(harness.call("import_timetable_sessions",
                           R"({"studentSetId":"c-6a","sessions":[[0,0,1,"Maths","Awa Diop"]]})")
                  .ok);
  const std::string before = institution_text();
  for (const char* arguments :
       {R"({"tool":"cours_non_places","args":{}})",
        R"({"tool":"emploi_du_temps","args":{"type":"classe","id":"c-6a"}})",
        R"({"tool":"emploi_du_temps","args":{"type":"Salle","id":"r-6a"}})",
        R"({"tool":"salles_libres","args":{"day":0,"period":0}})",
        R"({"tool":"surveillances","args":[]})", R"({"tool":"inconnu","args":null})"}) {
    SCOPED_TRACE(arguments);
    // The outcome is deliberately not looked at: some of these calls may be refused, and only the
    // project's text matters here.
    harness.call("assistant_read", arguments);
    EXPECT_EQ(institution_text(), before);
  }
}

}  // namespace
}  // namespace vorne::commands
