#include "scheduler/editing/reconciliation.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/school/clock_time.hpp"
#include "model/timetable/generation_score.hpp"

namespace vorne::scheduler {
namespace {

// One session: (activity id, block index). Views into the project, which outlives the run.
using SessionKey = std::pair<std::string_view, std::uint64_t>;

struct SessionKeyHash {
  std::size_t operator()(const SessionKey& key) const noexcept {
    const std::size_t text = std::hash<std::string_view>{}(key.first);
    return text ^ (std::hash<std::uint64_t>{}(key.second) + 0x9e3779b97f4a7c15ULL + (text << 6) +
                   (text >> 2));
  }
};

// The sessions of an activity as the scheduler expands them: no blocks is one session.
std::uint64_t session_count(const model::Activity& activity) {
  return activity.blocks.empty() ? 1 : activity.blocks.size();
}

std::uint32_t session_duration(const model::Activity& activity, std::uint64_t block_index) {
  if (activity.blocks.empty()) return 1;
  const std::uint32_t duration = activity.blocks[block_index].duration;
  return duration == 0 ? 1 : duration;
}

// The session fits the grid from its start: every period it covers exists and is no break, and
// it spans no gap in the clock.
bool fits_grid(const model::TimeGrid& grid, const model::TimeSlot& start, std::uint32_t duration) {
  const std::uint64_t periods = grid.periods.size();
  if (start.day >= grid.days.size() || start.period >= periods) return false;
  if (duration > periods - start.period) return false;  // period + duration, without overflow
  for (std::uint64_t period = start.period; period < start.period + duration; ++period) {
    if (grid.periods[period].is_break) return false;
  }
  return !model::block_spans_gap(grid, start.period, duration);
}

// The first activity with each id.
std::unordered_map<std::string_view, const model::Activity*> first_activity_by_id(
    const std::vector<model::Activity>& activities) {
  std::unordered_map<std::string_view, const model::Activity*> by_id;
  by_id.reserve(activities.size());
  for (const model::Activity& activity : activities) by_id.try_emplace(activity.id, &activity);
  return by_id;
}

// Keeps the placements that still name a session on the grid, the first of each session only,
// and clears the rooms that are gone. Fills `placed` with the sessions kept.
void keep_fitting_placements(const model::Institution& project, model::GenerationResult& result,
                             std::unordered_set<SessionKey, SessionKeyHash>& placed) {
  const auto activities = first_activity_by_id(project.activities);
  std::unordered_set<std::string_view> rooms;
  rooms.reserve(project.rooms.size());
  for (const model::Room& room : project.rooms) rooms.insert(room.id);

  std::vector<model::PlacedActivity> kept;
  kept.reserve(result.placements.size());
  placed.reserve(result.placements.size());
  for (model::PlacedActivity& placement : result.placements) {
    const auto found = activities.find(placement.activity_id);
    if (found == activities.end()) continue;
    const model::Activity& activity = *found->second;
    if (placement.block_index >= session_count(activity)) continue;
    if (!fits_grid(project.time_grid, placement.start,
                   session_duration(activity, placement.block_index))) {
      continue;
    }
    // The key views the activity's id, which stays put while `kept` grows.
    if (!placed.emplace(activity.id, placement.block_index).second) continue;
    if (placement.room_id && !rooms.contains(*placement.room_id)) placement.room_id.reset();
    kept.push_back(std::move(placement));
  }
  result.placements = std::move(kept);
}

// The explanation recorded for each activity, read pair by pair over the common length.
std::unordered_map<std::string, std::string> explanations_by_activity(
    model::GenerationResult& result) {
  std::unordered_map<std::string, std::string> explanations;
  const std::size_t pairs =
      std::min(result.unplaced_activity_ids.size(), result.unplaced_explanations.size());
  for (std::size_t index = 0; index < pairs; ++index) {
    explanations[std::move(result.unplaced_activity_ids[index])] =
        std::move(result.unplaced_explanations[index]);
  }
  return explanations;
}

// The percentage of the project's sessions that `placed` placements cover; 100 for no session.
double score_over_sessions(std::size_t placed, std::size_t sessions) {
  return sessions == 0 ? 100.0 : model::placement_score(placed, sessions);
}

}  // namespace

void reconcile_last_generation(model::Institution& project) {
  if (!project.last_generation) return;
  model::GenerationResult& result = *project.last_generation;

  std::unordered_set<SessionKey, SessionKeyHash> placed;
  keep_fitting_placements(project, result, placed);
  const auto explanations = explanations_by_activity(result);

  result.unplaced_activity_ids.clear();
  result.unplaced_explanations.clear();
  std::size_t sessions = 0;
  for (const model::Activity& activity : project.activities) {
    const std::uint64_t count = session_count(activity);
    sessions += count;
    for (std::uint64_t block_index = 0; block_index < count; ++block_index) {
      if (placed.contains({activity.id, block_index})) continue;
      const auto explained = explanations.find(activity.id);
      result.unplaced_activity_ids.push_back(activity.id);
      result.unplaced_explanations.push_back(explained != explanations.end()
                                                 ? explained->second
                                                 : std::string(kSessionAddedOrChanged));
    }
  }
  result.score = score_over_sessions(result.placements.size(), sessions);
}

void rescore_last_generation(model::Institution& project) {
  if (!project.last_generation) return;
  std::size_t sessions = 0;
  for (const model::Activity& activity : project.activities) sessions += session_count(activity);
  project.last_generation->score =
      score_over_sessions(project.last_generation->placements.size(), sessions);
}

}  // namespace vorne::scheduler
