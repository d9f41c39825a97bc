#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/codec/record.hpp"

namespace vorne::state {

// Why a restore point was taken: every 30 minutes, or to keep the open project before a restore
// or an open replaced it. The reason is part of the file's name, after its seconds.
enum class BackupReason { Rolling, BeforeRestore, BeforeOpen };

// One listed backup: its file, its time, why it was taken ("" for a rolling one, else
// "Avant restauration" or "Avant ouverture") and the school and year it holds ("" when the file
// cannot be read as a project).
struct BackupEntry {
  std::string filename;
  std::uint64_t unix_secs = 0;
  std::string reason;
  std::string school;
  std::string school_year;
  friend bool operator==(const BackupEntry&, const BackupEntry&) = default;
};

// The seconds in a backup's name: "backup-1718355900.json" gives 1718355900, and so does
// "backup-1718355900-avant-restauration.json" (or "...-avant-restauration-2.json", the second of
// that second); a name without a plain number gives 0.
std::uint64_t backup_seconds(std::string_view name);

// The reason written in a backup's name; Rolling for any name without one.
BackupReason backup_reason(std::string_view name);

// The name of a backup taken at `seconds` for `reason`; `repeat` above 1 tells it apart from
// the ones taken earlier in that second for the same reason.
std::string backup_name(std::uint64_t seconds, BackupReason reason, unsigned repeat = 1);

// Names in the folder that begin with "backup-" and end with ".json", in ascending byte order;
// an unreadable folder has none.
std::vector<std::string> list_backup_names(const std::filesystem::path& folder);

// Oldest first by the seconds in their names (not by the bytes of the names: "backup-999.json"
// is older than "backup-1700000000.json"), equal seconds in byte order.
void sort_backups_oldest_first(std::vector<std::string>& names);

// Every backup, newest first; equal seconds keep their byte order. Each file is read for the
// school and year it holds.
std::vector<BackupEntry> list_backups(const std::filesystem::path& folder);

}  // namespace vorne::state

namespace vorne::model {
template <>
inline constexpr auto record_of<state::BackupEntry> =
    record("BackupEntry", field("filename", &state::BackupEntry::filename, required),
           field("unix_secs", &state::BackupEntry::unix_secs, required),
           field("reason", &state::BackupEntry::reason, defaulted),
           field("school", &state::BackupEntry::school, defaulted),
           field("school_year", &state::BackupEntry::school_year, defaulted));
}  // namespace vorne::model
