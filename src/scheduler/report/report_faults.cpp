#include "scheduler/report/report_faults.hpp"

#include <vector>

#include "scheduler/editing/timetable_model.hpp"

namespace vorne::scheduler {
namespace {

// Each rule adds to its counter by itself, so the weighted total less the soft rules' total is
// what the hard rules added: 1000 for each of their units (a saturated total gives a floor).
std::uint32_t hard_units(std::uint32_t weighted, std::uint32_t soft) {
  return weighted > soft ? (weighted - soft) / kHardWeight : 0;
}

}  // namespace

std::optional<TimetableFaults> timetable_faults(const model::Institution& project) {
  if (!project.last_generation) return std::nullopt;
  const editing::TimetableWeek week = editing::build_timetable_week(project);
  const std::vector<model::PlacedActivity>& timetable = project.last_generation->placements;
  const PenaltyTotals weighted =
      penalty_totals(project, week.occurrences, week.placements, timetable);
  model::Institution soft_rules = project;
  std::erase_if(soft_rules.constraints,
                [](const model::Constraint& constraint) { return constraint.is_hard; });
  const PenaltyTotals soft =
      penalty_totals(soft_rules, week.occurrences, week.placements, timetable);
  TimetableFaults faults;
  faults.hard = {hard_units(weighted.teachers, soft.teachers),
                 hard_units(weighted.classes, soft.classes), hard_units(weighted.gaps, soft.gaps),
                 hard_units(weighted.preferences, soft.preferences)};
  faults.faults = {soft.teachers + faults.hard.teachers, soft.classes + faults.hard.classes,
                   soft.gaps + faults.hard.gaps, soft.preferences + faults.hard.preferences};
  return faults;
}

}  // namespace vorne::scheduler
