/*
 * Exercises atomic file writes against a real folder, then the shape and distinctness of new
 * UUIDs. Each file test gets its own randomly named folder from SetUp, writes through
 * write_file_atomically, reads back with read_file, and lists the folder to prove that no
 * temporary file remains. Failures are provoked for real, through a file size limit or an absent
 * folder, and the error text is compared.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "platform/files.hpp"
#include "platform/random_source.hpp"
#include "platform/uuid.hpp"

namespace vorne::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("vorne-files-" + random_hex(8));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Sorted because a directory iterator promises no order. Hidden names are listed too, so a
  // leftover temporary file would show up in the comparison.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNothingElse) {
  const fs::path target = folder_ / "current-session.json";
  ASSERT_TRUE(write_file_atomically(target, "{\"name\":\"Lycée A\"}").ok());
  ASSERT_TRUE(write_file_atomically(target, "{\"name\":\"Lycée B\"}").ok());
  EXPECT_EQ(read_file(target).value(), "{\"name\":\"Lycée B\"}");
  EXPECT_EQ(entries(), std::vector<std::string>{"current-session.json"});
}

TEST_F(FilesTest, AFailedAtomicWriteKeepsThePreviousFile) {
  const fs::path target = folder_ / "current-session.json";
  ASSERT_TRUE(write_file_atomically(target, "previous").ok());

  // A disk that fills up: writes past 4 KiB fail (EFBIG, the signal ignored).
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // By default SIGXFSZ ends the process, which would kill the test run; ignored, it lets the
  // oversized write return EFBIG instead.
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Lowers the soft limit alone. The hard limit stays as saved, so an unprivileged process may
  // raise the soft one again afterwards.
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // 64 KiB against a limit of 4 KiB makes the write fail partway. The status is kept and checked
  // after the limit and the handler are restored, so a failed assertion cannot leave the limit in
  // place for later tests.
  const Status full = write_file_atomically(target, std::string(64 * 1024, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, old_handler);

  ASSERT_FALSE(full.ok());
  EXPECT_EQ(full.error().text, file_error_text(EFBIG));
  EXPECT_EQ(read_file(target).value(), "previous");
  EXPECT_EQ(entries(), std::vector<std::string>{"current-session.json"}) << "no temporary file left";
}

TEST_F(FilesTest, ReportsTheSystemsErrorWhenTheFolderIsGone) {
  const Status written = write_file_atomically(folder_ / "absent" / "projet.tmxapp.json", "{}");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().text, "Fichier ou dossier introuvable (os error 2)");
  const Result<std::string> read = read_file(folder_ / "absent.json");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().text, "Fichier ou dossier introuvable (os error 2)");
}

TEST_F(FilesTest, ConcurrentAtomicWritesEachLandWhole) {
  const fs::path target = folder_ / "current-session.json";
  std::vector<std::thread> writers;
  for (int writer = 0; writer < 8; ++writer) {
    // writer is captured by value because the loop variable changes while the threads run; target
    // is shared by reference and outlives them, as they are joined below.
    writers.emplace_back([&, writer] {
      for (int round = 0; round < 20; ++round) {
        EXPECT_TRUE(write_file_atomically(target, std::string(10'000, static_cast<char>('a' + writer))).ok());
      }
    });
  }
  for (auto& writer : writers) writer.join();
  const std::string content = read_file(target).value();
  ASSERT_EQ(content.size(), 10'000u);
  // Any mix of two writers would contain a letter other than the first one. Which writer comes
  // last is not fixed, so the letter itself is not checked.
  EXPECT_EQ(content.find_first_not_of(content[0]), std::string::npos) << "one writer's bytes only";
  EXPECT_EQ(entries(), std::vector<std::string>{"current-session.json"});
}

// A write killed before its rename leaves its temporary file: the next write of the same target
// removes it, and nothing of another name.
TEST_F(FilesTest, AWriteRemovesItsOwnLeftoversOnly) {
  const struct {
    const char* name;
    bool removed;
  } kCases[] = {
      {".projet.tmxapp.json.0123456789ab.tmp", true},
      {".projet.tmxapp.json.a1b2c3d4e5f6.tmp", true},
      {".autre.tmxapp.json.0123456789ab.tmp", false},   // another file's: its own write's job
      {".projet.tmxapp.json.0123456789a.tmp", false},   // eleven digits
      {".projet.tmxapp.json.0123456789AB.tmp", false},  // capitals: not ours
      {"projet.tmxapp.json.0123456789ab.tmp", false},   // not hidden
      {".projet.tmxapp.json.0123456789ab.tmp.old", false},
  };
  for (const auto& c : kCases) std::ofstream(folder_ / c.name) << "{";
  // This name fits the leftover pattern, with twelve hexadecimal digits, but belongs to a folder:
  // matching the name is not enough to be removed.
  fs::create_directories(folder_ / ".projet.tmxapp.json.ffffffffffff.tmp");

  ASSERT_TRUE(write_file_atomically(folder_ / "projet.tmxapp.json", "{}").ok());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(folder_ / c.name), !c.removed);
  }
  EXPECT_TRUE(fs::is_directory(folder_ / ".projet.tmxapp.json.ffffffffffff.tmp")) << "a folder stays";
}

TEST(Uuid, IsARandomVersionFourUuid) {
  // The fixed 4 is the version digit, and the class [89ab] holds the four values a digit can take
  // when its top two bits are 10, the variant.
  const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int draw = 0; draw < 200; ++draw) {
    const std::string id = new_uuid_v4();
    EXPECT_TRUE(std::regex_match(id, shape)) << id;
    seen.insert(id);
  }
  // A set drops repeats, so 200 entries mean that no two draws were equal.
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace vorne::platform
