#include "scheduler/generation_restore.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/generation_score.hpp"
#include "scheduler/generation_run.hpp"
#include "scheduler/occurrence.hpp"
#include "scheduler/placement.hpp"
#include "scheduler/report_unplaced.hpp"
#include "scheduler/scheduling_model.hpp"
#include "scheduler/scoring.hpp"

namespace vorne::scheduler {
namespace {

using BlockKey = std::pair<std::string, std::uint64_t>;  // (activity id, block index)

// The placements that still fit, as records and as the model's Placements, in recorded order.
struct Fitted {
  std::vector<model::PlacedActivity> placed;
  std::vector<Placement> placements;
  std::vector<bool> is_placed;  // per Occurrence
  bool changed = false;         // a placement was dropped or lost its room
};

// Two activities may share an id, so one key may name several sessions: each is handed out once.
std::map<BlockKey, std::vector<std::size_t>> sessions_by_key(
    const model::Institution& project, const std::vector<Occurrence>& occurrences) {
  std::map<BlockKey, std::vector<std::size_t>> sessions;
  for (std::size_t index = occurrences.size(); index-- > 0;) {
    const Occurrence& occurrence = occurrences[index];
    sessions[{project.activities[occurrence.activity_index].id, occurrence.block_index}].push_back(
        index);
  }
  return sessions;  // each list in descending order, so the first session is taken from the back
}

bool project_has_room(const model::Institution& project, const std::string& room_id) {
  return std::any_of(project.rooms.begin(), project.rooms.end(),
                     [&](const model::Room& room) { return room.id == room_id; });
}

Fitted fit_placements(const model::Institution& project, const std::vector<Occurrence>& occurrences,
                      const model::GenerationResult& result, SchedulingModel& model) {
  auto free_sessions = sessions_by_key(project, occurrences);
  Fitted fitted;
  fitted.is_placed.assign(occurrences.size(), false);
  for (const model::PlacedActivity& recorded : result.placements) {
    const auto found = free_sessions.find({recorded.activity_id, recorded.block_index});
    if (found == free_sessions.end() || found->second.empty()) {
      fitted.changed = true;  // activity or block gone, or the block placed twice
      continue;
    }
    const std::size_t index = found->second.back();
    const Occurrence& occurrence = occurrences[index];
    const std::uint64_t day = recorded.start.day;
    const std::uint64_t period = recorded.start.period;
    if (model.block_mask(day, period, occurrence.duration) == 0) {
      fitted.changed = true;
      continue;
    }
    found->second.pop_back();
    const bool room_gone = recorded.room_id && !project_has_room(project, *recorded.room_id);
    fitted.changed = fitted.changed || room_gone;
    const Index room = recorded.room_id && !room_gone ? model.room_index(*recorded.room_id) : kNone;
    // Forced, as a lock is: the timetable was accepted once, and its clashes are the report's.
    place_occurrence(model, model.activity(occurrence.activity_index), occurrence.duration, day,
                     period, room, model.group_index(occurrence.group));
    fitted.placements.push_back({day, period, index, room});
    fitted.placed.push_back(recorded);
    if (room_gone) fitted.placed.back().room_id.reset();
    fitted.is_placed[index] = true;
  }
  return fitted;
}

// Compared as lists sorted, since a run lists its unplaced sessions in its own order.
bool same_unplaced(std::vector<std::string> recorded, std::vector<std::string> current) {
  std::sort(recorded.begin(), recorded.end());
  std::sort(current.begin(), current.end());
  return recorded == current;
}

}  // namespace

model::GenerationResult reconcile_restored_result(const model::Institution& project,
                                                  const model::GenerationResult& result) {
  const std::vector<Occurrence> occurrences = expand_occurrences(project.activities);
  SchedulingModel model = build_scheduling_model(project);
  Fitted fitted = fit_placements(project, occurrences, result, model);
  std::vector<std::size_t> unplaced;
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    if (!fitted.is_placed[index]) unplaced.push_back(index);
  }
  std::vector<std::string> unplaced_ids = collect_unplaced_ids(unplaced, occurrences, project);
  if (!fitted.changed && same_unplaced(result.unplaced_activity_ids, unplaced_ids)) return result;

  model::GenerationResult rebuilt = result;
  rebuilt.placements = std::move(fitted.placed);
  rebuilt.unplaced_activity_ids = std::move(unplaced_ids);
  rebuilt.unplaced_explanations.clear();
  for (std::size_t index : unplaced) {
    rebuilt.unplaced_explanations.push_back(explain_unplaced(project, occurrences, model, index));
  }
  const model::PenaltyCounters counters =
      penalty_totals(project, occurrences, fitted.placements, rebuilt.placements);
  model::set_report_figures(rebuilt, occurrences.size(), counters, false);
  return rebuilt;
}

bool restore_from_history(model::Institution& project, std::string_view history_id) {
  const auto& history = project.generation_history;
  const auto entry = std::find_if(history.begin(), history.end(),
                                  [&](const auto& each) { return each.id == history_id; });
  if (entry == history.end()) return false;
  project.last_generation = reconcile_restored_result(project, entry->result);
  return true;
}

}  // namespace vorne::scheduler
