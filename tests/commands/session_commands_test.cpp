/*
 * Drives the session, backup and school year commands by name with JSON arguments, as a page
 * would, and checks three things after them: the reply text, the project held in memory, and the
 * files on disk. The project in memory is the state the commands share: restore_institution
 * replaces it, persist_current_session writes it to the session file, an external copy and a
 * backup, and switch_school_year stores it in the years folder before holding another year. Tests
 * build their own CommandHarness, so they start with nothing saved. Many expectations depend on
 * the order of the calls, because a year or a restore point is written when the project is left,
 * not when it arrives.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include "command_harness.hpp"
#include "state/default_project.hpp"

namespace vorne::commands {
namespace {

namespace fs = std::filesystem;
using testing::CommandHarness;
using testing::json_text;
using testing::read_text;
using testing::write_text;

// Compared whole with the replies, so the wording and the limit of 232 must change together with
// the command's. The limit counts bytes, which is why an accented letter, two bytes in UTF-8,
// counts twice.
constexpr const char* kYearRule =
    "Année scolaire invalide : 232 caractères au plus (une lettre accentuée en compte deux), sans "
    "caractère nul, par exemple « 2026-2027 ».";

// Gives the pretty form, the one the session, backup and year files are compared with byte for
// byte. Callers that need a command argument read it back and print it compact.
std::string named(const std::string& name) {
  model::Institution project = state::default_project();
  project.name = name;
  return model::to_pretty_json(project);
}

TEST(SessionCommands, PersistThenLoadGivesTheProjectBack) {
  CommandHarness harness;
  EXPECT_EQ(harness.call("load_current_session").text, "null") << "nothing saved yet";
  harness.call("restore_institution", R"({"institution":)" +
                                          model::to_compact_json(model::read_institution_json(named("CEM Thiès")).value()) + "}");
  ASSERT_EQ(harness.call("persist_current_session").text, "null");
  // The session file and the external copy must both hold exactly the pretty text, so a change of
  // layout in either one fails here even if the project still reads back equal.
  EXPECT_EQ(read_text(harness.places().session_file()), named("CEM Thiès"));
  EXPECT_EQ(read_text(harness.places().external_copy()), named("CEM Thiès"));
  // The harness's time stands at 1700000000, which is why the file name and unix_secs can be
  // written out. A backup taken by a persist has an empty reason, unlike the points kept before a
  // restore or an open.
  EXPECT_EQ(harness.call("list_backups").text,
            R"([{"filename":"backup-1700000000.json","unix_secs":1700000000,"reason":"",)"
            R"("school":"CEM Thiès","school_year":""}])");

  // A program started afresh on the same folder takes the saved project.
  CommandHarness fresh;
  std::filesystem::create_directories(fresh.places().session_file().parent_path());
  // Only the session file is copied across, not the backups, so the load below can find the
  // project nowhere else.
  write_text(fresh.places().session_file(), read_text(harness.places().session_file()));
  const Outcome loaded = fresh.call("load_current_session");
  ASSERT_TRUE(loaded.ok);
  EXPECT_NE(loaded.text.find(R"("name":"CEM Thiès")"), std::string::npos);
  // The load must also put the project in memory, not just answer it: a following read gives the
  // same text.
  EXPECT_EQ(fresh.call("get_institution").text, loaded.text);
}

// Another caller stores a project after the page saved its copy: a later page load answers the
// newer project in memory, and the saved copy never goes back over it.
TEST(SessionCommands, ALoadNeverPutsTheSavedCopyBackOverANewerProject) {
  CommandHarness harness;
  harness.call("restore_institution", R"({"institution":)" +
                                          model::to_compact_json(model::read_institution_json(named("Page")).value()) + "}");
  ASSERT_EQ(harness.call("persist_current_session").text, "null");
  harness.call("restore_institution", R"({"institution":)" +
                                          model::to_compact_json(model::read_institution_json(named("Autre appelant")).value()) + "}");
  const std::string newer = harness.call("get_institution").text;
  // The second pass shows that the first load left nothing behind that would let the saved copy,
  // "Page", win later.
  for (int load = 0; load < 2; ++load) {
    const Outcome loaded = harness.call("load_current_session");
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.text, newer);
    EXPECT_EQ(harness.call("get_institution").text, newer);
  }
}

TEST(SessionCommands, EveryChangeIsAnnouncedWithTheProjectsRevision) {
  CommandHarness harness;
  // Goes through the dispatcher that announces changes, since the events are what is checked here.
  // The result is reached through a pointer-like value, hence the arrows below.
  const auto call = [&](std::string_view name, const std::string& arguments = "{}") {
    return dispatch_announcing_changes(command_table(), name, arguments, harness.services());
  };
  ASSERT_TRUE(call("get_institution")->ok);
  EXPECT_TRUE(harness.events().empty()) << "a read changes nothing";
  const std::string project = harness.call("get_institution").text;
  ASSERT_TRUE(call("restore_institution", R"({"institution":)" + project + "}")->ok);
  // The same project is sent a second time and still counts as a change: the revision follows
  // accepted commands, not differences in content, so it goes from 1 to 2.
  ASSERT_TRUE(call("restore_institution", R"({"institution":)" + project + "}")->ok);
  ASSERT_FALSE(call("restore_institution", R"({"institution":1})")->ok);
  ASSERT_EQ(harness.events().size(), 2u) << "a refused command changes nothing";
  EXPECT_EQ(harness.events()[0].name, "project-changed");
  EXPECT_EQ(harness.events()[0].payload, R"({"revision":1})");
  EXPECT_EQ(harness.events()[1].payload, R"({"revision":2})");
}

// Three backups test the choice: the newest, 1690000000, is valid JSON but its name is a number,
// so it is passed over; of the two readable ones 1650000000 is newer than 1600000000, so "Récent"
// is taken. Sorting by time alone, or stopping at the first failure, would not give this answer.
TEST(SessionCommands, ADamagedSessionFallsBackToTheNewestGoodBackup) {
  CommandHarness harness;
  write_text(harness.places().session_file(), "{ damaged");
  write_text(harness.places().backups_folder() / "backup-1600000000.json", named("Ancien"));
  write_text(harness.places().backups_folder() / "backup-1650000000.json", named("Récent"));
  write_text(harness.places().backups_folder() / "backup-1690000000.json", "{\"name\":1}");
  const Outcome loaded = harness.call("load_current_session");
  ASSERT_TRUE(loaded.ok);
  EXPECT_NE(loaded.text.find(R"("name":"Récent")"), std::string::npos);
  // The recovered project is also written over the damaged session file, so the next start reads
  // it directly.
  EXPECT_EQ(read_text(harness.places().session_file()), named("Récent"));
}

TEST(SessionCommands, RestoreBackupReplacesProjectAndSession) {
  CommandHarness harness;
  write_text(harness.places().backups_folder() / "backup-1650000000.json", named("Sauvé"));
  write_text(harness.places().backups_folder() / "backup-1660000000.json", "[1,2]");
  const Outcome restored =
      harness.call("restore_backup", R"({"filename":"backup-1650000000.json"})");
  ASSERT_TRUE(restored.ok);
  EXPECT_NE(restored.text.find(R"("name":"Sauvé")"), std::string::npos);
  EXPECT_EQ(read_text(harness.places().session_file()), named("Sauvé"));

  // Taken after the good restore, so both refusals below can be shown to leave the project in
  // memory as it was.
  const std::string before = harness.call("get_institution").text;
  EXPECT_EQ(harness.call("restore_backup", R"({"filename":"../backup-1.json"})").text,
            "Nom de sauvegarde invalide.");
  // An array is read as the fields in order, so the failure is about its first element: in "[1,2]"
  // the 1 stands at column 2, where a string is expected.
  EXPECT_EQ(harness.call("restore_backup", R"({"filename":"backup-1660000000.json"})").text,
            "Le fichier n'est pas un projet VORNE lisible (ligne 1, colonne 2). Détail technique : "
            "invalid type: integer `1`, expected a string.");
  EXPECT_EQ(harness.call("get_institution").text, before);
}

// Builds one year with a level, a class, a group, a teacher and an activity, so that each rule of
// the carry-over shows in the derived year: which records are kept, which are dropped, and how the
// links between them follow the new ids.
TEST(SchoolYears, SwitchStoresTheYearLeftAndDerivesOrOpensTheNext) {
  CommandHarness harness;
  model::Institution project = state::default_project();
  // The spaces and the slash are deliberate: the file is named 2024-2025.json, trimmed and with a
  // dash, while the project inside keeps the year as it was typed.
  project.info.school_year = " 2024/2025 ";
  // The class "x" matches no student set. The teacher's real class comes from activity a1 below,
  // which names c6a and the group g1.
  project.teachers.push_back({.id = "t1", .name = "Awa Ndiaye", .assigned_class_ids = {"x"}});
  project.student_sets = {
      {.id = "y6", .name = "6e", .level = model::StudentSetLevel::Year},
      {.id = "c6a", .name = "6e A", .parent_id = "y6", .level = model::StudentSetLevel::Class,
       .student_count = 42},
      {.id = "g1", .name = "Espagnol", .level = model::StudentSetLevel::Group},
  };
  project.activities.push_back({.id = "a1", .teacher_ids = {"t1"}, .student_set_ids = {"c6a", "g1"}});
  project.generation_history.emplace_back();
  // Sets the project in memory directly, without a command, so nothing is written to disk before
  // the switch.
  harness.project.replace(project);

  const Outcome derived = harness.call(
      "switch_school_year", R"({"year":"2025/2026","carryOver":{"classes":true,"assignments":true}})");
  ASSERT_TRUE(derived.ok) << derived.text;
  const model::Institution next = model::read_institution_json(derived.text).value();
  EXPECT_EQ(next.info.school_year, "2025/2026");
  ASSERT_EQ(next.student_sets.size(), 2u) << "the group is not carried";
  EXPECT_EQ(next.student_sets[0].name, "6e");
  // Carried sets get new ids, so the parent link must be rewritten too: the class points to the
  // new id of "6e", not to "y6".
  EXPECT_EQ(next.student_sets[1].parent_id, next.student_sets[0].id);
  EXPECT_EQ(next.student_sets[1].student_count, 42u);
  EXPECT_NE(next.student_sets[1].id, "c6a");
  // The assignment is worked out from the activities, then translated: a1 gives c6a and g1, g1
  // goes with the uncarried group, and c6a becomes the new class id. The unknown "x" does not
  // survive.
  EXPECT_EQ(next.teachers[0].assigned_class_ids, std::vector<std::string>{next.student_sets[1].id});
  EXPECT_TRUE(next.activities.empty());
  EXPECT_EQ(next.generation_history.size(), 1u);
  EXPECT_EQ(read_text(harness.places().years_folder() / "2024-2025.json"), model::to_pretty_json(project));

  // Back to the stored year: it opens as stored, whatever carryOver asks.
  const Outcome reopened =
      harness.call("switch_school_year", R"({"year":"2024-2025","carryOver":[true]})");
  ASSERT_TRUE(reopened.ok);
  // The year was asked for as "2024-2025" but the project says " 2024/2025 ": a stored year is
  // found by its file name, and its content is not rewritten to match the request.
  EXPECT_EQ(model::read_institution_json(reopened.text).value().info.school_year, " 2024/2025 ");
  // 2025-2026 is listed because switching back left it; a derived year gets its file only at that
  // moment.
  EXPECT_EQ(harness.call("list_school_years").text, R"(["2024-2025","2025-2026"])");
}

TEST(SchoolYears, RefusedArgumentsAndPlainNewYears) {
  CommandHarness harness;
  // The first three cases fail while carryOver is read. In the last one the JSON escape is valid
  // and becomes a real NUL byte, so the arguments are read and it is the year rule that refuses
  // them.
  const struct {
    const char* name;
    const char* arguments;
    const char* error;
  } kCases[] = {
      {"carryOver is required", R"({"year":"2026"})",
       "invalid args `carryOver` for command `switch_school_year`: command switch_school_year "
       "missing required key carryOver"},
      {"carryOver of another type", R"({"year":"2026","carryOver":true})",
       "invalid args `carryOver` for command `switch_school_year`: invalid type: boolean `true`, "
       "expected struct NewYearCarryOver"},
      {"three elements", R"({"year":"2026","carryOver":[true,true,true]})",
       "invalid args `carryOver` for command `switch_school_year`: invalid length 3, expected "
       "fewer elements in array"},
      {"a NUL in the year", R"({"year":"20\u000026","carryOver":{}})", kYearRule},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(harness.call("switch_school_year", c.arguments).text, c.error);
  }
  const Outcome plain = harness.call("switch_school_year", R"({"year":"../../etc","carryOver":{}})");
  ASSERT_TRUE(plain.ok);
  EXPECT_TRUE(fs::exists(harness.places().years_folder()));
  // This second switch is needed for the check below: it leaves the year "../../etc", and leaving
  // a year is what writes its file.
  EXPECT_EQ(harness.call("switch_school_year", R"({"year":"x","carryOver":{}})").text.find("invalid"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(harness.places().years_folder() / "..-..-etc.json"))
      << "separators become dashes: the file stays in the years folder";
}

// The years list shows year files only: what a killed switch left (its temporary file), other
// files and folders would open as empty new years. A year's length is checked with its other
// limits, so a year that could never be stored is never created; carryOver refuses a key given
// twice, as the reader of a text does.
TEST(SchoolYears, ListsYearFilesOnlyAndRefusesYearsThatCannotBeStored) {
  CommandHarness harness;
  const fs::path years = harness.places().years_folder();
  write_text(years / "2024-2025.json", named("Lycée"));
  write_text(years / ".2026-2027.json.0123456789ab.tmp", "{");
  write_text(years / "notes.txt", "");
  // Its content is a readable project, but nothing stands before the extension, so there is no
  // year to list.
  write_text(years / ".json", named("Sans année"));
  fs::create_directories(years / "ancien");
  // The name looks like a year file, but it is a folder, so the name alone cannot decide what is
  // listed.
  fs::create_directories(years / "dossier.json");
  EXPECT_EQ(harness.call("list_school_years").text, R"(["2024-2025"])");

  // A temporary name of the form used above adds 23 bytes to the year: a dot, ".json", a dot, 12
  // characters and ".tmp". With 232 bytes that makes 255, the usual limit for a file name on
  // Linux.
  const std::string longest(232, '2');
  const struct {
    const char* name;
    std::string arguments;
    const char* refusal;  // none: the new year is made
  } kCases[] = {
      {"the longest year a file name holds", R"({"year":")" + longest + R"(","carryOver":{}})",
       nullptr},
      {"one byte longer", R"({"year":")" + longest + R"(2","carryOver":{}})", kYearRule},
      {"carryOver giving a key twice",
       R"({"year":"2027","carryOver":{"classes":true,"classes":false}})",
       "invalid args `carryOver` for command `switch_school_year`: duplicate field `classes`"},
      {"carryOver giving each key once",
       R"({"year":"2027","carryOver":{"classes":true,"assignments":false}})", nullptr},
  };
  // The cases share one harness and their order matters. The first makes the longest year the held
  // one, the two refusals must leave it held, and the last switches to 2027, which leaves it.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string before = harness.call("get_institution").text;
    const Outcome outcome = harness.call("switch_school_year", c.arguments);
    if (c.refusal != nullptr) {
      EXPECT_EQ(outcome.text, c.refusal);
      EXPECT_EQ(harness.call("get_institution").text, before);
    } else {
      EXPECT_TRUE(outcome.ok) << outcome.text;
    }
  }
  EXPECT_TRUE(harness.call("switch_school_year", R"({"year":"2028","carryOver":{}})").ok)
      << "the longest year was stored when left";
  // Proves that 232 bytes can really be written, not only accepted: the file appears once the
  // longest year has been left.
  EXPECT_TRUE(fs::exists(years / (longest + ".json")));
}

// Each given string serves as both id and name of a teacher, so a string shared by two projects
// gives them the same record, and no shared string means no record in common.
model::Institution school(const std::string& name, const std::vector<std::string>& teachers) {
  model::Institution project = state::default_project();
  project.name = name;
  project.info.school_year = "2026-2027";
  for (const std::string& id : teachers) project.teachers.push_back({.id = id, .name = id});
  return project;
}

// A project opened from a file may carry the school year of a stored year of another school:
// switching would store it over that year. The switch is refused, naming both, until confirmed.
TEST(SchoolYears, NeverOverwritesAnotherSchoolsStoredYearUnconfirmed) {
  // The cases set out when two projects count as different schools. Another name is enough, even
  // with t1 in common. With the same name, at least one shared record, such as t2, makes it the
  // same school edited since. A stored year without records does not conflict with a project of
  // the same name.
  const struct {
    const char* name;
    model::Institution stored;
    model::Institution held;
    bool another_school;
  } kCases[] = {
      {"another name", school("Lycée de Mbour", {"t1", "t2"}), school("CEM de Kaolack", {"t1"}),
       true},
      {"the same name, none of its records", school("Lycée de Mbour", {"t1", "t2"}),
       school("Lycée de Mbour", {"t8", "t9"}), true},
      {"the same school edited since", school("Lycée de Mbour", {"t1", "t2"}),
       school("Lycée de Mbour", {"t2", "t3"}), false},
      {"a stored year without records", school("Lycée de Mbour", {}),
       school("Lycée de Mbour", {"t9"}), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, since a case ends with the held project written to the same
    // year file the next one must prepare.
    CommandHarness harness;
    write_text(harness.places().years_folder() / "2026-2027.json", model::to_pretty_json(c.stored));
    const model::Institution& held = c.held;
    harness.project.replace(held);
    const std::string switch_away = R"({"year":"2025-2026","carryOver":{}})";

    // Asked before the switch, because an accepted switch changes the held project and the
    // question would then be about another year.
    const Outcome conflict = harness.call("stored_year_conflict");
    const Outcome refused = harness.call("switch_school_year", switch_away);
    if (c.another_school) {
      EXPECT_EQ(conflict.text, R"({"year":"2026-2027","stored_name":"Lycée de Mbour","held_name":")" +
                                   held.name + "\"}");
      EXPECT_EQ(refused.text,
                "L'année scolaire « 2026-2027 » enregistrée contient un autre établissement, « "
                "Lycée de Mbour » : elle n'est pas remplacée par « " +
                    held.name + " » sans confirmation.");
      EXPECT_EQ(read_text(harness.places().years_folder() / "2026-2027.json"),
                model::to_pretty_json(c.stored));
      // The refusal comes before anything is changed: the stored file above and the project in
      // memory are both as they were, so the same switch can be sent again with the confirmation.
      EXPECT_EQ(harness.project.copy(), held);
      const Outcome confirmed = harness.call(
          "switch_school_year", R"({"year":"2025-2026","carryOver":{},"replaceStoredYear":true})");
      ASSERT_TRUE(confirmed.ok) << confirmed.text;
    } else {
      EXPECT_EQ(conflict.text, "null");
      ASSERT_TRUE(refused.ok) << refused.text;
    }
    // Checked on both paths: whether the switch passed at once or after replaceStoredYear, the
    // year left now holds the held project.
    EXPECT_EQ(read_text(harness.places().years_folder() / "2026-2027.json"),
              model::to_pretty_json(held));
  }
}

// A backup taken back replaces the session file as every other write does, through a temporary
// file renamed over it: the file is never rewritten in place, where a kill midway left half a
// project. The file as it was stays whole for whoever still holds it open.
TEST(SessionCommands, RestoringABackupReplacesTheSessionFileWhole) {
  CommandHarness harness;
  write_text(harness.places().backups_folder() / "backup-1650000000.json", named("Sauvé"));
  write_text(harness.places().session_file(), named("En cours"));
  // The descriptor stays tied to the file opened here. A rename puts another file under the same
  // path and leaves this one's bytes alone, whereas a rewrite in place would show through it.
  const int before = ::open(harness.places().session_file().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(before, 0);

  ASSERT_TRUE(harness.call("restore_backup", R"({"filename":"backup-1650000000.json"})").ok);
  // One byte more than the expected text, so that a longer content is read as longer and fails the
  // comparison instead of being cut to a match.
  std::string previous(named("En cours").size() + 1, '\0');
  const ssize_t got = ::pread(before, previous.data(), previous.size(), 0);
  ::close(before);
  // Checked only after the close, because a failed ASSERT returns from the test at once and would
  // leave the descriptor open.
  ASSERT_GE(got, 0);
  previous.resize(static_cast<std::size_t>(got));
  EXPECT_EQ(previous, named("En cours")) << "the file was rewritten in place";
  EXPECT_EQ(read_text(harness.places().session_file()), named("Sauvé"));
}

model::Institution of_year(const std::string& name, const std::string& year) {
  model::Institution project = state::default_project();
  project.name = name;
  project.info.school_year = year;
  return project;
}

// Uses the command, so the project arrives as it would from a caller. A failed ASSERT in here
// returns from this function only: the test that called it carries on, with the failure recorded.
void take(CommandHarness& harness, const model::Institution& project) {
  ASSERT_TRUE(
      harness
          .call("restore_institution", R"({"institution":)" + model::to_compact_json(project) + "}")
          .ok);
}

// Restoring a point and opening a file each keep the project they replace as a restore point of
// its own, listed with why it was taken and the school and year it holds, so it can be brought
// back from the same list; two in one second do not overwrite each other.
TEST(SessionCommands, ARestoreOrAnOpenKeepsTheReplacedProjectAsARestorePoint) {
  CommandHarness harness;
  const fs::path backups = harness.places().backups_folder();
  write_text(backups / "backup-1650000000.json",
             model::to_pretty_json(of_year("Ancien", "2025-2026")));
  const fs::path file = harness.folder() / "lycee.tmxapp.json";
  write_text(file, model::to_pretty_json(of_year("Lycée de Mbour", "2026-2027")));

  // From here the held project goes from "CEM Thiès renommé" to "Ancien", "Lycée de Mbour",
  // "Encore" and "Ancien" again. The two restores and the open each keep what they replace;
  // restore_institution does not, so "Lycée de Mbour" has no point in the list below.
  take(harness, of_year("CEM Thiès renommé", "2026-2027"));
  ASSERT_TRUE(harness.call("restore_backup", R"({"filename":"backup-1650000000.json"})").ok);
  ASSERT_TRUE(harness.call("load_project", R"({"path":)" + json_text(file.string()) + "}").ok);
  take(harness, of_year("Encore", "2027-2028"));
  ASSERT_TRUE(harness.call("restore_backup", R"({"filename":"backup-1650000000.json"})").ok);

  // Newest first, and within one second by file name: "-2.json" comes before ".json" because a
  // dash sorts before a dot. The suffix -2 is what keeps the second restore of that second from
  // replacing the first one's point.
  EXPECT_EQ(
      harness.call("list_backups").text,
      R"([{"filename":"backup-1700000000-avant-ouverture.json","unix_secs":1700000000,)"
      R"("reason":"Avant ouverture","school":"Ancien","school_year":"2025-2026"},)"
      R"({"filename":"backup-1700000000-avant-restauration-2.json","unix_secs":1700000000,)"
      R"("reason":"Avant restauration","school":"Encore","school_year":"2027-2028"},)"
      R"({"filename":"backup-1700000000-avant-restauration.json","unix_secs":1700000000,)"
      R"("reason":"Avant restauration","school":"CEM Thiès renommé","school_year":"2026-2027"},)"
      R"({"filename":"backup-1650000000.json","unix_secs":1650000000,"reason":"",)"
      R"("school":"Ancien","school_year":"2025-2026"}])");

  // The renamed school comes back from its point, and is kept in turn.
  const Outcome back =
      harness.call("restore_backup", R"({"filename":"backup-1700000000-avant-restauration.json"})");
  ASSERT_TRUE(back.ok) << back.text;
  EXPECT_EQ(model::read_institution_json(back.text).value().name, "CEM Thiès renommé");
  EXPECT_EQ(model::read_institution_json(read_text(harness.places().session_file())).value().name,
            "CEM Thiès renommé");

  // A point set aside is no rolling point: the next persist still takes one at once.
  ASSERT_EQ(harness.call("persist_current_session").text, "null");
  // The plain name without a reason does not clash with the points of the same second, so all of
  // them can stand side by side.
  EXPECT_TRUE(fs::exists(backups / "backup-1700000000.json"));
}

// When the restore point cannot be written (here the backups folder is a file), nothing is
// replaced.
TEST(SessionCommands, AnOpenThatCannotKeepTheOpenProjectReplacesNothing) {
  CommandHarness harness;
  // With a plain file where the folder should be, no backup can be created inside it, whatever
  // rights the tests run with.
  write_text(harness.places().backups_folder(), "not a folder");
  const fs::path file = harness.folder() / "lycee.tmxapp.json";
  write_text(file, named("Lycée de Mbour"));
  // Succeeds despite the blocked folder, because restore_institution keeps no restore point.
  take(harness, of_year("Ouvert", "2026-2027"));
  const Outcome refused =
      harness.call("load_project", R"({"path":)" + json_text(file.string()) + "}");
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.text.starts_with("Le projet ouvert n'a pas pu être gardé")) << refused.text;
  // The file to open is a readable project, so only the failed restore point can explain why
  // "Ouvert" is still held.
  EXPECT_EQ(harness.project.copy().name, "Ouvert");
}

// A new year edited, then a point from before it restored: the new year is stored in its year
// file first, so it stays listed and opens with everything entered.
TEST(SchoolYears, ARestoreKeepsTheHeldYearInItsYearFile) {
  CommandHarness harness;
  take(harness, of_year("CEM Thiès", "2026-2027"));
  // Creates backup-1700000000.json with the year 2026-2027, the point restored further down.
  ASSERT_EQ(harness.call("persist_current_session").text, "null");
  ASSERT_TRUE(harness.call("switch_school_year", R"({"year":"2027-2028","carryOver":{}})").ok);
  model::Institution edited = harness.project.copy();
  edited.teachers.push_back({.id = "t1", .name = "Awa Ndiaye"});
  // The edit exists in memory only: 2027-2028 has not been left yet, so it has no year file, and
  // without the store made by the restore the teacher would be lost from the years list.
  take(harness, edited);

  const Outcome restored =
      harness.call("restore_backup", R"({"filename":"backup-1700000000.json"})");
  ASSERT_TRUE(restored.ok) << restored.text;
  EXPECT_EQ(model::read_institution_json(restored.text).value().info.school_year, "2026-2027");
  EXPECT_EQ(harness.call("list_school_years").text, R"(["2026-2027","2027-2028"])");
  const Outcome reopened =
      harness.call("switch_school_year", R"({"year":"2027-2028","carryOver":{}})");
  ASSERT_TRUE(reopened.ok) << reopened.text;
  // Compares the whole project, so the added teacher and everything else must have gone through
  // the year file unchanged.
  EXPECT_EQ(model::read_institution_json(reopened.text).value(), edited);
}

// The school year is refused in the command with its rule; a long year stored before the rule
// (or read from a file) never blocks a switch: it is stored under its name cut short.
TEST(SchoolYears, TheYearFieldKeepsTheRuleAndALongStoredYearNeverBlocksASwitch) {
  CommandHarness harness;
  const auto info_with = [](const std::string& year) {
    model::InstitutionInfo info;
    info.school_year = year;
    return R"({"name":"CEM","info":)" + model::to_compact_json(info) + "}";
  };
  const std::string longest(232, '2');
  EXPECT_EQ(harness.call("set_institution_info", info_with(std::string(283, '2'))).text, kYearRule);
  // The literal is in two parts because "\026" would be read as a single octal escape. The length
  // 5 is given (two digits, the NUL, two digits) because the string would otherwise end at the
  // NUL.
  EXPECT_EQ(harness
                .call("set_institution_info", info_with(std::string("20\0"
                                                                    "26",
                                                                    5)))
                .text,
            kYearRule);
  EXPECT_TRUE(harness.call("set_institution_info", info_with(longest)).ok);
  EXPECT_TRUE(harness.call("set_institution_info", info_with("2026-2027")).ok);

  // One byte over the limit: 230 digits, two bytes for "é" and one for "Z". Removing the last byte
  // gives 232 and keeps "é" whole.
  const std::string stored_long = std::string(230, '2') + "é" + "Z";  // 233 bytes
  // restore_institution accepts a year that set_institution_info would refuse, which is how an
  // over-long year comes to be held here.
  take(harness, of_year("Ancien", stored_long));
  const Outcome switched =
      harness.call("switch_school_year", R"({"year":"2027-2028","carryOver":{}})");
  ASSERT_TRUE(switched.ok) << switched.text;
  const std::string cut = std::string(230, '2') + "é";  // cut at the limit, on a whole character
  // A single entry: 2026-2027 was replaced in memory without being stored, and 2027-2028 has not
  // been left yet.
  EXPECT_EQ(harness.call("list_school_years").text, R"([")" + cut + R"("])");
  const Outcome back =
      harness.call("switch_school_year", R"({"year":)" + json_text(cut) + R"(,"carryOver":{}})");
  ASSERT_TRUE(back.ok) << back.text;
  // Only the file name was shortened. The project inside keeps its 233 bytes, and the cut name,
  // within the limit, is enough to open it again.
  EXPECT_EQ(model::read_institution_json(back.text).value().info.school_year, stored_long);
}

}  // namespace
}  // namespace vorne::commands
