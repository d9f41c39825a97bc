/*
 * Keeps all that is known of a backup's time and reason in its file name, with no index beside the
 * files. backup_name writes the seconds, reason and repeat number into a name, and bare_seconds
 * takes them apart again for backup_seconds, backup_reason and list_backups, so writer and parser
 * must change together. Listing collects matching names from the folder, orders them by the parsed
 * seconds and opens the files just for the school and year.
 */
#include "state/backups.hpp"

#include <algorithm>

#include "json/value_reader.hpp"
#include "platform/files.hpp"

namespace vorne::state {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kPrefix = "backup-";
constexpr std::string_view kSuffix = ".json";

struct ReasonTag {
  BackupReason reason;
  std::string_view tag;    // in the file's name, after the seconds
  std::string_view label;  // in the list
};
constexpr ReasonTag kReasonTags[] = {
    {BackupReason::BeforeRestore, "-avant-restauration", "Avant restauration"},
    {BackupReason::BeforeOpen, "-avant-ouverture", "Avant ouverture"},
};

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The name without its prefixes, suffixes and reason: "1718355900" for
// "backup-1718355900-avant-ouverture-2.json"; the reason, when the name has a known one.
std::string_view bare_seconds(std::string_view name, const ReasonTag** reason = nullptr) {
  while (name.starts_with(kPrefix)) name.remove_prefix(kPrefix.size());
  while (name.ends_with(kSuffix)) name.remove_suffix(kSuffix.size());
  // A tag counts when digits stand before it and either nothing or "-" and digits follow. In
  // "1718355900-avant-ouverture-2" the tag is found at 10, "-2" is the repeat, and the first ten
  // characters are returned. A name that fits no tag comes back whole, without its prefix and
  // suffix, and leaves `reason` untouched.
  for (const ReasonTag& tag : kReasonTags) {
    const std::size_t at = name.find(tag.tag);
    if (at == std::string_view::npos || at == 0) continue;
    const std::string_view repeat = name.substr(at + tag.tag.size());
    if (!repeat.empty() && !(repeat.starts_with('-') && all_digits(repeat.substr(1)))) continue;
    if (!all_digits(name.substr(0, at))) continue;
    if (reason != nullptr) *reason = &tag;
    return name.substr(0, at);
  }
  return name;
}

// The school's name and year that a backup holds, read without building the whole project.
void read_school_of(const fs::path& file, BackupEntry& entry) {
  Result<std::string> text = platform::read_utf8_file(file);
  // A file that cannot be read or parsed leaves the school and year empty; its backup is still
  // listed.
  if (!text.ok()) return;
  Result<json::Value> document = json::parse_value(text.value());
  if (!document.ok()) return;
  if (const json::Value* name = document.value().find("name"); name && name->as_string()) {
    entry.school = *name->as_string();
  }
  if (const json::Value* info = document.value().find("info")) {
    if (const json::Value* year = info->find("school_year"); year && year->as_string()) {
      entry.school_year = *year->as_string();
    }
  }
}

}  // namespace

BackupReason backup_reason(std::string_view name) {
  const ReasonTag* tag = nullptr;
  bare_seconds(name, &tag);
  return tag != nullptr ? tag->reason : BackupReason::Rolling;
}

std::string backup_name(std::uint64_t seconds, BackupReason reason, unsigned repeat) {
  std::string name = std::string(kPrefix) + std::to_string(seconds);
  for (const ReasonTag& tag : kReasonTags) {
    // Rolling has no row in the table, so its names carry no tag.
    if (tag.reason == reason) name += tag.tag;
  }
  if (repeat > 1) name += "-" + std::to_string(repeat);
  return name + std::string(kSuffix);
}

std::uint64_t backup_seconds(std::string_view name) {
  name = bare_seconds(name);
  if (name.starts_with('+')) name.remove_prefix(1);
  if (name.empty()) return 0;
  std::uint64_t seconds = 0;
  for (char digit : name) {
    if (digit < '0' || digit > '9') return 0;
    const std::uint64_t value = static_cast<std::uint64_t>(digit - '0');
    // Tests before multiplying, since unsigned overflow would wrap to a wrong but plausible time.
    // After 1844674407370955161 a digit 5 still fits and gives UINT64_MAX, while a 6 lowers the
    // limit to 1844674407370955160 and the name gives 0.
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
  // The directory iterator promises no order, so the names are sorted for a repeatable result.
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
    BackupEntry entry{.filename = name, .unix_secs = backup_seconds(name)};
    const ReasonTag* tag = nullptr;
    bare_seconds(name, &tag);
    if (tag != nullptr) entry.reason = std::string(tag->label);
    read_school_of(folder / name, entry);
    entries.push_back(std::move(entry));
  }
  // Stable, because the names arrive in byte order and equal seconds must stay that way.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const BackupEntry& left, const BackupEntry& right) {
                     return left.unix_secs > right.unix_secs;
                   });
  return entries;
}

}  // namespace vorne::state
