#pragma once

// What one hard rule, taken by itself, leaves of the teaching week: a rule under which a teacher,
// a class, a room, a subject or the whole school has no teaching period left is a slip of the
// hand (six days off on a six-day week, every slot of a teacher blocked), never a wish. The rule
// commands refuse it with the text answered here. Counted as the load checks count capacities:
// the teaching periods a day keeps, capped by the daily limit, summed over the days allowed.

#include <optional>
#include <string>

#include "model/institution.hpp"

namespace vorne::precheck {

// The French text that says why `rule` leaves no teaching period and to whom; none when it leaves
// some, when it is soft, or when the grid itself has no teaching period.
std::optional<std::string> week_emptied_by(const model::Institution& project,
                                           const model::Constraint& rule);

}  // namespace vorne::precheck
