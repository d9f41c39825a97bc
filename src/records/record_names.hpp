#pragma once

// Names a school tells its records by: two teachers, subjects, rooms or student sets whose names
// differ only in case, accents or spaces would show as twins in every picker. The add and change
// commands refuse such a name; a file that already holds twins still loads, and a change that
// keeps a record's own name goes through.

#include <optional>
#include <string>
#include <string_view>

#include "json/result.hpp"
#include "model/institution.hpp"

namespace vorne::records {

// The name folded as the CSV import folds it: lower case (ASCII, the Latin-1 capitals and Œ),
// accented Latin-1 letters written plain, combining marks dropped, every run of white space one
// space and none at either end. "  6ème  A" and "6EME a" give "6eme a".
std::string name_key(std::string_view name);

// Each refuses, with a French text naming the record that holds it, a name another record of its
// list already holds. `id` is the record being changed (none for a new record): when its name
// keeps its key, nothing is refused, so a file with twins can still be edited.
Status check_teacher_name(const model::Institution& project, std::string_view name,
                          std::optional<std::string_view> id = std::nullopt);
Status check_subject_name(const model::Institution& project, std::string_view name,
                          std::optional<std::string_view> id = std::nullopt);
Status check_room_name(const model::Institution& project, std::string_view name,
                       std::optional<std::string_view> id = std::nullopt);
Status check_student_set_name(const model::Institution& project, std::string_view name,
                              std::optional<std::string_view> id = std::nullopt);

}  // namespace vorne::records
