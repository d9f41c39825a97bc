#pragma once

// The current timetable as the scheduler sees it during one editing command: a fresh model of the
// project with the placements of the last generation placed in it, as they stand (a timetable is
// accepted as it was made; its clashes are the report's), and those placements as the
// scheduler's Placements, so that the generation's own checks can judge a change.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/editing/session_groups.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler::editing {

struct TimetableWeek {
  std::vector<Occurrence> occurrences;        // without their locks: locked sessions keep rules too
  std::vector<std::size_t> first_occurrence;  // [activity position]: its first Occurrence
  SchedulingModel model;
  // The placements of existing sessions that fit the grid, in recorded order, as placed in the
  // model. A placement of a block its activity lacks still takes its teachers, classes and room
  // in the model (for one period), but is no session that can be judged or moved.
  std::vector<Placement> placements;
  std::vector<std::size_t> records;  // [placement]: its position in the last generation's list
};

// Placements whose session is excluded, whose activity is gone, or which leave the grid or cover
// a break are left out.
TimetableWeek build_timetable_week(const model::Institution& project,
                                   const SessionKeySet& excluded = {});

SchedulingModel build_model_with_timetable(const model::Institution& project,
                                           const SessionKeySet& excluded);

// Whether a session of the activity may start there, the excluded sessions taken out: the
// activity's own room is examined, and its option group lets it share its classes' time.
bool can_place_session_at(const model::Institution& project, const SessionKeySet& excluded,
                          const model::Activity& activity, std::uint32_t duration,
                          std::uint64_t day, std::uint64_t period);

// The Occurrence of the activity's block, or none when the activity has no such block.
std::optional<std::size_t> occurrence_of(const TimetableWeek& week, std::size_t activity,
                                         std::uint64_t block_index);

}  // namespace vorne::scheduler::editing
