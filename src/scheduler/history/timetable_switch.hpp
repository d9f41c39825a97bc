#pragma once

// The timetable in force changes on a date: the days before it keep being counted on the
// placements they had, so a new timetable in the middle of the year leaves the follow-up of the
// past as it was. Every timetable command that changes the placements goes through here; record
// edits that only drop the placements of what they delete do not.

#include <string_view>
#include <vector>

#include "model/institution.hpp"
#include "model/timetable/generation.hpp"

namespace vorne::scheduler {

// The placements of the current timetable (none without one).
std::vector<model::PlacedActivity> placements_in_force(const model::Institution& project);

// Called after a command left the project's current timetable: when its placements differ from
// `before` and `before` placed something (the first timetable counts the whole year), `before`
// becomes the timetable in force until the day before `today`, and the new
// one applies from `today` on. A replacement dated later than `today` (a clock set back) is
// brought back to `today`. Then only the replaced timetables that still count a date are kept:
// none that a later one covers entirely, none wholly before the school year's first day or
// wholly after its last.
void keep_replaced_timetable(model::Institution& project, std::vector<model::PlacedActivity> before,
                             std::string_view today);

// Drops the replaced timetables that count no date of the school year (see above).
void prune_replaced_timetables(model::Institution& project);

}  // namespace vorne::scheduler
