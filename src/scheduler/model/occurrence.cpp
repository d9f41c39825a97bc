/*
 * Turns each activity into one Occurrence per block, or a single one when it lists no blocks,
 * copying what it needs from the project.
 */
#include "scheduler/model/occurrence.hpp"

namespace vorne::scheduler {

std::vector<Occurrence> expand_occurrences(const std::vector<model::Activity>& activities) {
  std::vector<Occurrence> occurrences;
  for (std::uint64_t activity_index = 0; activity_index < activities.size(); ++activity_index) {
    const model::Activity& activity = activities[activity_index];
    if (activity.blocks.empty()) {
      // The fields left out keep their defaults: no lock, block 0, duration 1, Free.
      occurrences.push_back({.group = activity.option_group_id, .activity_index = activity_index});
      continue;
    }
    for (std::uint64_t block_index = 0; block_index < activity.blocks.size(); ++block_index) {
      const model::ActivityBlock& block = activity.blocks[block_index];
      // A duration of 0 becomes 1, and block 0 drops its stored relation.
      occurrences.push_back({
          .lock = block.locked_slot,
          .group = activity.option_group_id,
          .activity_index = activity_index,
          .block_index = block_index,
          .duration = block.duration == 0 ? 1u : block.duration,
          .relation = block_index == 0 ? model::BlockRelation::Free : block.relation,
      });
    }
  }
  return occurrences;
}

}  // namespace vorne::scheduler
