/*
 * Copies the matching result into the current timetable before reconciling, so that the changes
 * fall on the copy and the history entry can be restored again later as it was.
 */
#include "scheduler/history/generation_restore.hpp"

#include <algorithm>

#include "scheduler/editing/reconciliation.hpp"

namespace vorne::scheduler {

bool restore_from_history(model::Institution& project, std::string_view history_id) {
  const auto& history = project.generation_history;
  const auto entry = std::find_if(history.begin(), history.end(),
                                  [&](const auto& each) { return each.id == history_id; });
  if (entry == history.end()) return false;
  project.last_generation = entry->result;
  reconcile_last_generation(project);
  return true;
}

}  // namespace vorne::scheduler
