#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/codec/record.hpp"

namespace vorne::state {

// One listed backup.
struct BackupEntry {
  std::string filename;
  std::uint64_t unix_secs = 0;
  friend bool operator==(const BackupEntry&, const BackupEntry&) = default;
};

// The seconds in a backup's name: "backup-1718355900.json" gives 1718355900; a name without a
// plain number gives 0.
std::uint64_t backup_seconds(std::string_view name);

// Names in the folder that begin with "backup-" and end with ".json", in ascending byte order;
// an unreadable folder has none.
std::vector<std::string> list_backup_names(const std::filesystem::path& folder);

// Oldest first by the seconds in their names (not by the bytes of the names: "backup-999.json"
// is older than "backup-1700000000.json"), equal seconds in byte order.
void sort_backups_oldest_first(std::vector<std::string>& names);

// Every backup, newest first; equal seconds keep their byte order.
std::vector<BackupEntry> list_backups(const std::filesystem::path& folder);

}  // namespace vorne::state

namespace vorne::model {
template <>
inline constexpr auto record_of<state::BackupEntry> =
    record("BackupEntry", field("filename", &state::BackupEntry::filename, required),
           field("unix_secs", &state::BackupEntry::unix_secs, required));
}  // namespace vorne::model
