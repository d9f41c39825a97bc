/*
 * Fills the run's scoring hooks with the functions that score a timetable, repair its rooms and
 * explain its faults, so the run reaches them only through this struct.
 */
#include "scheduler/generation/generation_scoring_hook.hpp"

#include "scheduler/report/report_hard_violations.hpp"
#include "scheduler/report/report_lock_conflicts.hpp"
#include "scheduler/report/report_unplaced.hpp"
#include "scheduler/report/scoring.hpp"
#include "scheduler/rooms/room_repair.hpp"

namespace vorne::scheduler {

GenerationScoring product_generation_scoring() {
  GenerationScoring scoring;
  scoring.penalty_totals = penalty_totals;
  scoring.repair_rooms = repair_rooms;
  scoring.explain_unplaced = explain_unplaced;
  scoring.lock_conflict_texts = lock_conflict_texts;
  // The report function takes the grid's days as a third argument that the hook's signature lacks,
  // so the lambda reads them from the project on each call.
  scoring.hard_violation_texts = [](const model::Institution& project,
                                    const std::vector<model::PlacedActivity>& placed) {
    return hard_violation_texts(project, placed, project.time_grid.days);
  };
  return scoring;
}

}  // namespace vorne::scheduler
