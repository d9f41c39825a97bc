/*
 * Drives the commands that read, restore, reset, save and load the whole project, raise the cancel
 * flag, and move text or binary files. Each test builds its own harness, which starts with the
 * default project and offers a folder for the files it needs. Successful project answers go
 * through parse and are checked as a model, while refusals are checked by their exact text and by
 * an unchanged project. The cancel test alone uses a second thread.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "command_harness.hpp"
#include "state/default_project.hpp"

namespace vorne::commands {
namespace {

using testing::CommandHarness;
using testing::json_text;

// Records a failure and returns an empty project when the answer is a refusal or cannot be read,
// so the caller's checks go on without touching a value that is not there.
model::Institution parse(const Outcome& outcome) {
  EXPECT_TRUE(outcome.ok) << outcome.text;
  Result<model::Institution> project = model::read_institution_json(outcome.text);
  EXPECT_TRUE(project.ok()) << (project.ok() ? "" : project.error().text);
  return project.ok() ? project.value() : model::Institution{};
}

TEST(GetInstitution, StartsWithTheDefaultProject) {
  CommandHarness harness;
  const model::Institution project = parse(harness.call("get_institution"));
  EXPECT_EQ(project.name, "Nouvel établissement");
  EXPECT_EQ(project.info.school_type, model::SchoolType::Cem);
  EXPECT_EQ(project.time_grid.days.size(), 6u);
  // Has to be an ASSERT: with fewer than six periods, the index 5 below would read past the end.
  ASSERT_EQ(project.time_grid.periods.size(), 8u);
  EXPECT_EQ(project.time_grid.periods[5].label, "15h-16h");
  for (const auto& period : project.time_grid.periods) EXPECT_FALSE(period.is_break);
  EXPECT_TRUE(project.surveillance_settings.avoid_teacher_own_subject);
  EXPECT_EQ(project.surveillance_settings.min_hours_per_day, 4.0f);
  // The flag starts lowered, which gives the check at the end of the cancel test its meaning.
  EXPECT_FALSE(harness.cancel_flag.load());
}

TEST(RestoreInstitution, ReplacesTheProjectAndFillsNewerKeys) {
  CommandHarness harness;
  // Leaves out the vacations, the surveillance settings and the period's is_break, as a document
  // saved before those keys existed would. The restore has to supply them itself.
  const std::string older_document =
      R"({"name":"Lycée de Rufisque","time_grid":{"days":["Lundi"],"periods":[{"label":"8h-9h"}]},)"
      R"("teachers":[],"subjects":[],"rooms":[],"student_sets":[],"activities":[],"constraints":[]})";
  const model::Institution restored =
      parse(harness.call("restore_institution", R"({"institution":)" + older_document + "}"));
  EXPECT_EQ(restored.name, "Lycée de Rufisque");
  EXPECT_TRUE(restored.vacations.empty());
  EXPECT_TRUE(restored.surveillance_settings.respect_teaching_schedule);
  // Compares the stored project with the answer, so the filled-in values must have been kept and
  // not merely reported.
  EXPECT_EQ(harness.call("get_institution").text, model::to_compact_json(restored));
}

// The document has a name but no time_grid. Reading it must fail as a whole, without the new name
// "X" reaching the project.
TEST(RestoreInstitution, ABadDocumentChangesNothing) {
  CommandHarness harness;
  const std::string before = harness.call("get_institution").text;
  const Outcome refused = harness.call("restore_institution", R"({"institution":{"name":"X"}})");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.text,
            "invalid args `institution` for command `restore_institution`: missing field `time_grid`");
  EXPECT_EQ(harness.call("get_institution").text, before);
}

// Gives the parts to be kept values that the default project lacks, such as a seventh day and a
// break, so a reset that fell back on the default grid would be noticed. The teacher, history
// entry, surveillance limit and template are there to be dropped.
TEST(ResetProject, KeepsNameIdentityAndGridOnly) {
  CommandHarness harness;
  model::Institution project = state::default_project();
  project.name = "";
  project.info.school_year = "2025-2026";
  project.info.director_name = "M. Diop";
  project.time_grid.days.push_back("Dimanche");
  project.time_grid.periods.push_back({"Récréation", true});
  project.teachers.push_back({.id = "t1", .name = "Awa Ndiaye"});
  project.generation_history.emplace_back();
  project.surveillance_settings.max_per_day = 3;
  project.surveillance_templates.push_back(json::Value(json::Object{}));
  harness.project.replace(project);

  const model::Institution reset = parse(harness.call("reset_project"));
  EXPECT_EQ(reset.name, "") << "an empty name stays empty";
  EXPECT_EQ(reset.info, project.info);
  EXPECT_EQ(reset.time_grid, project.time_grid);
  // Starts from an empty Institution, not from the default project, and copies over just the three
  // kept parts. Comparing the full texts then catches leftovers in any other field that is written
  // out.
  model::Institution expected = model::Institution{};
  expected.name = reset.name;
  expected.info = reset.info;
  expected.time_grid = reset.time_grid;
  EXPECT_EQ(model::to_compact_json(reset), model::to_compact_json(expected));
}

// Cancelling must not wait for the project. If it did, the call would block while the thread waits
// for a release that comes only after it, and the test would hang instead of failing.
TEST(CancelGeneration, IsAnsweredWhileAnotherCommandHoldsTheProject) {
  CommandHarness harness;
  std::promise<void> holding;
  std::promise<void> release;
  std::thread long_command([&] {
    harness.project.with_project([&](model::Institution&) {
      holding.set_value();
      release.get_future().wait();
      return 0;
    });
  });
  // Without this wait the cancel could run before the thread has the project, and the test would
  // prove nothing.
  holding.get_future().wait();
  const Outcome cancelled = harness.call("cancel_generation");
  // Must come before join, since the thread leaves with_project only once it is released.
  release.set_value();
  long_command.join();
  EXPECT_TRUE(cancelled.ok);
  EXPECT_EQ(cancelled.text, "null");
  EXPECT_TRUE(harness.cancel_flag.load());
}

TEST(ProjectFiles, SaveAndLoadRoundTrip) {
  CommandHarness harness;
  model::Institution project = state::default_project();
  project.name = "CEM de Pikine";
  harness.project.replace(project);
  const std::string path = (harness.folder() / "pikine.tmxapp.json").string();
  ASSERT_TRUE(harness.call("save_project", R"({"path":)" + json_text(path) + "}").ok);
  EXPECT_EQ(testing::read_text(path), model::to_pretty_json(project));

  harness.call("reset_project");
  // The reset above keeps the name, so "CEM de Pikine" would still be there and the last check
  // would pass without any loading. Putting the default project back removes it.
  harness.project.replace(state::default_project());
  const model::Institution loaded = parse(harness.call("load_project", R"({"path":)" + json_text(path) + "}"));
  EXPECT_EQ(loaded.name, "CEM de Pikine");
}

TEST(ProjectFiles, FailuresLeaveProjectAndFilesAsTheyWere) {
  CommandHarness harness;
  const std::string before = harness.call("get_institution").text;
  const std::string damaged = (harness.folder() / "damaged.tmxapp.json").string();
  // The 3 stands on the third line after two spaces, the quoted key, a colon and a space, which
  // makes it column 16 as the message expects.
  testing::write_text(damaged, "{\n  \"name\": \"A\",\n  \"time_grid\": 3\n}");
  const std::string cut = (harness.folder() / "cut.tmxapp.json").string();
  // The text ends inside the string. Columns count bytes, not letters: é and è take two each, so
  // these 24 characters end at column 26.
  testing::write_text(cut, "{\"name\": \"Lycée de Thiès");
  const std::string not_utf8 = (harness.folder() / "latin1.json").string();
  // In UTF-8 the byte E9 opens a three-byte sequence, but a quote follows it, so the text is
  // invalid.
  testing::write_text(not_utf8, "{\"name\":\"\xe9\"}");
  const struct {
    const char* name;
    std::string command;
    std::string arguments;
    std::string error;
  } kCases[] = {
      {"missing file", "load_project", R"({"path":"/nonexistent/p.json"})",
       "Fichier ou dossier introuvable (os error 2)"},
      {"damaged file", "load_project", R"({"path":)" + json_text(damaged) + "}",
       "Le fichier n'est pas un projet VORNE lisible (ligne 3, colonne 16). Détail technique : "
       "invalid type: integer `3`, expected struct TimeGrid."},
      {"cut short", "load_project", R"({"path":)" + json_text(cut) + "}",
       "Le fichier n'est pas un projet VORNE lisible (ligne 1, colonne 26). Détail technique : "
       "EOF while parsing a string."},
      {"not UTF-8", "load_project", R"({"path":)" + json_text(not_utf8) + "}",
       "Le fichier n'est pas un texte UTF-8 valide."},
      {"folder gone", "save_project", R"({"path":"/nonexistent/p.json"})",
       "Fichier ou dossier introuvable (os error 2)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = harness.call(c.command, c.arguments);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text, c.error);
    EXPECT_EQ(harness.call("get_institution").text, before);
  }
  // Saving to a folder that does not exist must fail without creating it. The test relies on the
  // machine having no /nonexistent.
  EXPECT_FALSE(std::filesystem::exists("/nonexistent"));
}

TEST(FileTransfer, ReadsAndWritesWhatTheUserChose) {
  CommandHarness harness;
  // Returns the path already quoted and escaped as a JSON string, which is why the rows add no
  // quotes around it.
  const auto path = [&](const char* name) { return json_text((harness.folder() / name).string()); };
  // The literal is split after \xe7 because a hexadecimal escape takes in all the hex digits that
  // follow, and the "a" of "ais" is one. E8 and E7 are è and ç in Windows-1252.
  testing::write_text(harness.folder() / "profs.csv", "Nom;Mati\xe8re\r\nDiallo;Fran\xe7" "ais");
  testing::write_text(harness.folder() / "vide.bin", "");
  // The order of the rows matters: "read it back" needs the emploi.pdf written just before it. In
  // the bad Base64 the line break is byte 10 after eight good characters, hence "symbol 10, offset
  // 8"; the last row has 7 characters, not a multiple of four.
  const struct {
    const char* name;
    std::string command;
    std::string arguments;
    bool ok;
    std::string answer;
  } kCases[] = {
      {"Windows-1252 CSV", "read_text_file", R"({"path":)" + path("profs.csv") + "}", true,
       R"("Nom;Matière\r\nDiallo;Français")"},
      {"empty binary", "read_binary_file", R"({"path":)" + path("vide.bin") + "}", true, R"("")"},
      {"write text", "export_text_file", R"({"path":)" + path("emploi.doc") + R"(,"content":"<p>6e A</p>"})",
       true, "null"},
      {"write binary", "export_binary_file",
       R"({"path":)" + path("emploi.pdf") + R"(,"contentBase64":"JVBERi0xLjcK"})", true, "null"},
      {"read it back", "read_binary_file", R"({"path":)" + path("emploi.pdf") + "}", true,
       R"("JVBERi0xLjcK")"},
      {"bad Base64 writes nothing", "export_binary_file",
       R"({"path":)" + path("rien.pdf") + R"(,"contentBase64":"JVBERi0x\nLjcK"})", false,
       "Le document n'a pas été enregistré : son contenu est mal encodé. Détail technique : "
       "Invalid symbol 10, offset 8."},
      {"Base64 of a wrong length", "export_binary_file",
       R"({"path":)" + path("rien.pdf") + R"(,"contentBase64":"JVBERi0"})", false,
       "Le document n'a pas été enregistré : son contenu est mal encodé. Détail technique : "
       "Invalid input length."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = harness.call(c.command, c.arguments);
    EXPECT_EQ(outcome.ok, c.ok);
    EXPECT_EQ(outcome.text, c.answer);
  }
  EXPECT_EQ(testing::read_text(harness.folder() / "emploi.doc"), "<p>6e A</p>");
  // Both refused exports name this file, so its absence shows that the content is decoded before
  // anything is created on disk.
  EXPECT_FALSE(std::filesystem::exists(harness.folder() / "rien.pdf"));
}

}  // namespace
}  // namespace vorne::commands
