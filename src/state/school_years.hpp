#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/result.hpp"
#include "model/institution.hpp"

namespace vorne::state {

// What a new school year takes over from the held one.
struct NewYearCarryOver {
  bool classes = false;      // the levels and classes, with new ids
  bool assignments = false;  // each teacher's classes, from last year's activities
  friend bool operator==(const NewYearCarryOver&, const NewYearCarryOver&) = default;
};

// A stored year that storing the held project would overwrite, while it holds another school's
// project: what the user is asked to confirm, naming both.
struct StoredYearConflict {
  std::string year;         // the stored year, as its file names it
  std::string stored_name;  // the project in that file
  std::string held_name;    // the project held now, which a switch would store there
  friend bool operator==(const StoredYearConflict&, const StoredYearConflict&) = default;
};

// Whether `held` is another school's project than `stored`: another name, or none of the stored
// project's records (teachers, subjects, rooms, classes, courses) among its own while the stored
// one has some. A project edited since it was stored keeps the ids of its records.
bool is_another_school(const model::Institution& held, const model::Institution& stored);

// The rule a school year's text keeps so that its year can be stored in a file: at most 232
// bytes, no NUL byte. The refusal says the rule in the user's words.
Status check_school_year(std::string_view year);

// The file of a school year in the years folder: "2025/2026" is stored as "2025-2026.json".
// A year that breaks check_school_year has none, and is refused with its rule.
Result<std::filesystem::path> year_file_path(const std::filesystem::path& years_folder,
                                             std::string_view year);

// The file the held project's year is stored in. A year kept from before the rule (or read from
// a file) may break it: its file is then named after the year cut to the longest name, NUL bytes
// made "-", so that such a year is stored all the same and never blocks a switch.
std::filesystem::path held_year_file_path(const std::filesystem::path& years_folder,
                                          std::string_view year);

// The stored year that storing `held` in its year file would overwrite while it holds another
// school's project. A file that cannot be read as a project holds none to lose, as far as this
// check can tell.
std::optional<StoredYearConflict> stored_year_conflict(const std::filesystem::path& years_folder,
                                                       const model::Institution& held);

// Stores the held project in its year file; nothing to store while the year has no name.
Status store_held_year(const std::filesystem::path& years_folder, const model::Institution& held);

// The years stored in the folder: the names of its regular files ending in ".json", without
// that ending, in byte order.
std::vector<std::string> list_school_years(const std::filesystem::path& years_folder);

// Turns the held project into the new school year `year`: its courses, rules, attendance and
// exams are emptied; the classes (with new ids) and the teachers' classes are taken over on
// request. `new_id` makes the new ids.
void derive_new_year(model::Institution& project, const std::string& year,
                     const NewYearCarryOver& carry_over,
                     const std::function<std::string()>& new_id);

}  // namespace vorne::state

namespace vorne::model {
template <>
inline constexpr auto record_of<state::StoredYearConflict> =
    record("StoredYearConflict", field("year", &state::StoredYearConflict::year, required),
           field("stored_name", &state::StoredYearConflict::stored_name, required),
           field("held_name", &state::StoredYearConflict::held_name, required));
template <>
inline constexpr auto record_of<state::NewYearCarryOver> =
    record("NewYearCarryOver", field("classes", &state::NewYearCarryOver::classes, defaulted),
           field("assignments", &state::NewYearCarryOver::assignments, defaulted));
}  // namespace vorne::model
