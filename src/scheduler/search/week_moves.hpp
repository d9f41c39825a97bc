#pragma once

// Moves on a finished week, measured by the week rules. A move takes a unit (one session, or the
// sessions of an option group that meet together) to a new start; the sessions in its way there
// step aside, each to the feasible start that leaves the rules on its people cheapest. Every
// session a move places passes the feasibility test, and the sessions left behind keep their
// rules. The model, the week measures and the Placement list change together.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "scheduler/search/stamp_marks.hpp"
#include "scheduler/search/week_rules.hpp"

namespace vorne::scheduler {

struct WeekMove {
  std::vector<std::size_t> positions;  // in the Placement list: the unit, then those stepping aside
  std::vector<Placement> to;           // where each goes
  std::int64_t delta = 0;              // how the cost of the rules on their people changes
};

class WeekMoves : public WeekRules {
 public:
  WeekMoves(const model::Institution& project, const std::vector<Occurrence>& occurrences,
            SchedulingModel& model, std::vector<Placement>& placements);

 protected:
  bool involves(const DayRule& rule, const Placement& p) const;

  // The positions that move with the session at `position`: itself, or every session of its
  // option group and block index when they meet together; empty when they cannot move.
  std::vector<std::size_t> unit_of(std::size_t position) const;

  // The move of the unit to `slot`, the week left as it is; none when a member cannot start
  // there, too many sessions or a locked one stand in the way, a removal breaks a
  // neighbour's rule, or a session in the way finds no start.
  std::optional<WeekMove> try_move(const std::vector<std::size_t>& unit,
                                   const model::TimeSlot& slot);

  // The unit and its start swapped with `slot` along a chain: the sessions at `slot` that share a
  // teacher, a class or a room with a mover go to the unit's start, those there that share one
  // with them go to `slot`, and so on until nothing more is in the way. Every session keeps its
  // room and no cell is used twice; the move only changes which of the two starts each session
  // of the chain holds. None when the two starts are one, the chain reaches a locked session or
  // a block of more than one period, grows too long, or leaves a session that the feasibility
  // test refuses on either day; with `only_lowering`, also when it would not lower the cost.
  std::optional<WeekMove> try_chain(const std::vector<std::size_t>& unit,
                                    const model::TimeSlot& slot, bool only_lowering = false);

  void apply(const WeekMove& move);
  // Puts the week back as `kept` holds it; only the moved sessions change.
  void restore(const std::vector<Placement>& kept);

  // The positions of the sessions of a teacher, or of a student set they occupy, on a day, in no
  // particular order; apply and restore keep them in step with the Placement list.
  const std::vector<std::size_t>& teacher_positions(Index teacher, std::uint64_t day) const {
    return teacher_positions_[model_.person_day(teacher, day)];
  }
  const std::vector<std::size_t>& set_positions(Index set, std::uint64_t day) const {
    return set_positions_[model_.person_day(set, day)];
  }

  SchedulingModel& model_;
  std::vector<Placement>& placements_;

 private:
  std::optional<std::vector<std::vector<std::size_t>>> in_the_way(
      const std::vector<std::size_t>& unit, const model::TimeSlot& slot);
  std::optional<std::vector<Placement>> place_at(const std::vector<Placement>& members,
                                                 const model::TimeSlot& slot);
  std::optional<std::vector<Placement>> best_start(const std::vector<Placement>& members);
  std::uint64_t cost_touching(const std::vector<Placement>& sessions) const;
  // The positions of the sessions covering a cell; rebuilt after a move is applied.
  const std::vector<std::size_t>& covering(const model::TimeSlot& cell);
  // removal_keeps_rules asked of the Placements that can fail it: those sharing a teacher or a
  // class with a removed session on its day, in the order of the list.
  bool removal_keeps_nearby_rules(const std::vector<Placement>& removed,
                                  const std::vector<std::size_t>& skipped = {});
  void take(const Placement& p);
  void put(const Placement& p);
  void index_group_blocks();
  DayMask covered(const Placement& p) const;
  // Adds (+1) or removes (-1) the position from the lists of its people on its day.
  void index_people(std::size_t position, int step);
  // Moves the position's Placement to `to` in the list and in the lists of people.
  void reposition(std::size_t position, const Placement& to);
  // A list of distinct positions, gathered from the lists of people.
  void begin_gathering();
  void pass_over(std::size_t position) { gathered_marks_.mark(position); }
  void gather(std::size_t position);
  // Marks, in place of a gathering, the sessions of the activity's teachers and classes on a day.
  void mark_sessions_of(const ActivityRef& activity, std::uint64_t day);
  bool marked(std::size_t position) const { return gathered_marks_.marked(position); }

  // The rules on each teacher and each student set, as indexes into rules_.
  std::vector<std::vector<std::size_t>> teacher_rules_, set_rules_;
  // cost_touching's marks of the rules it has counted.
  mutable std::vector<std::uint32_t> counted_;
  mutable std::uint32_t counted_mark_ = 0;
  mutable Week measured_week_;  // cost_touching's scratch
  // The positions, ascending, of each option-group block's sessions, and each position's block
  // (kNoBlock for a session of no group). The moves change where a session stands, never which
  // session a position holds, so these hold for the object's life.
  static constexpr std::uint32_t kNoBlock = 0xffffffffu;
  std::vector<std::vector<std::size_t>> block_positions_;
  std::vector<std::uint32_t> block_of_;
  std::vector<std::vector<std::size_t>> covering_;  // [day * periods + period]
  bool covering_known_ = false;
  std::vector<std::vector<std::size_t>> teacher_positions_, set_positions_;  // [person-day]
  std::vector<std::size_t> gathered_;
  StampMarks gathered_marks_;                       // [position]: gathered, or passed over
  std::vector<Placement> nearby_;                   // removal_keeps_nearby_rules' scratch
  std::vector<model::TimeSlot> one_slot_, starts_;  // place_at's and best_start's scratch
  // [occurrence]: the model's index of its option group, looked up once rather than at each put.
  std::vector<Index> group_of_;
};

}  // namespace vorne::scheduler
