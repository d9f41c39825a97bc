#pragma once

// Adding, changing and deleting courses (activities) and scheduling rules (constraints). Every
// edit but delete_activity reconciles the last timetable afterwards.

#include <string>
#include <string_view>

#include "model/institution.hpp"

namespace vorne::records {

// Appends the course with a new UUID and answers it.
std::string add_activity(model::Institution& project, model::ActivityInput activity);
// The first course with the id takes every field of the input, its blocks (and their locks)
// replaced as a whole; its id stays.
void update_activity(model::Institution& project, std::string_view id,
                     model::ActivityInput activity);
// Removes the courses with the id, the rules that name it and, from the last timetable, their
// placements and unplaced entries (with the explanations paired with them, when the two lists
// are aligned); the score is counted again over the sessions left, nothing else is. The
// attendance exceptions of the course stay.
void delete_activity(model::Institution& project, std::string_view id);

// Appends the rule as given, with the id the interface made (even one already held).
void add_constraint(model::Institution& project, model::Constraint constraint);
// The first rule with the id takes the kind and the hard flag of `constraint`; its id stays.
void update_constraint(model::Institution& project, std::string_view id,
                       model::Constraint constraint);
// Removes every rule with the id.
void delete_constraint(model::Institution& project, std::string_view id);

}  // namespace vorne::records
