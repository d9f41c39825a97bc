/*
 * Exchanges a dragged session with the one session standing in its way, by finding that occupant
 * another start. Planning reads the project and works on a temporary week: it identifies the
 * occupant, lifts both sides, puts the dragged sessions at the target, then searches a new start
 * for the occupant. The order matters, because the occupant's start has to be judged with the
 * dragged sessions already in place. A proposal returns just the preview part of the plan, while
 * applying plans again and writes both sides, locked, to the project.
 */
#include "scheduler/editing/swap_proposal.hpp"

#include <algorithm>

#include "scheduler/editing/move_judge.hpp"
#include "scheduler/editing/target_slot.hpp"
#include "scheduler/editing/timetable_writing.hpp"
#include "scheduler/generation/generation_candidates.hpp"
#include "scheduler/rooms/room_choice.hpp"

namespace vorne::scheduler::editing {
namespace {

bool lists(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool shares_any(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::any_of(a.begin(), a.end(), [&](const std::string& id) { return lists(b, id); });
}

// Whether the placed block meets periods [period, period + duration) of its own day.
bool meets(const model::PlacedActivity& placed, std::uint64_t period, std::uint32_t duration,
           std::uint32_t placed_duration) {
  // The first test drops blocks starting at or after the target's end; the second keeps those
  // starting inside it, or earlier and still running. For a target at 3 lasting 2, a block at 1
  // lasting 2 is over in time (3 - 1 = 2 is not below 2), while one lasting 3 meets it. The
  // subtraction is reached only when start is below period, so it cannot wrap.
  const std::uint64_t start = placed.start.period;
  return start < period + duration && (start >= period || period - start < placed_duration);
}

// The one session in the cell that shares a teacher, a class or the room with the dragged
// activity, or the refusal.
Result<SessionKey> find_occupant(const model::Institution& project, const ActivityIndex& index,
                                 const SessionKeySet& moved, const model::Activity& dragged,
                                 const model::TimeSlot& target, std::uint32_t duration) {
  std::optional<SessionKey> occupant;
  for (const model::PlacedActivity& placed : project.last_generation->placements) {
    const SessionKey key{placed.activity_id, placed.block_index};
    // The dragged session and its partners leave their places in the swap, so they cannot be its
    // occupant.
    if (moved.contains(key) || placed.start.day != target.day) continue;
    const auto found = index.find(placed.activity_id);
    if (found == index.end()) continue;
    const model::Activity& activity = project.activities[found->second];
    // A stored duration of 0 counts as one period. So does a block the activity lacks, which
    // check_occupant then refuses.
    const std::uint32_t placed_duration =
        placed.block_index < activity.blocks.size()
            ? std::max<std::uint32_t>(1, activity.blocks[placed.block_index].duration)
            : 1;
    if (!meets(placed, target.period, duration, placed_duration)) continue;
    // The room set on the dragged activity is compared with the one recorded on the placement, so
    // an activity without a room of its own finds no occupant through rooms.
    const bool same_room = dragged.room_id && placed.room_id && *placed.room_id == *dragged.room_id;
    if (!shares_any(activity.teacher_ids, dragged.teacher_ids) &&
        !shares_any(activity.student_set_ids, dragged.student_set_ids) && !same_room) {
      continue;
    }
    // Compared by key: a repeated placement of one session is still one occupant, while two blocks
    // of one activity are two.
    if (!occupant) {
      occupant = key;
    } else if (*occupant != key) {
      return Error{"Impossible d'échanger : plusieurs cours occupent déjà ce créneau."};
    }
  }
  if (!occupant) return Error{"Ce créneau est déjà libre."};
  return *occupant;
}

// The occupant's checks that need no model.
Status check_occupant(const model::Activity& activity, std::uint64_t block_index) {
  // Must come first, as the next test indexes the blocks.
  if (block_index >= activity.blocks.size()) return Error{"Séance occupante introuvable."};
  if (activity.blocks[block_index].locked_slot) {
    return Error{"Ce créneau est verrouillé — impossible de le libérer automatiquement."};
  }
  if (activity.option_group_id) {
    return Error{
        "Ce cours fait partie d'un groupe d'options synchronisé — un échange automatique le "
        "désynchroniserait."};
  }
  return {};
}

// The occupant's new start, with the dragged sessions already at the target: the first of the
// starts ordered by idle periods (equal costs in random order) where it passes the feasibility
// test, with a free preferred room when its activity lists some, and the whole swap keeps the
// rules. The occupant stays placed there.
std::optional<PlacedSession> find_relocation_slot(MoveJudge& judge, const MovingSession& occupant,
                                                  std::uint32_t duration,
                                                  GenerationRandom& random) {
  const SchedulingModel& scheduling = judge.scheduling_model();
  const ActivityRef& activity = scheduling.activity(occupant.activity);
  const bool needs_preferred_room =
      activity.fixed_room == kNone && !activity.preferred_rooms.empty();
  for (const model::TimeSlot& slot : order_candidates_by_gaps(
           non_break_slots(scheduling), scheduling, activity, duration, random)) {
    const Index room = pick_preferred_room(scheduling, activity, slot.day, slot.period, duration);
    if (room == kNone && needs_preferred_room) continue;
    const auto placed = judge.place(occupant, slot, room, true);
    if (!placed) continue;
    // Asked with the sessions of both sides back on the week. When the rules fail, the occupant is
    // taken off again so the next start is tried from the same state.
    if (judge.keeps_rules()) return placed;
    judge.take(placed->placement);
  }
  return std::nullopt;
}

}  // namespace

Result<SwapPlan> plan_swap(const model::Institution& project, const std::string& activity_id,
                           std::uint64_t block_index, std::uint64_t day, std::uint64_t period,
                           GenerationRandom& random) {
  auto refs = sessions_to_move(project.activities, activity_id, block_index);
  if (!refs.ok()) return refs.error();
  const std::uint32_t duration = std::max<std::uint32_t>(1, refs.value()[0].duration);
  if (auto grid = check_target_slot(project.time_grid, day, period, duration); !grid.ok()) {
    return grid.error();
  }
  // This check must precede find_occupant, which reads the last generation without testing it.
  if (!project.last_generation) return Error{"Aucun emploi du temps généré pour l'instant."};
  const ActivityIndex index = index_activities_by_id(project.activities);
  // The lookup cannot fail: sessions_to_move has found the id, and both settle on the first
  // activity carrying it.
  const model::Activity& dragged = project.activities[index.at(activity_id)];
  const model::TimeSlot target{day, period};
  const auto occupant_key =
      find_occupant(project, index, keys_of(refs.value()), dragged, target, duration);
  if (!occupant_key.ok()) return occupant_key.error();
  const std::size_t occupant_position = index.at(occupant_key.value().activity_id);
  const std::uint64_t occupant_block = occupant_key.value().block_index;
  if (auto checked = check_occupant(project.activities[occupant_position], occupant_block);
      !checked.ok()) {
    return checked.error();
  }

  TimetableWeek week = build_timetable_week(project);
  MoveJudge judge(project, week);
  std::vector<MovingSession> sessions = judge.sessions(refs.value());
  const MovingSession occupant = judge.session(occupant_position, occupant_block);
  // The occupant goes last so that the loop below, which stops one short, places just the dragged
  // sessions. Lifting them all together clears the target before anything is tested.
  sessions.push_back(occupant);
  judge.lift(sessions);
  SwapPlan plan{.preview = {occupant_key.value().activity_id, occupant_block, {}},
                .occupant_room = std::nullopt,
                .moved = std::move(refs).value(),
                .moved_rooms = {}};
  // The rules are not asked about in this loop, because the occupant is still off the week;
  // find_relocation_slot asks once it is back.
  for (std::size_t i = 0; i + 1 < sessions.size(); ++i) {
    const auto placed = judge.place(sessions[i], target, judge.fixed_room(sessions[i]), true);
    if (!placed) {
      return Error{"Impossible d'échanger : ce créneau reste indisponible pour une autre raison."};
    }
    plan.moved_rooms.push_back(placed->room);
  }
  const auto relocated =
      find_relocation_slot(judge, occupant, week.occurrences[occupant.occurrence].duration, random);
  if (!relocated) {
    return Error{"Impossible d'échanger : aucun autre créneau disponible pour le cours déplacé."};
  }
  plan.preview.relocated_slot = {relocated->placement.day, relocated->placement.period};
  plan.occupant_room = relocated->room;
  return plan;
}

Result<SwapPreview> propose_swap(const model::Institution& project, const std::string& activity_id,
                                 std::uint64_t block_index, std::uint64_t day, std::uint64_t period,
                                 GenerationRandom& random) {
  auto plan = plan_swap(project, activity_id, block_index, day, period, random);
  if (!plan.ok()) return plan.error();
  return std::move(plan).value().preview;
}

Status apply_swap(model::Institution& project, const std::string& activity_id,
                  std::uint64_t block_index, std::uint64_t day, std::uint64_t period,
                  GenerationRandom& random) {
  // Plans afresh instead of taking an earlier preview, so the occupant and its new start come from
  // the project as it stands. Nothing is written unless the plan succeeds.
  auto planned = plan_swap(project, activity_id, block_index, day, period, random);
  if (!planned.ok()) return planned.error();
  const SwapPlan& plan = planned.value();
  const model::TimeSlot& to = plan.preview.relocated_slot;
  // The occupant belongs to no option group: it moves alone.
  const auto occupant = sessions_to_move(project.activities, plan.preview.occupant_activity_id,
                                         plan.preview.occupant_block_index);
  // The value is read without a test because plan_swap has found this block and refused option
  // groups. The list therefore holds exactly one session, matching the single room given.
  place_and_lock_sessions(project, occupant.value(), to.day, to.period, {plan.occupant_room});
  place_and_lock_sessions(project, plan.moved, day, period, plan.moved_rooms);
  return {};
}

}  // namespace vorne::scheduler::editing
