/*
 * Settles a run in two steps: its result first enters the capped history, then becomes the current
 * timetable unless it was stopped early and is worse. Recording comes first so that a result set
 * aside can still be found.
 */
#include "scheduler/history/generation_history.hpp"

#include <utility>

namespace vorne::scheduler {

void record_generation_history(model::Institution& project, const model::GenerationResult& result,
                               std::string id, std::uint64_t generated_at) {
  auto& history = project.generation_history;
  history.push_back({std::move(id), generated_at, result});
  if (history.size() > kGenerationHistoryLimit) {
    // With 16 entries and a limit of 15, the range covers just the first one.
    history.erase(history.begin(),
                  history.end() - static_cast<std::ptrdiff_t>(kGenerationHistoryLimit));
  }
}

bool worse_than_current(const model::GenerationResult& made,
                        const model::GenerationResult& current) {
  if (made.placements.size() != current.placements.size()) {
    return made.placements.size() < current.placements.size();
  }
  // Equal counts and equal violations are not worse, so such a stopped run still replaces the
  // current timetable.
  return made.soft_violations > current.soft_violations;
}

model::GenerationResult keep_generation_result(model::Institution& project,
                                               std::optional<model::GenerationResult> made,
                                               std::string id, std::uint64_t generated_at) {
  if (!made) {
    if (project.last_generation) return *project.last_generation;
    model::GenerationResult nothing;
    nothing.cancelled = true;
    return nothing;
  }
  record_generation_history(project, *made, std::move(id), generated_at);
  // A run that finished replaces the current timetable even when it is worse.
  const bool set_aside = made->cancelled && project.last_generation &&
                         worse_than_current(*made, *project.last_generation);
  if (!set_aside) project.last_generation = *made;
  return std::move(*made);
}

}  // namespace vorne::scheduler
