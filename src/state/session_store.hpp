#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/result.hpp"
#include "platform/clock.hpp"
#include "state/backups.hpp"
#include "state/storage_places.hpp"

namespace vorne::state {

// The session file, the rolling backups and the external copy, in bytes: the project's
// serialisation happens in the caller, once for all three.
class SessionStore {
 public:
  static constexpr std::uint64_t kBackupInterval = 1800;  // seconds
  static constexpr std::size_t kBackupsKept = 10;

  SessionStore(StoragePlaces places, platform::WallClock clock);

  const StoragePlaces& places() const { return places_; }

  // Writes the session file atomically, then (never failing for them) a backup when the newest
  // is at least 30 minutes old, keeping the ten newest, and the external copy when it is
  // missing or at least 30 minutes old. The answer is the session file's failure, if any.
  Status persist(std::string_view project_bytes) const;

  // The first text that `accept` takes: the session file's, else the backups' from the newest
  // down (a backup taken back is copied to the session file). None when nothing is accepted.
  std::optional<std::string> load(const std::function<bool(std::string_view)>& accept) const;

  std::vector<BackupEntry> backups() const;

  // Keeps the open project as a restore point of its own before a restore or an open replaces
  // it, under a name no other point has (two in one second get "-2", "-3"...). It counts among
  // the ten kept, but never delays the next point taken every 30 minutes. Answers its name.
  Result<std::string> set_aside(std::string_view project_bytes, BackupReason reason) const;

  // Removes what writes killed before their end left in the data folder, its backups and its
  // school years (temporary files of the atomic write only). Run at start, before any write.
  void remove_interrupted_writes() const;

  // The text of one backup by its name; "Nom de sauvegarde invalide." for a name that could
  // reach outside the backups folder or is not a backup's.
  Result<std::string> read_backup(std::string_view filename) const;

 private:
  void add_backup(std::string_view project_bytes) const;
  // Deletes the oldest points past the ten kept, never `kept_name`.
  void prune(std::vector<std::string> names, const std::string& kept_name) const;
  void refresh_external_copy(std::string_view project_bytes) const;

  StoragePlaces places_;
  platform::WallClock clock_;
};

}  // namespace vorne::state
