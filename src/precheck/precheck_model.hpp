#pragma once

// Where each session could start on an empty timetable, judged by the scheduler's own model and
// feasibility test: one model and one candidate list per pass, one test per unlocked session and
// teaching slot. A locked session counts only its lock, when the lock fits the grid.

#include <cstdint>
#include <vector>

#include "model/institution.hpp"
#include "model/school/activity.hpp"
#include "model/school/time_grid.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::precheck {

struct SessionFeasibility {
  std::uint64_t activity_index = 0;
  std::uint64_t block_index = 0;
  std::uint64_t slot_count = 0;     // start slots where the session could be placed
  std::vector<std::uint64_t> days;  // the distinct days of those slots, ascending
  friend bool operator==(const SessionFeasibility&, const SessionFeasibility&) = default;
};

// One record per session, in the order of scheduler::expand_occurrences.
std::vector<SessionFeasibility> build_precheck_model(const model::Institution& project);

// Every (day, teaching period) of the model's grid, day by day.
std::vector<model::TimeSlot> candidate_slots(const scheduler::SchedulingModel& model,
                                             const model::TimeGrid& grid);

// The session's room at that start (its fixed room, else its first free preferred room), then
// the feasibility test; a course whose preferred rooms are all taken cannot start there.
bool precheck_slot_is_feasible(const scheduler::SchedulingModel& model,
                               const scheduler::ActivityRef& activity,
                               const scheduler::Occurrence& session, std::uint64_t day,
                               std::uint64_t period);

// The candidates at which the session is feasible, in candidate order.
std::vector<model::TimeSlot> feasible_slots(const std::vector<model::TimeSlot>& candidates,
                                            const scheduler::SchedulingModel& model,
                                            const scheduler::ActivityRef& activity,
                                            const scheduler::Occurrence& session);

}  // namespace vorne::precheck
