/*
 * Pins the naming of backup files from both sides: backup_name writes a time, a reason and a
 * repeat number into a file name, and backup_seconds and backup_reason read them back.
 * list_backups then orders a folder by those same seconds. A name that can't be read gives no
 * error but falls back to 0 seconds and the Rolling reason, so a caller can't tell it from a
 * rolling backup dated 0.
 */
#include <gtest/gtest.h>

#include "state/backups.hpp"
#include "temp_folder.hpp"

namespace vorne::state {
namespace {

using testing::TempFolder;
using testing::write_text;

// The largest 64-bit number is read, and one more gives 0 instead of wrapping. A leading plus and
// a repeated prefix and suffix are accepted, while a minus, a space or trailing letters are not. A
// repeat number counts only after a reason, so backup-12-3.json gives 0.
TEST(BackupSeconds, ReadsOnlyAPlainNumber) {
  const struct {
    const char* name;
    std::uint64_t seconds;
  } kCases[] = {
      {"backup-1718355900.json", 1718355900},
      {"backup-0.json", 0},
      {"backup-+42.json", 42},
      {"backup-backup-7.json.json", 7},
      {"backup-18446744073709551615.json", 18446744073709551615u},
      {"backup-18446744073709551616.json", 0},
      {"backup-.json", 0},
      {"backup-+.json", 0},
      {"backup--5.json", 0},
      {"backup-12a.json", 0},
      {"backup-old.json", 0},
      {"backup- 12.json", 0},
      {"backup-1718355900-avant-restauration.json", 1718355900},
      {"backup-1718355900-avant-ouverture-2.json", 1718355900},
      {"backup-12-3.json", 0},
      {"backup--avant-ouverture.json", 0},
      {"backup-12-avant-ouverture-x.json", 0},
      {"backup-12a-avant-ouverture.json", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(backup_seconds(c.name), c.seconds);
  }
}

TEST(BackupReason, ReadsTheReasonANameWasWrittenWith) {
  EXPECT_EQ(backup_name(1718355900, BackupReason::Rolling), "backup-1718355900.json");
  EXPECT_EQ(backup_name(5, BackupReason::BeforeRestore, 2), "backup-5-avant-restauration-2.json");
  for (const BackupReason reason :
       {BackupReason::Rolling, BackupReason::BeforeRestore, BackupReason::BeforeOpen}) {
    // A rolling backup is tried without a repeat number, so its second pass is the first again.
    for (const unsigned repeat : {1u, reason == BackupReason::Rolling ? 1u : 3u}) {
      const std::string name = backup_name(1718355900, reason, repeat);
      SCOPED_TRACE(name);
      EXPECT_EQ(backup_reason(name), reason);
      EXPECT_EQ(backup_seconds(name), 1718355900u);
    }
  }
  // The name carries a reason, but "old" is no number, so the name as a whole falls back to
  // rolling.
  EXPECT_EQ(backup_reason("backup-old-avant-ouverture.json"), BackupReason::Rolling);
}

TEST(ListBackups, NewestFirstBySecondsThenByteOrder) {
  TempFolder folder;
  for (const char* name : {"backup-1700000000.json", "backup-999.json", "backup-abc.json",
                           "backup-.json", "backup-1700001800.json", "notes.txt",
                           "backup-1700000000.json.bak", "sauvegarde-1.json"}) {
    write_text(folder.path() / name, "{}");
  }
  std::filesystem::create_directory(folder.path() / "backup-5.json");  // its kind plays no part
  // At equal seconds the bytes decide, ascending: backup-.json precedes backup-abc.json because
  // '.' is below 'a'.
  EXPECT_EQ(list_backups(folder.path()),
            (std::vector<BackupEntry>{{"backup-1700001800.json", 1700001800},
                                      {"backup-1700000000.json", 1700000000},
                                      {"backup-999.json", 999},
                                      {"backup-5.json", 5},
                                      {"backup-.json", 0},
                                      {"backup-abc.json", 0}}));
}

TEST(ListBackups, AnUnreadableFolderHasNone) {
  TempFolder folder;
  EXPECT_TRUE(list_backups(folder.path() / "absent").empty());
  write_text(folder.path() / "file", "x");
  EXPECT_TRUE(list_backups(folder.path() / "file").empty());
}

TEST(BackupEntry, WritesItsKeysInOrder) {
  EXPECT_EQ(
      model::to_compact_json(BackupEntry{"backup-12.json", 12}),
      R"({"filename":"backup-12.json","unix_secs":12,"reason":"","school":"","school_year":""})");
}

}  // namespace
}  // namespace vorne::state
