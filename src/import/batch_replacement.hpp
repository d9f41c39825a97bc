#pragma once

// Before a batch imports its classes anew, it can take away what the project holds for them: the
// courses of the classes, of their groups and of the option groups made only of imported classes
// (a course shared with another class only loses the imported classes), the rules about the courses removed, and two kinds of leftovers of earlier
// imports that no course uses any more: teachers whose name still carries an hours figure in an
// unclosed bracket ("Diallo (4h") and subjects whose name was cut short.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/institution.hpp"

namespace vorne::import {

struct ReplacementOutcome {
  std::uint64_t courses_removed = 0;  // courses left without a class by the removal
  std::vector<std::string> teachers_removed;
  std::vector<std::string> subjects_removed;
  std::vector<std::string> groups_kept;  // option groups with courses that also serve other classes
};

// `classes`: the batch's class ids. Ends with the last timetable reconciled with the project.
ReplacementOutcome replace_existing_courses(model::Institution& project,
                                            const std::unordered_set<std::string>& classes);

// Whether the name ends with "(" and an hours figure, the bracket left open: after the last "(",
// trimmed, a digit first, then only digits, ",", ".", "h", "H" and spaces ("(4h", "(2,5 h",
// "(4 h 30").
bool is_hours_annotation(std::string_view name);

}  // namespace vorne::import
