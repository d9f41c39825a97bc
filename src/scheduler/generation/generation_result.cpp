// The conversions between a run's working lists and the records of its result.

#include <algorithm>

#include "scheduler/generation/run/generation_run.hpp"

namespace vorne::scheduler {

// Gives one record per placement, in the same order, so entry i of the result describes
// placements[i]. The indices are not checked: the placements must come from this occurrence list,
// and the occurrences from this project.
std::vector<model::PlacedActivity> to_placed_activities(const std::vector<Placement>& placements,
                                                        const std::vector<Occurrence>& occurrences,
                                                        const model::Institution& project,
                                                        const SchedulingModel& model) {
  std::vector<model::PlacedActivity> placed;
  placed.reserve(placements.size());
  for (const Placement& placement : placements) {
    const Occurrence& occurrence = occurrences[placement.occurrence_index];
    std::optional<std::string> room;
    // A room is an index into this model's room_ids, so it needs the model it was placed with;
    // kNone leaves the record without a room.
    if (placement.room != kNone) room = model.rules().room_ids.name(placement.room);
    placed.push_back({project.activities[occurrence.activity_index].id,
                      occurrence.block_index,
                      {placement.day, placement.period},
                      std::move(room)});
  }
  return placed;
}

// Gives one id per unplaced session, not per activity: with two sessions of the same activity out,
// its id is listed twice.
std::vector<std::string> collect_unplaced_ids(const std::vector<std::size_t>& unplaced,
                                              const std::vector<Occurrence>& occurrences,
                                              const model::Institution& project) {
  std::vector<std::string> ids;
  ids.reserve(unplaced.size());
  for (std::size_t index : unplaced) {
    ids.push_back(project.activities[occurrences[index].activity_index].id);
  }
  return ids;
}

std::vector<std::string> collect_unplaced_explanations(const std::vector<std::size_t>& unplaced,
                                                       const std::vector<Occurrence>& occurrences,
                                                       const model::Institution& project,
                                                       const SchedulingModel& model,
                                                       const GenerationScoring& scoring) {
  std::vector<std::string> texts;
  texts.reserve(unplaced.size());
  for (std::size_t index : unplaced) {
    // Without an explainer an empty text still goes in, so that texts[i] keeps belonging to the id
    // that collect_unplaced_ids gives at i for the same list.
    texts.push_back(scoring.explain_unplaced
                        ? scoring.explain_unplaced(project, occurrences, model, index)
                        : std::string());
  }
  return texts;
}

// Scans the whole list, so the indices come out ascending; an activity without occurrences gives
// an empty list.
std::vector<std::size_t> activity_occurrence_indices(const std::vector<Occurrence>& occurrences,
                                                     std::size_t activity_index) {
  std::vector<std::size_t> indices;
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    if (occurrences[index].activity_index == activity_index) indices.push_back(index);
  }
  return indices;
}

bool is_cancelled(const std::atomic<bool>* cancel) {
  // A null flag means the run cannot be cancelled. Relaxed order is enough as long as the flag
  // only says stop and guards no other data.
  return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

}  // namespace vorne::scheduler
