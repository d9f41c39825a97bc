#pragma once

// Going back to a timetable of the history. The project may have changed since that timetable
// was made: activities, blocks, rooms or the grid may be gone, and new activities may have come.
// The timetable is brought in line with the project as any edit brings it (reconciliation).

#include <string_view>

#include "model/institution.hpp"

namespace vorne::scheduler {

// Makes the oldest history entry whose id is `history_id` the current timetable, reconciled with
// the project as it is now; the history itself is left as it is. Answers false, changing
// nothing, for an unknown id.
bool restore_from_history(model::Institution& project, std::string_view history_id);

}  // namespace vorne::scheduler
