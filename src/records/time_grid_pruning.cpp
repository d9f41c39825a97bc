/*
 * Fits the project's locks and rule slots to its weekly grid. The new grid must be stored before
 * pruning, which reads it from the project, and the last timetable is reconciled after both.
 */
#include "records/time_grid_pruning.hpp"

#include <utility>
#include <variant>
#include <vector>

#include "scheduler/editing/reconciliation.hpp"

namespace vorne::records {
namespace {

bool outside(const model::TimeGrid& grid, const model::TimeSlot& slot) {
  // Indices count from zero, so with five days day 5 is already outside; an empty grid puts every
  // slot outside.
  return slot.day >= grid.days.size() || slot.period >= grid.periods.size();
}

}  // namespace

void prune_to_grid(model::Institution& project) {
  const model::TimeGrid& grid = project.time_grid;
  for (model::Activity& activity : project.activities) {
    for (model::ActivityBlock& block : activity.blocks) {
      if (block.locked_slot && outside(grid, *block.locked_slot)) block.locked_slot.reset();
    }
  }
  for (model::Constraint& constraint : project.constraints) {
    std::visit(
        [&](auto& rule) {
          // Rule types without a `slots` field are skipped at compile time.
          if constexpr (requires { rule.slots; }) {
            std::erase_if(rule.slots,
                          [&](const model::TimeSlot& slot) { return outside(grid, slot); });
          }
        },
        constraint.kind);
  }
}

void set_time_grid(model::Institution& project, model::TimeGrid grid) {
  project.time_grid = std::move(grid);
  prune_to_grid(project);
  scheduler::reconcile_last_generation(project);
}

}  // namespace vorne::records
