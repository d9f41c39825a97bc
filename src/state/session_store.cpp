/*
 * Keeps the project on disk as a session file, a limited set of dated backups and an external
 * copy. persist writes the session file first and then, at most once per interval, a rolling
 * backup and the external copy; load goes the other way, from the session file to the backups.
 * set_aside adds a backup regardless of the interval, and both ways of adding one end in prune.
 * Times come from the given clock, in the same seconds that backup names carry.
 */
#include "state/session_store.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "platform/files.hpp"

namespace vorne::state {

namespace fs = std::filesystem;

namespace {

void create_folder(const fs::path& folder) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
}

}  // namespace

SessionStore::SessionStore(StoragePlaces places, platform::WallClock clock)
    : places_(std::move(places)), clock_(std::move(clock)) {}

// The status tells of the session file alone. When that write fails, the backups and the external
// copy are left as they were; when it succeeds, trouble with those two is not reported.
Status SessionStore::persist(std::string_view project_bytes) const {
  create_folder(places_.data_folder);
  if (Status written = platform::write_file_atomically(places_.session_file(), project_bytes);
      !written.ok()) {
    return written;
  }
  add_backup(project_bytes);
  refresh_external_copy(project_bytes);
  return {};
}

void SessionStore::add_backup(std::string_view project_bytes) const {
  const fs::path folder = places_.backups_folder();
  create_folder(folder);
  std::vector<std::string> names = list_backup_names(folder);
  const std::uint64_t now = clock_();
  // A backup dated in the future (the clock was set back since) says nothing about when the
  // last real one was made, so it neither delays the next one nor outlives real ones.
  std::optional<std::uint64_t> newest;
  for (const std::string& name : names) {
    // Backups set aside before a restore or an open do not count, so they never postpone a rolling
    // one.
    if (backup_reason(name) != BackupReason::Rolling) continue;
    const std::uint64_t seconds = backup_seconds(name);
    if (seconds <= now && (!newest || seconds > *newest)) newest = seconds;
  }
  // `newest` is at most `now`, so the unsigned subtraction cannot wrap. A backup exactly
  // kBackupInterval old no longer holds back the next.
  if (newest && now - *newest < kBackupInterval) return;

  const std::string written_name = backup_name(now, BackupReason::Rolling);
  if (!platform::write_file_atomically(folder / written_name, project_bytes).ok()) return;
  if (std::find(names.begin(), names.end(), written_name) == names.end()) {
    names.push_back(written_name);
  }
  prune(std::move(names), written_name);
}

Result<std::string> SessionStore::set_aside(std::string_view project_bytes,
                                            BackupReason reason) const {
  const fs::path folder = places_.backups_folder();
  create_folder(folder);
  std::vector<std::string> names = list_backup_names(folder);
  const std::uint64_t now = clock_();
  std::string name = backup_name(now, reason);
  // If "backup-1718355900-avant-ouverture.json" is taken, the next try ends in
  // "-avant-ouverture-2.json", then "-3", so an earlier backup of the same second is not
  // overwritten.
  for (unsigned repeat = 2; std::find(names.begin(), names.end(), name) != names.end(); ++repeat) {
    name = backup_name(now, reason, repeat);
  }
  // Unlike in add_backup, a failed write is returned, so the caller can know that the project was
  // not set aside.
  if (Status written = platform::write_file_atomically(folder / name, project_bytes);
      !written.ok()) {
    return written.error();
  }
  names.push_back(name);
  prune(std::move(names), name);
  return name;
}

void SessionStore::prune(std::vector<std::string> names, const std::string& kept_name) const {
  const fs::path folder = places_.backups_folder();
  const std::uint64_t now = clock_();
  sort_backups_oldest_first(names);
  // Future dates move to the front and are deleted first, with age order kept inside both groups.
  // With now at 300, the names for 100, 200 and 900 become 900, 100, 200. Names without a readable
  // time count as 0, hence as the oldest.
  std::stable_partition(names.begin(), names.end(),
                        [now](const std::string& name) { return backup_seconds(name) > now; });
  for (auto it = names.begin(); names.size() > kBackupsKept && it != names.end();) {
    // The backup just written is passed over, even if the clock has since been set back and it now
    // looks dated in the future.
    if (*it == kept_name) {
      ++it;
      continue;
    }
    std::error_code ignored;
    // A file that cannot be removed still leaves the list, so the loop goes on and ends.
    fs::remove(folder / *it, ignored);
    it = names.erase(it);
  }
}

void SessionStore::refresh_external_copy(std::string_view project_bytes) const {
  std::error_code error;
  fs::create_directories(places_.external_folder, error);
  if (error) return;
  const fs::path copy = places_.external_copy();
  struct stat info {};
  bool due = ::stat(copy.c_str(), &info) != 0;
  if (!due) {
    const std::uint64_t now = clock_();
    // Times before 1970 are raised to 0, as a negative value would become a huge unsigned one.
    const auto modified = static_cast<std::uint64_t>(std::max<time_t>(info.st_mtime, 0));
    // A copy dated in the future is due at once; testing that first also keeps the subtraction
    // from wrapping.
    due = modified > now || now - modified >= kBackupInterval;
  }
  if (due) static_cast<void>(platform::write_file_atomically(copy, project_bytes));
}

std::optional<std::string> SessionStore::load(
    const std::function<bool(std::string_view)>& accept) const {
  if (Result<std::string> session = platform::read_utf8_file(places_.session_file());
      session.ok() && accept(session.value())) {
    return std::move(session).value();
  }
  std::vector<std::string> names = list_backup_names(places_.backups_folder());
  sort_backups_oldest_first(names);
  // Goes from the newest name to the oldest and stops at the first text that `accept` takes, so
  // `accept` may run several times in one load.
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    Result<std::string> text = platform::read_utf8_file(places_.backups_folder() / *name);
    if (!text.ok() || !accept(text.value())) continue;
    create_folder(places_.data_folder);
    // Puts the recovered text back as the session file for the next start. The result is dropped
    // because the text is returned even if this write fails.
    static_cast<void>(platform::write_file_atomically(places_.session_file(), text.value()));
    return std::move(text).value();
  }
  return std::nullopt;
}

void SessionStore::remove_interrupted_writes() const {
  for (const fs::path& folder :
       {places_.data_folder, places_.backups_folder(), places_.years_folder()}) {
    platform::remove_atomic_write_leftovers(folder);
  }
}

std::vector<BackupEntry> SessionStore::backups() const {
  return list_backups(places_.backups_folder());
}

Result<std::string> SessionStore::read_backup(std::string_view filename) const {
  // Without separators the name stays a single entry of the backups folder, and a NUL byte would
  // cut the path short when it reaches the system.
  const bool plain_name = filename.find('/') == std::string_view::npos &&
                          filename.find('\\') == std::string_view::npos &&
                          filename.find('\0') == std::string_view::npos;
  if (!plain_name || filename.size() < 7 || !filename.starts_with("backup-")) {
    return Error{"Nom de sauvegarde invalide."};
  }
  return platform::read_utf8_file(places_.backups_folder() / std::string(filename));
}

}  // namespace vorne::state
