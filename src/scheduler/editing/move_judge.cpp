/*
 * Tries a change on the live scheduling model and compares the week before and after. lift()
 * measures the rules and then takes the moving sessions off, place() puts them at their new starts
 * one by one, and keeps_rules() compares the result with what lift() recorded. Taking and putting
 * update the model and the inherited day counts together, so the two stay in step.
 */
#include "scheduler/editing/move_judge.hpp"

#include <algorithm>

#include "scheduler/generation/generation_removal.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/rooms/room_choice.hpp"
#include "scheduler/rooms/room_repair.hpp"
#include "scheduler/rooms/room_repair_pool.hpp"

namespace vorne::scheduler::editing {

MoveJudge::MoveJudge(const model::Institution& project, TimetableWeek& week)
    : WeekRules(project, week.occurrences, week.model, week.placements),
      project_(project),
      week_(week) {}

MovingSession MoveJudge::session(std::size_t activity, std::uint64_t block_index) const {
  MovingSession session{.activity = activity,
                        .occurrence = *occurrence_of(week_, activity, block_index),
                        .start = std::nullopt,
                        .room = project_.activities[activity].room_id};
  // The activity's own room stands only when the last generation has no placement for this block;
  // a recorded placement without a room leaves the session without one.
  const std::string& id = project_.activities[activity].id;
  if (project_.last_generation) {
    // The first placement of the block is the one a change rewrites.
    const auto& recorded = project_.last_generation->placements;
    const auto found = std::find_if(recorded.begin(), recorded.end(), [&](const auto& p) {
      return p.activity_id == id && p.block_index == block_index;
    });
    if (found != recorded.end()) session.room = found->room_id;
  }
  // A session with no placement in the week keeps an empty start.
  for (const Placement& p : week_.placements) {
    if (p.occurrence_index == session.occurrence) {
      session.start = model::TimeSlot{p.day, p.period};
      break;
    }
  }
  return session;
}

std::vector<MovingSession> MoveJudge::sessions(const std::vector<BlockRef>& refs) const {
  const ActivityIndex index = index_activities_by_id(project_.activities);
  std::vector<MovingSession> list;
  for (const BlockRef& ref : refs)
    list.push_back(session(index.at(ref.activity_id), ref.block_index));
  return list;
}

void MoveJudge::lift(const std::vector<MovingSession>& sessions) {
  const auto moving = [&](const Placement& p) {
    return std::any_of(sessions.begin(), sessions.end(),
                       [&](const MovingSession& s) { return s.occurrence == p.occurrence_index; });
  };
  // The measures are taken while the moving sessions are still on the grid; after the last loop of
  // this method they would describe the reduced week.
  for (std::size_t rule = 0; rule < rules_.size(); ++rule) {
    const DayRule& r = rules_[rule];
    const bool touched = std::any_of(sessions.begin(), sessions.end(), [&](const auto& s) {
      const ActivityRef& activity = week_.model.activity(s.activity);
      // A teacher's rule is matched against the activity's teachers, any other against its own
      // sets.
      return lists_index(r.teacher ? activity.teachers : activity.own_sets, r.person);
    });
    if (!touched) continue;
    const Week days = week(r);
    const DayMask breaks = week_.model.break_mask();
    touched_rules_.push_back({rule, week_cost(r, days, breaks), broken_days(r, days, breaks)});
  }
  for (const Placement& p : week_.placements) {
    if (moving(p)) lifted_.push_back(p);
  }
  // The sessions left behind are held to their rules only where they kept them before.
  for (const Placement& p : week_.placements) {
    if (moving(p)) continue;
    const bool near = std::any_of(lifted_.begin(), lifted_.end(), [&](const Placement& q) {
      return q.day == p.day && shares_person(activity_of(p), activity_of(q));
    });
    // A neighbour that already fails here is not recorded, so keeps_rules() cannot refuse the
    // change because of it.
    if (near && removal_keeps_rules(week_.model, week_.occurrences, {p}, lifted_)) {
      neighbours_.push_back(p);
    }
  }
  // Comes last, since both the rule measures and the neighbour test need the full week.
  for (const Placement& p : lifted_) take(p);
}

std::optional<PlacedSession> MoveJudge::place(const MovingSession& session,
                                              const model::TimeSlot& slot, Index tested_room,
                                              bool test) {
  const Occurrence& o = week_.occurrences[session.occurrence];
  const ActivityRef& activity = week_.model.activity(session.activity);
  // An empty mask refuses the slot even when `test` is false.
  if (week_.model.block_mask(slot.day, slot.period, o.duration) == 0) return std::nullopt;
  if (test && !can_place(week_.model, activity, o.duration, slot.day, slot.period, tested_room,
                         activity.group)) {
    return std::nullopt;
  }
  // The room is chosen after the test and may differ from `tested_room`, which only served the
  // test.
  auto [room, text] = room_at(session, slot);
  const Placement placement{slot.day, slot.period, session.occurrence, room};
  // The model changes at once, so the next session placed sees this one. The returned placement is
  // what take() needs to undo it.
  put(placement);
  return PlacedSession{placement, std::move(text)};
}

bool MoveJudge::keeps_rules() {
  if (!removal_keeps_rules(week_.model, week_.occurrences, neighbours_, lifted_)) return false;
  const DayMask breaks = week_.model.break_mask();
  return std::all_of(touched_rules_.begin(), touched_rules_.end(), [&](const TouchedRule& before) {
    const DayRule& rule = rules_[before.rule];
    const Week days = week(rule);
    // Both measures must hold: going from cost 4 on one broken day to cost 3 on two is refused.
    return week_cost(rule, days, breaks) <= before.cost &&
           broken_days(rule, days, breaks) <= before.broken;
  });
}

// The session's room where it is free over the block (a room the model does not know cannot be
// taken), else the first free room of those it may use, else none.
std::pair<Index, std::optional<std::string>> MoveJudge::room_at(const MovingSession& session,
                                                                const model::TimeSlot& slot) {
  // A session that had no room is not given one.
  if (!session.room) return {kNone, std::nullopt};
  const std::uint32_t duration = week_.occurrences[session.occurrence].duration;
  const Index own = week_.model.room_index(*session.room);
  // A room unknown to the model keeps its id in the answer but has the index kNone, so the model
  // books no room for it.
  if (own == kNone || room_free_for_block(week_.model, own, slot.day, slot.period, duration)) {
    return {own, session.room};
  }
  // The pool is built at the first session that needs another room and reused for later ones.
  if (!room_pool_) room_pool_ = shared_room_pool(project_);
  // The list holds only this session at its new slot, so position 0 in the call below refers to
  // it.
  const std::vector<Placement> alone{{slot.day, slot.period, session.occurrence, kNone}};
  for (Index room :
       eligible_rooms(project_, week_.occurrences, week_.model, *room_pool_, 0, alone)) {
    if (room != kNone && room_free_for_block(week_.model, room, slot.day, slot.period, duration)) {
      return {room, week_.model.rules().room_ids.name(room)};
    }
  }
  return {kNone, std::nullopt};
}

// Undoes put() and needs the same placement, room included, or the model would release something
// other than what was booked.
void MoveJudge::take(const Placement& p) {
  const Occurrence& o = week_.occurrences[p.occurrence_index];
  unplace_occurrence(week_.model, activity_of(p), o.duration, p.day, p.period, p.room);
  count_own(p, -1);
}

// Books the session in the model and adds it to the day counts that keeps_rules() reads; no test
// is made here.
void MoveJudge::put(const Placement& p) {
  const Occurrence& o = week_.occurrences[p.occurrence_index];
  const ActivityRef& activity = activity_of(p);
  place_occurrence(week_.model, activity, o.duration, p.day, p.period, p.room, activity.group);
  count_own(p, +1);
}

}  // namespace vorne::scheduler::editing
