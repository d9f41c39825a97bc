/*
 * Runs SessionStore against real files in a temporary folder, with a clock the test sets by hand.
 * Each call of store() makes a new store, so what one persist leaves for the next, such as the
 * time of the last backup, has to be found on disk. A persist writes the session file, then a
 * backup and an external copy when these are due, and only the session file decides its answer.
 * Loading goes the other way, from the session file to the backups, newest first.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>

#include "state/session_store.hpp"
#include "temp_folder.hpp"

namespace vorne::state {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempFolder;
using testing::write_text;

class SessionStoreTest : public ::testing::Test {
 protected:
  // The clock reads now_ through the fixture, so a store must not outlive the test that made it.
  SessionStore store() {
    return SessionStore({folder_.path() / "data", folder_.path() / "VORNE-Sauvegardes"},
                        [this] { return now_.load(); });
  }
  // A directory is iterated in no fixed order, so the names are sorted by bytes before they are
  // compared. The backups folder must exist, or the iterator throws.
  std::vector<std::string> backup_names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path() / "data" / "backups")) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path external() const { return folder_.path() / "VORNE-Sauvegardes" / "sauvegarde-automatique.json"; }
  // Sets the access and modification times alike. A failed assertion here leaves this helper but
  // not the test that called it.
  void set_modified(const fs::path& path, std::uint64_t seconds) {
    const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  // The content repeats the seconds, so a test can tell from the text alone which backup was read.
  void add_backup(std::uint64_t seconds) {
    write_text(folder_.path() / "data" / "backups" / ("backup-" + std::to_string(seconds) + ".json"),
               "{\"old\":" + std::to_string(seconds) + "}");
  }

  TempFolder folder_;
  // Unix seconds. Time passes in a test only when it changes this value.
  std::atomic<std::uint64_t> now_{1'700'000'000};
};

// With nothing on disk yet, the backup and the external copy are both due at once.
TEST_F(SessionStoreTest, FirstPersistWritesSessionBackupAndExternalCopy) {
  ASSERT_TRUE(store().persist("{\"name\":\"CEM A\"}").ok());
  EXPECT_EQ(read_text(folder_.path() / "data" / "current-session.json"), "{\"name\":\"CEM A\"}");
  EXPECT_EQ(backup_names(), std::vector<std::string>{"backup-1700000000.json"});
  EXPECT_EQ(read_text(external()), "{\"name\":\"CEM A\"}");
}

TEST_F(SessionStoreTest, BacksUpAtMostEveryHalfHour) {
  ASSERT_TRUE(store().persist("v1").ok());
  // The limit is 1800 seconds: at 1799 no backup is made, and one second later, at 1700001800, the
  // next one is. The session file is written each time.
  now_ += 1799;
  ASSERT_TRUE(store().persist("v2").ok());
  EXPECT_EQ(backup_names(), std::vector<std::string>{"backup-1700000000.json"});
  now_ += 1;
  ASSERT_TRUE(store().persist("v3").ok());
  EXPECT_EQ(backup_names(),
            (std::vector<std::string>{"backup-1700000000.json", "backup-1700001800.json"}));
  EXPECT_EQ(read_text(folder_.path() / "data" / "current-session.json"), "v3");
}

TEST_F(SessionStoreTest, KeepsTheTenNewestBySeconds) {
  // backup-999.json sorts after the ten-digit names in byte order but is the oldest.
  add_backup(999);
  // With 999 this makes ten, all older than the clock, so the persist adds an eleventh and one has
  // to go. Choosing it by name order would remove the wrong file.
  for (int hour = 1; hour <= 9; ++hour) add_backup(1'600'000'000 + hour * 3600);
  ASSERT_TRUE(store().persist("new").ok());
  const std::vector<std::string> names = backup_names();
  EXPECT_EQ(names.size(), 10u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "backup-999.json"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "backup-1700000000.json"), 1);
}

TEST_F(SessionStoreTest, AClockSetBackDoesNotStopTheBackups) {
  // Ten backups dated in the future: the machine's clock was reset since they were made.
  for (int hour = 1; hour <= 10; ++hour) add_backup(1'800'000'000 + hour * 3600);
  // Today's backup is the oldest of the eleven by seconds, so keeping simply the ten highest would
  // delete it as soon as it was written. Ten names including today's mean that a future one went
  // instead.
  ASSERT_TRUE(store().persist("today").ok());
  const std::vector<std::string> names = backup_names();
  EXPECT_EQ(names.size(), 10u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "backup-1700000000.json"), 1)
      << "a new backup was written and kept";
  // 600 seconds after today's backup is within the half hour, so no file is added. Measured from
  // the future backups, the age would be negative.
  now_ += 600;
  ASSERT_TRUE(store().persist("later").ok());
  EXPECT_EQ(backup_names(), names) << "the new backup, not the future ones, sets the pace";
}

TEST_F(SessionStoreTest, AClockBefore1970NamesTheBackupZero) {
  now_ = 0;
  ASSERT_TRUE(store().persist("x").ok());
  EXPECT_EQ(backup_names(), std::vector<std::string>{"backup-0.json"});
}

TEST_F(SessionStoreTest, BackupProblemsNeverFailThePersist) {
  // The file makes it impossible to create the folder or write a backup in it, yet the session is
  // saved and the persist succeeds.
  write_text(folder_.path() / "data" / "backups", "a file where the folder should be");
  EXPECT_TRUE(store().persist("x").ok());
  EXPECT_EQ(read_text(folder_.path() / "data" / "current-session.json"), "x");
}

// The session file comes first, and when it can't be written its error is returned and no backup
// is made of the text.
TEST_F(SessionStoreTest, AFailedSessionWriteIsTheAnswer) {
  fs::create_directories(folder_.path() / "data" / "current-session.json");  // a folder in the way
  const Status persisted = store().persist("x");
  ASSERT_FALSE(persisted.ok());
  EXPECT_EQ(persisted.error().text, "Le chemin désigne un dossier (os error 21)");
  EXPECT_FALSE(fs::exists(folder_.path() / "data" / "backups" / "backup-1700000000.json"));
}

// The clock stands still here and the copy's modification time is moved around it. A copy 100
// seconds old is kept, so it still reads v1 after v2 is saved; at 1800 seconds it is due. A time
// ahead of the clock also counts as due, or a clock set back would leave the copy unrefreshed
// until that time came round again.
TEST_F(SessionStoreTest, RefreshesTheExternalCopyWhenMissingStaleOrFromTheFuture) {
  ASSERT_TRUE(store().persist("v1").ok());
  set_modified(external(), now_ - 100);
  ASSERT_TRUE(store().persist("v2").ok());
  EXPECT_EQ(read_text(external()), "v1") << "fresh copy kept";
  set_modified(external(), now_ - 1800);
  ASSERT_TRUE(store().persist("v3").ok());
  EXPECT_EQ(read_text(external()), "v3") << "stale copy rewritten";
  set_modified(external(), now_ + 100);
  ASSERT_TRUE(store().persist("v4").ok());
  EXPECT_EQ(read_text(external()), "v4") << "copy from the future rewritten";
  fs::remove(external());
  ASSERT_TRUE(store().persist("v5").ok());
  EXPECT_EQ(read_text(external()), "v5") << "missing copy written";
}

TEST_F(SessionStoreTest, AnUnwritableExternalFolderIsSkipped) {
  write_text(folder_.path() / "VORNE-Sauvegardes", "a file where the folder should be");
  EXPECT_TRUE(store().persist("x").ok());
}

TEST_F(SessionStoreTest, LoadsTheSessionElseTheNewestBackupThatReads) {
  // Stands in for the caller's own check of the text: a file can be readable and still be refused.
  const auto accept = [](std::string_view text) { return text.starts_with("{"); };
  EXPECT_EQ(store().load(accept), std::nullopt) << "nothing saved yet";

  add_backup(999);
  add_backup(1'600'000'000);
  write_text(folder_.path() / "data" / "backups" / "backup-1650000000.json", "damaged");
  write_text(folder_.path() / "data" / "current-session.json", "\xff\xfe not UTF-8");
  // The session file is not UTF-8, and the newest backup, 1650000000, is refused by accept, so
  // 1600000000 is the first that passes. The older 999 is not the answer although it would pass
  // too.
  EXPECT_EQ(store().load(accept), "{\"old\":1600000000}");
  EXPECT_EQ(read_text(folder_.path() / "data" / "current-session.json"), "{\"old\":1600000000}")
      << "the backup taken back becomes the session file";

  // A session file that reads well wins over the backups.
  write_text(folder_.path() / "data" / "current-session.json", "{\"session\":1}");
  EXPECT_EQ(store().load(accept), "{\"session\":1}");
}

TEST_F(SessionStoreTest, ReadsABackupOnlyByAPlainBackupName) {
  add_backup(1'600'000'000);
  write_text(folder_.path() / "data" / "backup-1.json", "outside");
  write_text(folder_.path() / "data" / "backups" / "backup-notes.txt", "{\"notes\":1}");
  // The outcome is the text read or the error's text, whichever comes back. A name passes if it
  // starts with "backup-" and holds no slash, backslash or zero byte; it need not end in .json, as
  // backup-notes.txt shows. The length 15 keeps the zero byte and the x after it in the string.
  // backup-2.json passes the check on its name and fails when the file is opened.
  const struct {
    std::string name;
    std::string outcome;
  } kCases[] = {
      {"backup-1600000000.json", "{\"old\":1600000000}"},
      {"backup-notes.txt", "{\"notes\":1}"},
      {"../backup-1.json", "Nom de sauvegarde invalide."},
      {"backup-1\\x.json", "Nom de sauvegarde invalide."},
      {"backup-/../../backup-1.json", "Nom de sauvegarde invalide."},
      {std::string("backup-1.json\0x", 15), "Nom de sauvegarde invalide."},
      {"backup", "Nom de sauvegarde invalide."},
      {"", "Nom de sauvegarde invalide."},
      {"current-session.json", "Nom de sauvegarde invalide."},
      {"backup-2.json", "Fichier ou dossier introuvable (os error 2)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Result<std::string> read = store().read_backup(c.name);
    EXPECT_EQ(read.ok() ? read.value() : read.error().text, c.outcome);
  }
}

// At start, what killed writes left in the data folder, its backups and its years goes; nothing
// else does, and nothing outside those folders.
TEST_F(SessionStoreTest, StartRemovesTheLeftoversOfInterruptedWritesOnly) {
  const fs::path data = folder_.path() / "data";
  // A leftover has a leading dot, the target's name, twelve hex digits and .tmp. One with no
  // digits or with eleven stays, and so does a full match in webview or in the external folder.
  const struct {
    fs::path path;
    bool removed;
  } kCases[] = {
      {data / ".current-session.json.0123456789ab.tmp", true},
      {data / "backups" / ".backup-1700000000.json.a1b2c3d4e5f6.tmp", true},
      {data / "years" / ".2026-2027.json.ffffffffffff.tmp", true},
      {data / "current-session.json", false},
      {data / "backups" / "backup-1700000000.json", false},
      {data / "years" / "2026-2027.json", false},
      {data / ".current-session.json.tmp", false},
      {data / "years" / ".2026-2027.json.fffffffffff.tmp", false},
      {data / "webview" / ".cache.json.0123456789ab.tmp", false},
      {folder_.path() / "VORNE-Sauvegardes" / ".sauvegarde-automatique.json.0123456789ab.tmp", false},
  };
  // All the files exist before the single cleanup, so each kept one stood beside leftovers that
  // were removed.
  for (const auto& c : kCases) write_text(c.path, "{");
  store().remove_interrupted_writes();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(fs::exists(c.path), !c.removed);
  }
}

}  // namespace
}  // namespace vorne::state
