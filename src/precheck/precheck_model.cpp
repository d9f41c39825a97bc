/*
 * Tests each session against a scheduling model in which nothing has been placed, and records how
 * many start slots it has and on which days. build_precheck_model expands the sessions, builds the
 * model and the candidate list once, then evaluates the sessions one by one. Unlocked sessions go
 * through feasible_slots, which picks a room and asks the scheduler about each candidate; locked
 * ones are only checked against the grid. The day lists depend on candidates being ordered by day.
 */
#include "precheck/precheck_model.hpp"

#include "precheck/project_facts.hpp"

namespace vorne::precheck {
namespace {

// Shared by the single-slot test and the candidate walk, so both give the same answer. The group
// comes in as an index, which lets the walk look it up once instead of once per slot.
bool slot_is_feasible(const scheduler::SchedulingModel& model,
                      const scheduler::ActivityRef& activity, std::uint32_t duration,
                      scheduler::Index group, std::uint64_t day, std::uint64_t period) {
  const scheduler::Index room =
      scheduler::pick_preferred_room(model, activity, day, period, duration);
  // A room of kNone is acceptable for a course that names no preferred room, and goes on to
  // can_place as it is. For a course without a fixed room that does list preferred ones, it means
  // none could be picked, so the slot is refused before can_place is asked.
  const bool needs_preferred_room =
      activity.fixed_room == scheduler::kNone && !activity.preferred_rooms.empty();
  if (needs_preferred_room && room == scheduler::kNone) return false;
  return scheduler::can_place(model, activity, duration, day, period, room, group);
}

SessionFeasibility evaluate_session_feasibility(const scheduler::Occurrence& session,
                                                const scheduler::SchedulingModel& model,
                                                const std::vector<model::TimeSlot>& candidates) {
  SessionFeasibility record{session.activity_index, session.block_index, 0, {}};
  // A locked session gets a count of 1 or 0: 1 with the lock's day when block_slots accepts the
  // whole duration from that start, otherwise 0 and no days.
  if (session.lock) {
    // The lock is where the session goes: only the grid can refuse it here.
    if (scheduler::block_slots(model, session.lock->day, session.lock->period, session.duration)) {
      record.slot_count = 1;
      record.days.push_back(session.lock->day);
    }
    return record;
  }
  const auto slots =
      feasible_slots(candidates, model, model.activity(session.activity_index), session);
  record.slot_count = slots.size();
  for (const model::TimeSlot& slot : slots) {  // day by day, so repeats are neighbours
    // Comparing with the last day alone removes repeats only because equal days are adjacent:
    // slots on days 0, 0, 2 give days 0 and 2. Candidates in another order would leave duplicates.
    if (record.days.empty() || record.days.back() != slot.day) record.days.push_back(slot.day);
  }
  return record;
}

}  // namespace

std::vector<model::TimeSlot> candidate_slots(const scheduler::SchedulingModel& model,
                                             const model::TimeGrid& grid) {
  const std::vector<std::uint64_t> periods = teaching_periods(grid);
  std::vector<model::TimeSlot> candidates;
  candidates.reserve(model.days() * periods.size());
  // Days form the outer loop; the day lists of the feasibility records rely on this order.
  for (std::uint64_t day = 0; day < model.days(); ++day) {
    for (const std::uint64_t period : periods) candidates.push_back({day, period});
  }
  return candidates;
}

bool precheck_slot_is_feasible(const scheduler::SchedulingModel& model,
                               const scheduler::ActivityRef& activity,
                               const scheduler::Occurrence& session, std::uint64_t day,
                               std::uint64_t period) {
  return slot_is_feasible(model, activity, session.duration, model.group_index(session.group), day,
                          period);
}

std::vector<model::TimeSlot> feasible_slots(const std::vector<model::TimeSlot>& candidates,
                                            const scheduler::SchedulingModel& model,
                                            const scheduler::ActivityRef& activity,
                                            const scheduler::Occurrence& session) {
  const scheduler::Index group = model.group_index(session.group);
  std::vector<model::TimeSlot> slots;
  for (const model::TimeSlot& slot : candidates) {
    if (slot_is_feasible(model, activity, session.duration, group, slot.day, slot.period)) {
      slots.push_back(slot);
    }
  }
  return slots;
}

std::vector<SessionFeasibility> build_precheck_model(const model::Institution& project) {
  const std::vector<scheduler::Occurrence> sessions =
      scheduler::expand_occurrences(project.activities);
  const scheduler::SchedulingModel model = scheduler::build_scheduling_model(project);
  const std::vector<model::TimeSlot> candidates = candidate_slots(model, project.time_grid);
  std::vector<SessionFeasibility> records;
  records.reserve(sessions.size());
  // Records are appended in session order, so a record's position matches its session's position
  // in the expanded list.
  for (const scheduler::Occurrence& session : sessions) {
    records.push_back(evaluate_session_feasibility(session, model, candidates));
  }
  return records;
}

}  // namespace vorne::precheck
