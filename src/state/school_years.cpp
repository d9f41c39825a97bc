/*
 * Stores one project per school year as a JSON file named after the year, and turns the held
 * project into a new year. A switch can ask stored_year_conflict first whether storing would
 * overwrite another school, then call store_held_year, and both trim the year and build the path
 * the same way so that they look at one file. derive_new_year works in memory and empties the
 * project's year-bound lists, so the old year has to be stored before it runs if it is to be kept.
 */
#include "state/school_years.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/files.hpp"

namespace vorne::state {

namespace fs = std::filesystem;
using model::StudentSetLevel;

namespace {

constexpr std::string_view kYearFileExtension = ".json";
// A file name holds at most 255 bytes, and the atomic write first writes
// ".NAME.json.<12 hex digits>.tmp": a longer year could be created, but never stored.
constexpr std::size_t kLongestYear = 255 - (1 + kYearFileExtension.size() + 1 + 12 + 4);

}  // namespace

namespace {

// The views point into the records' own strings, so the project must outlive the set and stay
// unchanged while it is used.
template <class Record>
void collect_ids(const std::vector<Record>& records, std::set<std::string_view>& ids) {
  for (const Record& record : records) ids.insert(record.id);
}

// Ids of all five kinds share one set, so a comparison does not tell a teacher's id from a room's.
std::set<std::string_view> record_ids(const model::Institution& project) {
  std::set<std::string_view> ids;
  collect_ids(project.teachers, ids);
  collect_ids(project.subjects, ids);
  collect_ids(project.rooms, ids);
  collect_ids(project.student_sets, ids);
  collect_ids(project.activities, ids);
  return ids;
}

}  // namespace

bool is_another_school(const model::Institution& held, const model::Institution& stored) {
  if (held.name != stored.name) return true;
  const std::set<std::string_view> stored_ids = record_ids(stored);
  // A stored project without records offers no ids to compare, and none_of would answer true on
  // it; with equal names it counts as the same school.
  if (stored_ids.empty()) return false;
  const std::set<std::string_view> held_ids = record_ids(held);
  // One shared id is enough to make it the same school: stored {t1, r1} against held {t1, t9}
  // gives false, against held {t9} gives true.
  return std::none_of(stored_ids.begin(), stored_ids.end(),
                      [&held_ids](std::string_view id) { return held_ids.contains(id); });
}

Status check_school_year(std::string_view year) {
  // The size is in bytes, not characters. An empty year passes here; callers that need a name test
  // for it themselves.
  if (year.find('\0') != std::string_view::npos || year.size() > kLongestYear) {
    return Error{"Année scolaire invalide : " + std::to_string(kLongestYear) +
                 " caractères au plus (une lettre accentuée en compte deux), sans caractère nul, "
                 "par exemple « 2026-2027 »."};
  }
  return {};
}

namespace {

fs::path file_of_checked_year(const fs::path& years_folder, std::string name) {
  // Both replacements swap one byte for one byte, so a length checked before still holds.
  // "2025/2026" and "2025-2026" therefore name the same file.
  std::replace(name.begin(), name.end(), '/', '-');
  std::replace(name.begin(), name.end(), '\\', '-');
  // With both separators gone the name is one entry of the folder; "." and ".." get ".json".
  return years_folder / (name + std::string(kYearFileExtension));
}

std::string trimmed(std::string_view text) {
  constexpr std::string_view kBlank = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kBlank);
  // Blank text gives an empty string, which the callers take as a year without a name.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlank) - first + 1));
}

}  // namespace

Result<fs::path> year_file_path(const fs::path& years_folder, std::string_view year) {
  if (Status checked = check_school_year(year); !checked.ok()) return checked.error();
  return file_of_checked_year(years_folder, std::string(year));
}

fs::path held_year_file_path(const fs::path& years_folder, std::string_view year) {
  std::string name(year);
  std::replace(name.begin(), name.end(), '\0', '-');
  // UTF-8 continuation bytes have the form 10xxxxxx, which the 0xC0 mask detects. If byte 232 is
  // the second byte of a two-byte letter, the end steps back to 231 and the whole letter is
  // dropped. Reading name[end] is in range because the name is longer than the limit.
  if (name.size() > kLongestYear) {
    // Cut on a character's first byte, so the name stays UTF-8.
    std::size_t end = kLongestYear;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
  }
  return file_of_checked_year(years_folder, std::move(name));
}

std::optional<StoredYearConflict> stored_year_conflict(const fs::path& years_folder,
                                                       const model::Institution& held) {
  const std::string current = trimmed(held.info.school_year);
  if (current.empty()) return std::nullopt;
  Result<std::string> bytes = platform::read_utf8_file(held_year_file_path(years_folder, current));
  // A missing file ends here too: nothing is stored for that year yet, so there is no conflict.
  if (!bytes.ok()) return std::nullopt;
  Result<model::Institution> stored = model::read_institution_json(bytes.value());
  if (!stored.ok() || !is_another_school(held, stored.value())) return std::nullopt;
  return StoredYearConflict{current, stored.value().name, held.name};
}

Status store_held_year(const fs::path& years_folder, const model::Institution& held) {
  const std::string current = trimmed(held.info.school_year);
  if (current.empty()) return {};
  // A failure to create the folder is not reported by itself; the caller gets the status of the
  // write that follows.
  std::error_code ignored;
  fs::create_directories(years_folder, ignored);
  return platform::write_file_atomically(held_year_file_path(years_folder, current),
                                         model::to_pretty_json(held));
}

std::vector<std::string> list_school_years(const fs::path& years_folder) {
  std::vector<std::string> years;
  std::error_code error;
  fs::directory_iterator entries(years_folder, error);
  if (error) return years;
  // Only year files: a temporary file a killed switch left, or anything else put there, would
  // open as an empty new year.
  for (const fs::directory_entry& entry : entries) {
    std::string name = entry.path().filename().string();
    // The overload taking an error code answers false when the file's type cannot be read, so such
    // an entry is skipped instead of throwing.
    if (!name.ends_with(kYearFileExtension) || !entry.is_regular_file(error)) continue;
    name.resize(name.size() - kYearFileExtension.size());
    // A file named just ".json" would otherwise be listed as a year with no name.
    if (name.empty()) continue;
    years.push_back(std::move(name));
  }
  std::sort(years.begin(), years.end());
  return years;
}

namespace {

// Teacher id -> the ids of every student set their activities named.
std::map<std::string, std::set<std::string>> classes_taught(const model::Institution& project) {
  // Holds copies of the ids, not views, because derive_new_year clears the activities before it
  // uses this map. The inner set merges a class that a teacher meets in several activities.
  std::map<std::string, std::set<std::string>> taught;
  for (const model::Activity& activity : project.activities) {
    for (const std::string& teacher : activity.teacher_ids) {
      taught[teacher].insert(activity.student_set_ids.begin(), activity.student_set_ids.end());
    }
  }
  return taught;
}

// Levels first, then classes, each in list order, with new ids; a class keeps its parent when
// that parent was re-created before it.
std::vector<model::StudentSet> recreate_classes(const std::vector<model::StudentSet>& carried,
                                                std::map<std::string, std::string>& new_ids,
                                                const std::function<std::string()>& new_id) {
  std::vector<model::StudentSet> created;
  // Levels must come first: a class looks up its parent's new id in `new_ids`, which holds just
  // the sets created so far. A parent not found there leaves the class without one, never with an
  // old id.
  for (StudentSetLevel level : {StudentSetLevel::Year, StudentSetLevel::Class}) {
    for (const model::StudentSet& old : carried) {
      if (old.level != level) continue;
      model::StudentSet set;
      set.id = new_id();
      new_ids[old.id] = set.id;
      set.name = old.name;
      set.level = level;
      set.vacation_id = old.vacation_id;
      if (level == StudentSetLevel::Class) {
        set.student_count = old.student_count;
        if (old.parent_id) {
          if (const auto parent = new_ids.find(*old.parent_id); parent != new_ids.end()) {
            set.parent_id = parent->second;
          }
        }
      }
      created.push_back(std::move(set));
    }
  }
  return created;
}

}  // namespace

void derive_new_year(model::Institution& project, const std::string& year,
                     const NewYearCarryOver& carry_over,
                     const std::function<std::string()>& new_id) {
  // The sets to carry and the classes taught are gathered before the lists are cleared below;
  // taken afterwards, both would be empty.
  std::vector<model::StudentSet> carried;
  if (carry_over.classes) {
    for (const model::StudentSet& set : project.student_sets) {
      if (set.level == StudentSetLevel::Year || set.level == StudentSetLevel::Class) {
        carried.push_back(set);
      }
    }
  }
  // Assignments need the classes too, since a teacher can be given just those sets that received a
  // new id.
  const bool carry_assignments = carry_over.classes && carry_over.assignments;
  const auto taught = carry_assignments ? classes_taught(project)
                                        : std::map<std::string, std::set<std::string>>{};

  project.info.school_year = year;
  project.student_sets.clear();
  project.activities.clear();
  project.constraints.clear();
  project.attendance_exceptions.clear();
  project.evaluation_periods.clear();
  project.surveillance_sessions.clear();
  project.surveillance_constraints.clear();
  project.last_generation.reset();
  project.last_surveillance_generation.reset();

  std::map<std::string, std::string> new_ids;
  if (carry_over.classes) project.student_sets = recreate_classes(carried, new_ids, new_id);

  for (model::Teacher& teacher : project.teachers) {
    // Cleared for every teacher, even when nothing is carried over, because the old class ids no
    // longer exist in the project.
    teacher.assigned_class_ids.clear();
    const auto sets = taught.find(teacher.id);
    if (sets == taught.end()) continue;
    for (const std::string& old_id : sets->second) {
      // Sets that are neither level nor class were not carried and have no new id, so they drop
      // out. A teacher who taught c1 and a group g1, with c1 now n7, ends with n7 alone.
      if (const auto renamed = new_ids.find(old_id); renamed != new_ids.end()) {
        teacher.assigned_class_ids.push_back(renamed->second);
      }
    }
    // The loop ran in the order of the old ids, which says nothing about the order of the new
    // ones.
    std::sort(teacher.assigned_class_ids.begin(), teacher.assigned_class_ids.end());
  }
}

}  // namespace vorne::state
