#pragma once

#include <filesystem>
#include <functional>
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

// The file of a school year in the years folder: "2025/2026" is stored as "2025-2026.json".
// A year whose text could name another place (a NUL byte) has no file.
Result<std::filesystem::path> year_file_path(const std::filesystem::path& years_folder,
                                             std::string_view year);

// The years stored in the folder, by the stems of its entries, in byte order.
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
inline constexpr auto record_of<state::NewYearCarryOver> =
    record("NewYearCarryOver", field("classes", &state::NewYearCarryOver::classes, defaulted),
           field("assignments", &state::NewYearCarryOver::assignments, defaulted));
}  // namespace vorne::model
