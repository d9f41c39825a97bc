#pragma once

// A session is one block of one activity, named by the activity's id and the block's index.
// Activities of one option group meet side by side, so a session of such an activity never moves
// alone: the same block index of every other activity of its group moves, locks, unlocks and
// leaves the grid with it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "json/result.hpp"
#include "model/school/activity.hpp"
#include "model/timetable/generation.hpp"

namespace vorne::scheduler::editing {

// One session of a list that moves together; the first of a list is the one the user acted on,
// its partners follow in the order of the project's activities.
struct BlockRef {
  std::string activity_id;
  std::uint64_t block_index = 0;
  std::uint32_t duration = 0;  // the block's duration as stored, 0 included
  friend bool operator==(const BlockRef&, const BlockRef&) = default;
};

// (activity id, block index): the name of one session.
struct SessionKey {
  std::string activity_id;
  std::uint64_t block_index = 0;
  friend bool operator==(const SessionKey&, const SessionKey&) = default;
};

struct SessionKeyHash {
  std::size_t operator()(const SessionKey& key) const {
    return std::hash<std::string>{}(key.activity_id) * 31 + key.block_index;
  }
};

// The sessions a model leaves out.
using SessionKeySet = std::unordered_set<SessionKey, SessionKeyHash>;

// Activity id -> its position in the project's activities (the first activity with that id).
using ActivityIndex = std::unordered_map<std::string, std::size_t>;

ActivityIndex index_activities_by_id(const std::vector<model::Activity>& activities);

// The session and its option-group partners, or "Activité introuvable." / "Séance introuvable.".
// A partner is another activity whose option group is the same exact text and that has a block at
// that index; partners without it are passed over.
Result<std::vector<BlockRef>> sessions_to_move(const std::vector<model::Activity>& activities,
                                               const std::string& activity_id,
                                               std::uint64_t block_index);

// The positions of the other activities of `activity`'s option group that have a block at the
// index, in project order; none for an activity without option group.
std::vector<std::size_t> partner_positions(const std::vector<model::Activity>& activities,
                                           const model::Activity& activity,
                                           std::uint64_t block_index);

SessionKeySet keys_of(const std::vector<BlockRef>& sessions);

// Removes every entry equal to the id, keeping the order of the others.
void remove_unplaced_id(std::vector<std::string>& ids, const std::string& activity_id);

}  // namespace vorne::scheduler::editing
