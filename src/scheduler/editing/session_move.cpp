/*
 * Tries a session and its partners at a start on a temporary week model, and writes to the project
 * only when the whole group fits. The move and the free-slot search share one path: build the
 * week, lift the group off it, place its sessions one by one, then ask whether the rules hold. The
 * move does this once and then records and locks the result, while the search repeats it for each
 * non-break slot and undoes each attempt.
 */
#include "scheduler/editing/session_move.hpp"

#include <optional>

#include "scheduler/editing/move_judge.hpp"
#include "scheduler/editing/target_slot.hpp"
#include "scheduler/editing/timetable_writing.hpp"
#include "scheduler/generation/generation_candidates.hpp"
#include "scheduler/rooms/room_choice.hpp"

namespace vorne::scheduler::editing {
namespace {

constexpr const char* kConflict =
    "Conflit : ce créneau est déjà occupé ou interdit par une contrainte \"dure\".";

// Places every session at the slot, in order, each tested against the timetable and the sessions
// placed before it; the first one's test may examine another room. Answers the rooms to write,
// or none, the model then holding what was placed.
std::optional<std::vector<std::optional<std::string>>> place_all(
    MoveJudge& judge, const std::vector<MovingSession>& sessions, const model::TimeSlot& slot,
    Index first_tested_room, bool test_sessions_already_there, std::vector<Placement>& placed) {
  std::vector<std::optional<std::string>> rooms;
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const MovingSession& session = sessions[i];
    // A move passes false, so a session already at the target skips its test; the free-slot search
    // passes true and tests the current start like the others.
    const bool test = test_sessions_already_there || session.start != slot;
    const auto put =
        judge.place(session, slot, i == 0 ? first_tested_room : judge.fixed_room(session), test);
    if (!put) return std::nullopt;
    // Recorded at once, so that when a later session fails the caller can still take back those
    // before it.
    placed.push_back(put->placement);
    rooms.push_back(put->room);
  }
  return rooms;
}

}  // namespace

Status move_block(model::Institution& project, const std::string& activity_id,
                  std::uint64_t block_index, std::uint64_t day, std::uint64_t period) {
  const auto refs = sessions_to_move(project.activities, activity_id, block_index);
  if (!refs.ok()) return refs.error();
  const model::TimeSlot target{day, period};
  if (auto grid = check_target_slot(project.time_grid, day, period, refs.value()[0].duration);
      !grid.ok()) {
    return grid;
  }
  std::optional<std::vector<std::optional<std::string>>> rooms;
  {
    TimetableWeek week = build_timetable_week(project);
    MoveJudge judge(project, week);
    const std::vector<MovingSession> sessions = judge.sessions(refs.value());
    // The whole group comes off first, so that no session is blocked by its own or a partner's old
    // place.
    judge.lift(sessions);
    std::vector<Placement> placed;
    rooms = place_all(judge, sessions, target, judge.fixed_room(sessions[0]), false, placed);
    // Refusing here leaves the project as it was, since only the week model has changed.
    if (!rooms || !judge.keeps_rules()) return Error{kConflict};
  }
  place_and_lock_sessions(project, refs.value(), day, period, *rooms);
  return {};
}

std::vector<model::TimeSlot> free_slots_for_session(const model::Institution& project,
                                                    const std::vector<BlockRef>& refs) {
  TimetableWeek week = build_timetable_week(project);
  MoveJudge judge(project, week);
  const std::vector<MovingSession> sessions = judge.sessions(refs);
  judge.lift(sessions);
  // Entry 0 is read without a test, so refs must not be empty; a successful sessions_to_move
  // ensures that.
  const Occurrence& dragged = week.occurrences[sessions[0].occurrence];
  const ActivityRef& activity = week.model.activity(sessions[0].activity);
  const bool needs_preferred_room =
      activity.fixed_room == kNone && !activity.preferred_rooms.empty();
  std::vector<model::TimeSlot> free;
  std::vector<Placement> placed;
  for (const model::TimeSlot& slot : non_break_slots(week.model)) {
    const Index room =
        pick_preferred_room(week.model, activity, slot.day, slot.period, dragged.duration);
    if (room == kNone && needs_preferred_room) continue;
    placed.clear();
    const bool fits =
        place_all(judge, sessions, slot, room, true, placed).has_value() && judge.keeps_rules();
    // Undone newest first, whether or not the slot fitted, so the next slot is tried on the same
    // lifted week.
    for (auto p = placed.rbegin(); p != placed.rend(); ++p) judge.take(*p);
    if (fits) free.push_back(slot);
  }
  return free;
}

Result<std::vector<model::TimeSlot>> check_slot_availability(const model::Institution& project,
                                                             const std::string& activity_id,
                                                             std::uint64_t block_index) {
  const auto refs = sessions_to_move(project.activities, activity_id, block_index);
  if (!refs.ok()) return refs.error();
  return free_slots_for_session(project, refs.value());
}

}  // namespace vorne::scheduler::editing
