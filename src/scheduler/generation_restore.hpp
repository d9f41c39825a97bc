#pragma once

// Going back to a timetable of the history. The project may have changed since that timetable
// was made: activities, blocks, rooms or the grid may be gone, and new activities may have come.
// The timetable is fitted to the project as it is now before it becomes the current one.

#include <string_view>

#include "model/generation.hpp"
#include "model/institution.hpp"

namespace vorne::scheduler {

// The recorded result as the current project can hold it. A placement is kept when its
// activity and block still exist, the block with its present duration fits the grid at its
// start (covering no break), and its block was not placed already (the first placement wins);
// a kept placement whose room is gone keeps its slot without a room. When nothing had to change
// the result comes back as recorded. Otherwise its unplaced sessions are listed again (every
// session not placed, in session order, each with its explanation) and its figures recomputed;
// its diagnostics stay as recorded.
model::GenerationResult reconcile_restored_result(const model::Institution& project,
                                                  const model::GenerationResult& result);

// Makes the oldest history entry whose id is `history_id` the current timetable, reconciled;
// the history itself is left as it is. Answers false, changing nothing, for an unknown id.
bool restore_from_history(model::Institution& project, std::string_view history_id);

}  // namespace vorne::scheduler
