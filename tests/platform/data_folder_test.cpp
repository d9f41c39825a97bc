/*
 * Checks where the data folder is placed, that it is closed to other users, and that random_hex
 * gives fresh hex text. The folder tests share a fixture that makes a scratch folder and saves
 * XDG_DATA_HOME and HOME before each test, then writes them back and deletes the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/data_folder.hpp"
#include "platform/random_source.hpp"

namespace vorne::platform {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random name keeps test runs going on at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("vorne-data-" + random_hex(8));
    fs::create_directories(root_);
    // Copied into a string because a later setenv may invalidate the pointer getenv returned.
    saved_xdg_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    saved_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
  }
  void TearDown() override {
    ::setenv("XDG_DATA_HOME", saved_xdg_.c_str(), 1);
    ::setenv("HOME", saved_home_.c_str(), 1);
    fs::remove_all(root_);
  }
  static mode_t mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // Keeps the permission bits and drops the file type that st_mode also holds.
    return info.st_mode & 0777;
  }

  fs::path root_;
  std::string saved_xdg_;
  std::string saved_home_;
};

TEST_F(DataFolderTest, FollowsXdgDataHomeElseTheHomeFolder) {
  ::setenv("HOME", (root_ / "home").c_str(), 1);
  const struct {
    const char* name;
    const char* xdg;
    fs::path expected;
  } kCases[] = {
      {"absolute XDG_DATA_HOME", "/srv/donnees", "/srv/donnees/com.brantex.vorne"},
      {"empty XDG_DATA_HOME", "", root_ / "home/.local/share/com.brantex.vorne"},
      {"relative XDG_DATA_HOME is ignored", "donnees", root_ / "home/.local/share/com.brantex.vorne"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ::setenv("XDG_DATA_HOME", c.xdg, 1);
    EXPECT_EQ(data_folder_path("com.brantex.vorne"), c.expected);
  }
}

TEST_F(DataFolderTest, CreatesTheFolderForItsOwnerOnly) {
  // The parent "share" does not exist yet either, so both levels have to be created.
  const fs::path folder = root_ / "share" / "com.brantex.vorne";
  // An empty string means success; otherwise the text is the reason.
  EXPECT_EQ(ensure_private_folder(folder), "");
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(ensure_private_folder(folder), "") << "an existing folder is fine";

  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(ensure_private_folder(folder), "");
  EXPECT_EQ(mode_of(folder), 0700u) << "a folder left open to others is closed";
}

TEST_F(DataFolderTest, SaysWhyWhenTheFolderCannotBeMade) {
  const fs::path file = root_ / "occupe";
  { std::ofstream(file) << "x"; }
  EXPECT_EQ(ensure_private_folder(file), "Le chemin " + file.string() + " n'est pas un dossier.");
  // Nothing can be created below a plain file. Only the presence of a reason is checked, not its
  // wording.
  EXPECT_NE(ensure_private_folder(file / "sous-dossier"), "");
}

TEST(RandomSource, GivesHexOfTheAskedLengthAndNeverRepeats) {
  const std::string first = random_hex(32);
  // Each byte takes two hex digits, so 32 bytes give 64 characters.
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first, random_hex(32));
}

}  // namespace
}  // namespace vorne::platform
