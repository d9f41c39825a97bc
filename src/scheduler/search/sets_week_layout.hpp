#pragma once

// One circle of student sets' whole week laid out again by a complete search, every other
// session of the week standing where it is.
//
// On a school of year groups (sixteen sets busy every hour, courses over all of them and
// electives over a few) a week may stall with a course over the whole year group out: each set
// has one free hour, at scattered slots, and no chain of moves opens a common hour, because the
// lessons in the way may only go where all their sets are free together. Searched as one
// problem, the year group's week is small (90-odd one-period lessons over 16 sets × 30 hours):
// the lessons of other year groups hold their teachers' hours as fixed cells, and a depth-first
// search that places the most constrained lesson first and checks every set's free hours against
// the lessons left to fill them either finds a layout with the course in it or runs out of its
// nodes within a fraction of a second.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scheduler/generation/generation_random.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::scheduler {

// The sets joined to `set` through the activities' sets (every two sets of one activity
// joined, and so on from set to set), `set` among them, in index order: on a school of year
// groups, the set's year group.
std::vector<Index> joined_sets(const SchedulingModel& model, Index set);

// Each set's circle (the lowest set joined to it), for every set of the model.
std::vector<Index> set_circles(const SchedulingModel& model);

// Whether the layout may move the session: one period, no lock, no option group, no room, and
// every set it takes among `sets` (sorted).
bool movable_in_circle(const SchedulingModel& model, const Occurrence& occurrence,
                       const std::vector<Index>& sets);

struct SetsWeekOutcome {
  bool laid = false;        // every session of the circle placed, the week changed
  std::size_t lessons = 0;  // sessions laid out (0: the circle was not tried)
  std::uint64_t nodes = 0;  // placements tried
  bool impossible = false;  // searched through: the circle has no layout with the rest fixed
};

// Takes out every placed session movable in the circle of `sets` (sorted, at most 64, on a grid
// of at most 64 cells) and lays them out again with the circle's sessions out, each where it
// passes the feasibility test against the week as it stands, the sessions left in place first
// at their own hour. Gives up after `node_limit` placements tried over `tries` searches (each
// from another hour order drawn from `random`), or once a search has gone through every layout
// (none exists with the rest of the week as it stands), or when a session out in the circle cannot
// be moved by it. Laid: every session of the circle is placed, the Placement list changed in place
// (moved sessions keep their position, placed ones are appended) and the unplaced list without
// them. Else the model and both lists are as they were. The week rules that no single placement can
// be refused for are the caller's to judge.
SetsWeekOutcome lay_out_sets_week(SchedulingModel& model,
                                  const std::vector<Occurrence>& occurrences,
                                  std::vector<Placement>& placements,
                                  std::vector<std::size_t>& unplaced,
                                  const std::vector<Index>& sets, std::uint64_t node_limit,
                                  std::size_t tries, GenerationRandom& random);

}  // namespace vorne::scheduler
