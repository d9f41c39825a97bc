#pragma once

// A hand-made change judged as the generation judges its own. Every session it brings to a start
// passes the feasibility test there; the sessions left on a day it leaves still pass it once the
// change is made; and the hard rules on the shape of the week (daily minimums, a teacher's run of
// days, a class's holes) end no further from kept, for each person the change touches, than they
// were: a week already at fault does not block a change that does not worsen it. Rooms are never
// shared: a session keeps its room where that room is free, else takes the first free room it
// may use, else none.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/editing/timetable_model.hpp"
#include "scheduler/search/week_rules.hpp"

namespace vorne::scheduler::editing {

// One session that a change moves, as the timetable holds it.
struct MovingSession {
  std::size_t activity = 0;  // position in the project's activities
  std::size_t occurrence = 0;
  std::optional<model::TimeSlot> start;  // none when it is not on the grid
  std::optional<std::string> room;       // its placement's room, else its activity's own
};

// Where a session went, and the room to write for it.
struct PlacedSession {
  Placement placement;
  std::optional<std::string> room;
};

class MoveJudge : private WeekRules {
 public:
  // `week` must outlive the judge; the judge changes its model while it works.
  MoveJudge(const model::Institution& project, TimetableWeek& week);

  // The activity's block as the timetable holds it; the block must exist.
  MovingSession session(std::size_t activity, std::uint64_t block_index) const;
  // The sessions of a list from `sessions_to_move`, in its order.
  std::vector<MovingSession> sessions(const std::vector<BlockRef>& refs) const;

  // Takes the sessions off the grid, once, after measuring what the change is judged against.
  void lift(const std::vector<MovingSession>& sessions);

  // Puts a lifted session at `slot` when the feasibility test accepts it there with `tested_room`
  // (kNone: none), or untested when `test` is false; none when refused.
  std::optional<PlacedSession> place(const MovingSession& session, const model::TimeSlot& slot,
                                     Index tested_room, bool test);
  void take(const Placement& placement);

  // With the lifted sessions where they have been placed: whether the sessions left on the days
  // they left still pass the feasibility test, and no touched week rule got worse: neither costs
  // more nor is broken on more days (a shortfall spread over a second day is a second breach).
  bool keeps_rules();

  const SchedulingModel& scheduling_model() const { return week_.model; }
  // The room the feasibility test examines for a session moved by hand: its activity's own.
  Index fixed_room(const MovingSession& session) const {
    return week_.model.activity(session.activity).fixed_room;
  }

 private:
  std::pair<Index, std::optional<std::string>> room_at(const MovingSession& session,
                                                       const model::TimeSlot& slot);
  void put(const Placement& placement);

  const model::Institution& project_;
  TimetableWeek& week_;
  std::optional<std::unordered_set<std::string>> room_pool_;  // made when first needed
  std::vector<Placement> lifted_;                             // the placements the sessions had
  std::vector<Placement> neighbours_;  // sessions left on those days that passed before
  // A week rule of someone the change touches, as it stood before: what it cost and on how many
  // days the report found it broken.
  struct TouchedRule {
    std::size_t rule = 0;
    std::uint64_t cost = 0;
    std::uint64_t broken = 0;
  };
  std::vector<TouchedRule> touched_rules_;
};

}  // namespace vorne::scheduler::editing
