/*
 * Writes sessions to one shared start in two passes. The first resolves each session to a
 * WorkItem, copying the ids, room and block count it needs; the second locks the block, then moves
 * its placement or adds one. Both public functions end in write_sessions and differ only in
 * whether rooms are passed. Nothing here tests whether the start is free or inside the grid.
 */
#include "scheduler/editing/timetable_writing.hpp"

#include <algorithm>

namespace vorne::scheduler::editing {
namespace {

struct WorkItem {
  std::string activity_id;
  std::optional<std::string> activity_room;
  std::uint64_t block_index = 0;
  std::size_t blocks = 0;
  // The outer optional tells whether a room was given, the inner one which: a set outer holding an
  // empty inner takes the room away, while an empty outer leaves a placed session's room alone.
  std::optional<std::optional<std::string>> new_room;  // none: the room stays as the rule says
};

// Looks for each block number instead of counting placements, so a block recorded twice cannot
// stand in for a missing one: with 3 blocks and placements of 0, 2 and 2, the search for 1 fails.
bool every_block_placed(const std::vector<model::PlacedActivity>& placements,
                        const WorkItem& item) {
  for (std::uint64_t block = 0; block < item.blocks; ++block) {
    const bool placed = std::any_of(placements.begin(), placements.end(), [&](const auto& p) {
      return p.activity_id == item.activity_id && p.block_index == block;
    });
    if (!placed) return false;
  }
  return true;
}

// Removes the activity from the unplaced list; its explanations go with it only while the two
// lists are aligned by position.
void leave_unplaced_list(model::GenerationResult& result, const std::string& activity_id) {
  auto& ids = result.unplaced_activity_ids;
  auto& explanations = result.unplaced_explanations;
  if (ids.size() == explanations.size()) {
    std::vector<std::string> kept;
    for (std::size_t position = 0; position < ids.size(); ++position) {
      if (ids[position] != activity_id) kept.push_back(std::move(explanations[position]));
    }
    explanations = std::move(kept);
  }
  // Comes after the explanations are filtered, because that loop reads the ids by their old
  // positions.
  remove_unplaced_id(ids, activity_id);
}

// A block number past the activity's blocks sets no lock.
void lock_block(model::Institution& project, const WorkItem& item, const model::TimeSlot& start) {
  const auto activity =
      std::find_if(project.activities.begin(), project.activities.end(),
                   [&](const model::Activity& a) { return a.id == item.activity_id; });
  if (activity != project.activities.end() && item.block_index < activity->blocks.size()) {
    activity->blocks[item.block_index].locked_slot = start;
  }
}

// Needs last_generation to exist, which write_sessions sees to before the first item.
void write_item(model::Institution& project, const WorkItem& item, const model::TimeSlot& start) {
  lock_block(project, item, start);
  model::GenerationResult& result = *project.last_generation;
  auto& placements = result.placements;
  const auto placed = std::find_if(placements.begin(), placements.end(), [&](const auto& p) {
    return p.activity_id == item.activity_id && p.block_index == item.block_index;
  });
  // Moving a recorded placement does not change which blocks are placed, so this branch returns
  // without looking at the unplaced list.
  if (placed != placements.end()) {
    placed->start = start;
    if (item.new_room) placed->room_id = *item.new_room;
    return;
  }
  placements.push_back({item.activity_id, item.block_index, start,
                        item.new_room ? *item.new_room : item.activity_room});
  // Tested after the new placement is added, so that the activity's last block counts itself.
  if (every_block_placed(placements, item)) leave_unplaced_list(result, item.activity_id);
}

void write_sessions(model::Institution& project, const std::vector<BlockRef>& sessions,
                    const model::TimeSlot& start,
                    const std::vector<std::optional<std::string>>* rooms) {
  if (!project.last_generation) project.last_generation = model::GenerationResult{};
  const ActivityIndex index = index_activities_by_id(project.activities);
  // Made before anything changes.
  std::vector<WorkItem> items;
  for (std::size_t position = 0; position < sessions.size(); ++position) {
    const BlockRef& session = sessions[position];
    const auto found = index.find(session.activity_id);
    if (found == index.end()) continue;
    const model::Activity& activity = project.activities[found->second];
    WorkItem& item = items.emplace_back(
        WorkItem{activity.id, activity.room_id, session.block_index, activity.blocks.size(), {}});
    // Rooms are read by the session's position, not the item's, since a session whose activity is
    // gone adds no item: with the first of two gone, the second still takes rooms[1]. The list
    // must therefore be as long as `sessions`.
    if (rooms != nullptr) item.new_room.emplace((*rooms)[position]);
  }
  for (const WorkItem& item : items) write_item(project, item, start);
}

}  // namespace

void place_and_lock_sessions(model::Institution& project, const std::vector<BlockRef>& sessions,
                             std::uint64_t day, std::uint64_t period) {
  write_sessions(project, sessions, {day, period}, nullptr);
}

void place_and_lock_sessions(model::Institution& project, const std::vector<BlockRef>& sessions,
                             std::uint64_t day, std::uint64_t period,
                             const std::vector<std::optional<std::string>>& rooms) {
  write_sessions(project, sessions, {day, period}, &rooms);
}

}  // namespace vorne::scheduler::editing
