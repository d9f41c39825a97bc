#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/scripted_dialogs.hpp"

namespace vorne::host {
namespace {

namespace fs = std::filesystem;

class ScriptedDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vorne-dialogs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    for (const char* name : {"b-enseignants.csv", "a-classes.CSV", "notes.txt", "projet.tmxapp.json"}) {
      std::ofstream(folder_ / name) << "x";
    }
    fs::create_directory(folder_ / "z-dossier.csv");
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const char* name) const { return (folder_ / name).string(); }
  fs::path folder_;
};

TEST_F(ScriptedDialogsTest, OpenAnswersTheMatchingFilesSortedByName) {
  const ScriptedDialogs dialogs(folder_);
  const char* csv = R"({"multiple":%s,"filters":[{"name":"CSV","extensions":["csv"]}]})";
  auto open = [&](const char* multiple) {
    char arguments[200];
    std::snprintf(arguments, sizeof arguments, csv, multiple);
    return dialogs.answer("dialog.open", arguments);
  };
  const auto one = open("false");
  ASSERT_TRUE(one.ok);
  EXPECT_EQ(one.text, "\"" + path("a-classes.CSV") + "\"");
  EXPECT_EQ(open("true").text,
            "[\"" + path("a-classes.CSV") + "\",\"" + path("b-enseignants.csv") + "\"]");

  const auto project = dialogs.answer(
      "dialog.open", R"({"filters":[{"name":"Projet VORNE","extensions":["tmxapp.json","json"]}]})");
  EXPECT_EQ(project.text, "\"" + path("projet.tmxapp.json") + "\"");
  EXPECT_EQ(dialogs.answer("dialog.open", R"({"filters":[{"name":"PDF","extensions":["pdf"]}]})").text,
            "null");
}

TEST_F(ScriptedDialogsTest, SaveKeepsOnlyTheProposedFileName) {
  const ScriptedDialogs dialogs(folder_);
  EXPECT_EQ(dialogs.answer("dialog.save", R"({"defaultPath":"modele-enseignants.csv"})").text,
            "\"" + path("modele-enseignants.csv") + "\"");
  EXPECT_EQ(dialogs.answer("dialog.save", R"({"defaultPath":"../../etc/passwd"})").text,
            "\"" + path("passwd") + "\"");
  EXPECT_EQ(dialogs.answer("dialog.save", "{}").text, "\"" + path("sans-titre") + "\"");
}

TEST(ScriptedDialogs, WithoutAFolderEveryDialogIsCancelledAndWindowOperationsAreRefused) {
  const ScriptedDialogs dialogs(std::nullopt);
  EXPECT_EQ(dialogs.answer("dialog.open", R"({"multiple":true})").text, "null");
  EXPECT_EQ(dialogs.answer("dialog.save", R"({"defaultPath":"a.csv"})").text, "null");
  EXPECT_EQ(dialogs.answer("dialog.message", R"({"message":"?"})").text, "null");
  const auto refused = dialogs.answer("window.minimize", "{}");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.text, "Opération indisponible sans fenêtre : window.minimize");
  EXPECT_TRUE(dialogs.answer("app.version", "not json").ok);
}

}  // namespace
}  // namespace vorne::host
