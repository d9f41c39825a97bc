#include "state/backups.hpp"

#include <algorithm>

namespace vorne::state {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kPrefix = "backup-";
constexpr std::string_view kSuffix = ".json";
}  // namespace

std::uint64_t backup_seconds(std::string_view name) {
  while (name.starts_with(kPrefix)) name.remove_prefix(kPrefix.size());
  while (name.ends_with(kSuffix)) name.remove_suffix(kSuffix.size());
  if (name.starts_with('+')) name.remove_prefix(1);
  if (name.empty()) return 0;
  std::uint64_t seconds = 0;
  for (char digit : name) {
    if (digit < '0' || digit > '9') return 0;
    const std::uint64_t value = static_cast<std::uint64_t>(digit - '0');
    if (seconds > (UINT64_MAX - value) / 10) return 0;
    seconds = seconds * 10 + value;
  }
  return seconds;
}

std::vector<std::string> list_backup_names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return names;
  for (const fs::directory_entry& entry : entries) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(kPrefix) && name.ends_with(kSuffix)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

void sort_backups_oldest_first(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(), [](const std::string& left, const std::string& right) {
    const std::uint64_t left_seconds = backup_seconds(left);
    const std::uint64_t right_seconds = backup_seconds(right);
    return left_seconds != right_seconds ? left_seconds < right_seconds : left < right;
  });
}

std::vector<BackupEntry> list_backups(const fs::path& folder) {
  std::vector<BackupEntry> entries;
  for (std::string& name : list_backup_names(folder)) {
    const std::uint64_t seconds = backup_seconds(name);
    entries.push_back({std::move(name), seconds});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const BackupEntry& left, const BackupEntry& right) {
                     return left.unix_secs > right.unix_secs;
                   });
  return entries;
}

}  // namespace vorne::state
