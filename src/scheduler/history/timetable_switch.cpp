#include "scheduler/history/timetable_switch.hpp"

#include <string>
#include <utility>

namespace vorne::scheduler {

std::vector<model::PlacedActivity> placements_in_force(const model::Institution& project) {
  return project.last_generation ? project.last_generation->placements
                                 : std::vector<model::PlacedActivity>{};
}

void keep_replaced_timetable(model::Institution& project, std::vector<model::PlacedActivity> before,
                             std::string_view today) {
  // The first timetable counts the whole year: a school that starts its follow-up after the
  // year began has its sessions from the first day.
  if (before.empty() || placements_in_force(project) == before) return;
  for (model::ReplacedTimetable& replaced : project.replaced_timetables) {
    if (replaced.replaced_on > today) replaced.replaced_on = std::string(today);
  }
  project.replaced_timetables.push_back({std::string(today), std::move(before)});
  prune_replaced_timetables(project);
}

void prune_replaced_timetables(model::Institution& project) {
  const auto& calendar = project.calendar;
  const bool bounded = calendar.year_start_date && !calendar.year_start_date->empty() &&
                       calendar.year_end_date && !calendar.year_end_date->empty();
  std::vector<model::ReplacedTimetable> kept;
  // A timetable counts the dates from the latest earlier replacement to its own, that one
  // excluded; dates are "YYYY-MM-DD" texts, so their order is the text order.
  std::string from;
  for (model::ReplacedTimetable& replaced : project.replaced_timetables) {
    const bool counts_a_date = replaced.replaced_on > from &&
                               (!bounded || (replaced.replaced_on > *calendar.year_start_date &&
                                             from <= *calendar.year_end_date));
    const std::string until = replaced.replaced_on;
    if (counts_a_date) kept.push_back(std::move(replaced));
    if (until > from) from = until;
  }
  project.replaced_timetables = std::move(kept);
}

}  // namespace vorne::scheduler
