/*
 * Builders take their argument by value and return the changed copy, so a test can nest them: an
 * activity gets its room, goes into a project, and the project then gets its timetable. The
 * lookups read the project back after an edit, by activity id and block index.
 */
#pragma once

// Small timetables for the editing tests: a project from the SchoolBuilder with its last
// generation holding the placements a test lists.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "model/model.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::editing::testing {

using scheduler::testing::block;
using scheduler::testing::in_option_group;
using scheduler::testing::lesson;
using scheduler::testing::SchoolBuilder;

inline model::PlacedActivity placed(std::string activity, std::uint64_t block_index,
                                    std::uint64_t day, std::uint64_t period,
                                    std::optional<std::string> room = std::nullopt) {
  return {std::move(activity), block_index, {day, period}, std::move(room)};
}

// Replaces any earlier generation result as a whole; everything in it besides the placements gets
// its default value.
inline model::Institution with_timetable(model::Institution project,
                                         std::vector<model::PlacedActivity> placements) {
  project.last_generation = model::GenerationResult{.placements = std::move(placements)};
  return project;
}

inline model::Activity with_room(model::Activity activity, std::string room) {
  activity.room_id = std::move(room);
  return activity;
}

inline model::Activity with_preferred_rooms(model::Activity activity,
                                            std::vector<std::string> rooms) {
  activity.preferred_room_ids = std::move(rooms);
  return activity;
}

// The first placement of the session, when it has one.
inline std::optional<model::PlacedActivity> placement_of(const model::Institution& project,
                                                         const std::string& activity,
                                                         std::uint64_t block_index = 0) {
  if (!project.last_generation) return std::nullopt;
  const auto& placements = project.last_generation->placements;
  const auto found = std::find_if(placements.begin(), placements.end(), [&](const auto& p) {
    return p.activity_id == activity && p.block_index == block_index;
  });
  // Nothing is returned both when the project has no timetable and when the session is not placed.
  // A found placement is returned as a copy, so it keeps its old value when the project is edited
  // afterwards.
  if (found == placements.end()) return std::nullopt;
  return *found;
}

// Nothing is returned for an unlocked block and for an unknown activity alike, but a block index
// past the activity's blocks throws.
inline std::optional<model::TimeSlot> lock_of(const model::Institution& project,
                                              const std::string& activity,
                                              std::uint64_t block_index = 0) {
  for (const model::Activity& each : project.activities) {
    if (each.id == activity) return each.blocks.at(block_index).locked_slot;
  }
  return std::nullopt;
}

// The id must exist in the project, because the search result is used without a check. The
// reference points into the activity list, so adding or removing activities can invalidate it.
inline model::Activity& activity_named(model::Institution& project, const std::string& id) {
  return *std::find_if(project.activities.begin(), project.activities.end(),
                       [&](const model::Activity& a) { return a.id == id; });
}

}  // namespace vorne::scheduler::editing::testing
