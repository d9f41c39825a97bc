#pragma once

// The scheduler places blocks, not activities. An Occurrence is one block of one activity, named
// from then on by its position in the list that `expand_occurrences` returns; a Placement is one
// tentatively placed Occurrence of a run.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/school/activity.hpp"
#include "model/school/time_grid.hpp"
#include "scheduler/model/id_table.hpp"

namespace vorne::scheduler {

struct Occurrence {
  std::optional<model::TimeSlot> lock;  // a copy of the block's locked slot, never checked here
  std::optional<std::string> group;     // the activity's option group
  std::uint64_t activity_index = 0;     // position in the project's activities
  std::uint64_t block_index = 0;        // 0 for an activity without blocks
  std::uint32_t duration = 1;           // never 0
  model::BlockRelation relation = model::BlockRelation::Free;  // block 0 is always Free
  friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

// The start of a placed block; the periods it covers follow from the Occurrence's duration.
struct Placement {
  std::uint64_t day = 0;
  std::uint64_t period = 0;
  std::uint64_t occurrence_index = 0;
  Index room = kNone;  // the model's room index, or kNone when placed without a room
  friend bool operator==(const Placement&, const Placement&) = default;
};

// Activity order, then block order; the list is never reordered afterwards.
std::vector<Occurrence> expand_occurrences(const std::vector<model::Activity>& activities);

}  // namespace vorne::scheduler
