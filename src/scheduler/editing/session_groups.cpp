/*
 * Works out which sessions have to move together. It finds an activity by id, then adds the same
 * block of the other activities in its option group. One function decides who is a partner and the
 * others build on it, so the refusals and the order of the list are settled here. Positions refer
 * to the activity list passed in and go stale when that list changes.
 */
#include "scheduler/editing/session_groups.hpp"

#include <algorithm>

namespace vorne::scheduler::editing {

ActivityIndex index_activities_by_id(const std::vector<model::Activity>& activities) {
  ActivityIndex index;
  index.reserve(activities.size());
  for (std::size_t position = 0; position < activities.size(); ++position) {
    index.emplace(activities[position].id, position);  // the first of a repeated id stays
  }
  return index;
}

std::vector<std::size_t> partner_positions(const std::vector<model::Activity>& activities,
                                           const model::Activity& activity,
                                           std::uint64_t block_index) {
  std::vector<std::size_t> partners;
  if (!activity.option_group_id) return partners;
  for (std::size_t position = 0; position < activities.size(); ++position) {
    const model::Activity& other = activities[position];
    // The id test leaves out the activity itself and another entry repeating its id. If two
    // activities of a group have 3 and 2 blocks, block 1 has a partner and block 2 has none.
    if (other.id != activity.id && other.option_group_id == activity.option_group_id &&
        block_index < other.blocks.size()) {
      partners.push_back(position);
    }
  }
  return partners;
}

Result<std::vector<BlockRef>> sessions_to_move(const std::vector<model::Activity>& activities,
                                               const std::string& activity_id,
                                               std::uint64_t block_index) {
  const auto found = std::find_if(activities.begin(), activities.end(),
                                  [&](const model::Activity& a) { return a.id == activity_id; });
  if (found == activities.end()) return Error{"Activité introuvable."};
  if (block_index >= found->blocks.size()) return Error{"Séance introuvable."};
  // The requested session goes in first because callers read entry 0 as the one acted on.
  std::vector<BlockRef> sessions{{found->id, block_index, found->blocks[block_index].duration}};
  for (std::size_t partner : partner_positions(activities, *found, block_index)) {
    const model::Activity& other = activities[partner];
    sessions.push_back({other.id, block_index, other.blocks[block_index].duration});
  }
  return sessions;
}

SessionKeySet keys_of(const std::vector<BlockRef>& sessions) {
  SessionKeySet keys;
  for (const BlockRef& session : sessions) keys.insert({session.activity_id, session.block_index});
  return keys;
}

void remove_unplaced_id(std::vector<std::string>& ids, const std::string& activity_id) {
  std::erase(ids, activity_id);
}

}  // namespace vorne::scheduler::editing
