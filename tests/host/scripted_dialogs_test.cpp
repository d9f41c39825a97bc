/*
 * File dialogs are answered from a folder instead of a window, first directly and then through the
 * named host operations. A save turns the proposed name into a path inside the folder, and an open
 * lists the folder's files that fit the filters; no value stands for a cancelled dialog. The host
 * operations turn these results into JSON text, with null for a cancelled dialog, and refuse what
 * needs a window. Each test works in a temporary folder of its own, so the expected paths are
 * built from that folder at run time.
 */
#include "host/scripted_dialogs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/app_config.hpp"
#include "host/loopback_host_operations.hpp"
#include "json/value_reader.hpp"
#include "state/temp_folder.hpp"

namespace vorne::host {
namespace {

using state::testing::TempFolder;
using state::testing::write_text;

// The text has to be valid JSON, since the parsed value is taken without a check.
json::Value arguments(std::string_view text) { return json::parse_value(text).value(); }

TEST(ScriptedSaveDialog, AnswersTheLastComponentOfTheProposedNameInsideTheFolder) {
  const TempFolder folder;
  const ScriptedDialogs dialogs(folder.path());
  const std::string inside = folder.path().string() + "/";
  // Only what follows the last separator counts: "../x.pdf" gives x.pdf, and the JSON text
  // "..\\..\\y.doc", which reads ..\..\y.doc once parsed, gives y.doc. When that last part is
  // empty, "." or "..", as with "a/", "a/." and "..", there is no file to name and the dialog
  // counts as cancelled.
  const struct {
    const char* name;
    const char* arguments;
    std::optional<std::string> answer;
  } kCases[] = {
      {"plain name", R"({"defaultPath":"6e A.pdf"})", inside + "6e A.pdf"},
      {"climbing out", R"({"defaultPath":"../x.pdf"})", inside + "x.pdf"},
      {"a sub-folder", R"({"defaultPath":"a/b.pdf"})", inside + "b.pdf"},
      {"an absolute path", R"({"defaultPath":"/etc/cron.d/job"})", inside + "job"},
      {"a backslash ends a component too", R"({"defaultPath":"..\\..\\y.doc"})", inside + "y.doc"},
      {"accents kept", R"({"defaultPath":"Élèves « 6e ».pdf"})", inside + "Élèves « 6e ».pdf"},
      {"empty name", R"({"defaultPath":""})", std::nullopt},
      {"parent folder", R"({"defaultPath":".."})", std::nullopt},
      {"this folder", R"({"defaultPath":"a/."})", std::nullopt},
      {"a folder only", R"({"defaultPath":"a/"})", std::nullopt},
      {"no proposed name", R"({"filters":[]})", std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dialogs.save(arguments(c.arguments)), c.answer);
  }
}

TEST(ScriptedOpenDialog, AnswersTheFilesThatFitTheFiltersSortedByName) {
  const TempFolder folder;
  // The names are chosen to sit near the limits of the filters: b.PDF differs in case, "pdf" has
  // no dot and so no extension, and data.json shares only the second half of "tmxapp.json".
  for (const char* name :
       {"b.PDF", "a.pdf", "notes.txt", "projet.tmxapp.json", "data.json", "pdf", "c.xlsx"}) {
    write_text(folder.path() / name, "x");
  }
  // A folder whose name fits the filter and a fitting file one level down must both stay out of
  // the answers: only files directly in the folder are offered.
  std::filesystem::create_directories(folder.path() / "dossier.pdf");
  write_text(folder.path() / "sous" / "d.pdf", "x");
  const ScriptedDialogs dialogs(folder.path());
  // The names keep the order in which they are written, so a row also states the expected sorting.
  // The list is taken by value because it is rewritten into full paths.
  const auto in = [&](std::vector<std::string> names) {
    for (auto& name : names) name = (folder.path() / name).string();
    return std::optional(names);
  };
  // A single choice still answers a list, with one element. The extensions of all filters are
  // pooled, and a missing filter list lets every file through, even the one without an extension.
  const struct {
    const char* name;
    const char* arguments;
    std::optional<std::vector<std::string>> answer;
  } kCases[] = {
      {"several: every fitting file, any case, sorted",
       R"({"multiple":true,"filters":[{"name":"PDF","extensions":["pdf"]}]})",
       in({"a.pdf", "b.PDF"})},
      {"one: the first by name",
       R"({"multiple":false,"filters":[{"name":"PDF","extensions":["pdf"]}]})", in({"a.pdf"})},
      {"extensions of several filters, upper-case filter",
       R"({"multiple":true,"filters":[{"name":"A","extensions":["XLSX"]},{"name":"B","extensions":["txt"]}]})",
       in({"c.xlsx", "notes.txt"})},
      {"a two-part extension",
       R"({"multiple":true,"filters":[{"name":"P","extensions":["tmxapp.json"]}]})",
       in({"projet.tmxapp.json"})},
      {"no fitting file: cancelled",
       R"({"multiple":true,"filters":[{"name":"W","extensions":["docx"]}]})", std::nullopt},
      {"no filters: every file", R"({"multiple":true})",
       in({"a.pdf", "b.PDF", "c.xlsx", "data.json", "notes.txt", "pdf", "projet.tmxapp.json"})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dialogs.open(arguments(c.arguments)), c.answer);
  }
}

TEST(LoopbackHostOperations, AnswersVersionAndDialogsAndRefusesWindowOperations) {
  const TempFolder folder;
  write_text(folder.path() / "a.pdf", "x");
  const LoopbackHostOperations scripted{ScriptedDialogs(folder.path())};
  // Built without dialogs, so dialog.save is refused here just like a window operation.
  const LoopbackHostOperations plain;
  const std::string inside = folder.path().string() + "/";
  const struct {
    const char* name;
    // A reference, so that a row picks one of the two hosts above without copying it.
    const LoopbackHostOperations& host;
    const char* operation;
    const char* arguments;
    // Decides how to read the text: on success it is JSON, so a path keeps its quotes; on failure
    // it is the bare message.
    bool ok;
    std::string answer;
  } kCases[] = {
      {"name", plain, "app.name", "", true, R"("VORNE")"},
      {"save", scripted, "dialog.save", R"({"defaultPath":"../b.pdf"})", true,
       "\"" + inside + "b.pdf\""},
      {"save refused", scripted, "dialog.save", R"({"defaultPath":".."})", true, "null"},
      {"open one", scripted, "dialog.open", R"({"filters":[{"name":"P","extensions":["pdf"]}]})",
       true, "\"" + inside + "a.pdf\""},
      {"open several", scripted, "dialog.open",
       R"({"multiple":true,"filters":[{"name":"P","extensions":["pdf"]}]})", true,
       "[\"" + inside + "a.pdf\"]"},
      {"open none", scripted, "dialog.open",
       R"({"multiple":true,"filters":[{"name":"W","extensions":["doc"]}]})", true, "null"},
      {"message box: its OK button", scripted, "dialog.message", R"({"message":"Fini"})", true,
       "null"},
      {"window operation", scripted, "window.close", "", false,
       "Opération indisponible sans fenêtre : window.close"},
      {"printing: the page prints with the browser's own dialog", scripted, "window.print",
       R"({"html":"<p>x</p>"})", false, "Opération indisponible sans fenêtre : window.print"},
      {"URL opener", scripted, "url.open", R"({"url":"https://example.org"})", false,
       "Opération indisponible sans fenêtre : url.open"},
      {"dialog without the test folder", plain, "dialog.save", R"({"defaultPath":"a.pdf"})", false,
       "Opération indisponible sans fenêtre : dialog.save"},
      {"unknown operation", scripted, "shell.run", "", false,
       "Opération non autorisée : shell.run"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Answer answer = c.host.run(c.operation, c.arguments);
    EXPECT_EQ(answer.ok, c.ok);
    EXPECT_EQ(answer.text, c.answer);
  }
  // Kept out of the table because the expected text follows the configured version.
  EXPECT_EQ(plain.run("app.version", "").text,
            "\"" + std::string(config::identity().version) + "\"");
}

}  // namespace
}  // namespace vorne::host
