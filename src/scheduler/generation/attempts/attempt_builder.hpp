#pragma once

// One construction attempt of a run. Locked sessions go first, at their locks. Then units (one
// session, or the sessions of an option group that meet together) are placed one by one, the
// hardest first: among the units whose activity's earlier blocks are already decided, the one
// with the fewest free starts at that moment, ties drawn at random. Free starts are counted from
// the days of its teachers, classes and fixed room as they stand, leaving out the days its
// activity already uses (for a block meant for another day) and the days a teacher whose day
// budget is spent can no longer open, so a unit that many others crowd out rises to the top of
// the queue as the week fills.
//
// A unit takes the first start where every member finds a room and passes the feasibility test,
// trying the candidate slots in their order: blocks meant for other days keep off the days their
// activity already uses (its neighbours last), a block tied to the one before it sits beside it,
// and otherwise the days already begun by a teacher with a day budget or a daily minimum (or by
// a class with a daily minimum) come first, then the starts that leave the fewest idle periods,
// ties in random order. A unit that fits nowhere whole places what it can where most of its
// members fit.

#include <cstddef>
#include <functional>
#include <vector>

#include "scheduler/generation/generation_random.hpp"
#include "scheduler/model/locked_placement.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/search/search_facts.hpp"

namespace vorne::scheduler {

struct BuiltWeek {
  SchedulingModel model;
  std::vector<Placement> placements;  // in the order placed
  std::vector<std::size_t> unplaced;
  bool stopped = false;  // ended early by its stop test
};

// Units placed between two looks at an attempt's stop test: a few hundred microseconds of work
// on the largest schools.
inline constexpr std::size_t kStopCheckUnits = 16;

class AttemptBuilder {
 public:
  // `empty_model` holds nothing placed; each attempt starts from a copy of it.
  AttemptBuilder(const SearchFacts& facts, const SchedulingModel& empty_model,
                 PreviousRooms previous_rooms);

  // Reads only what the builder holds: several threads may build at once. `stop` (may be empty)
  // is asked every kStopCheckUnits units; once it answers true the attempt ends at once, every
  // session not yet decided listed unplaced, and `stopped` is set. A `thorough` attempt compares
  // the first starts that fit by what they take from the units still queued, and moves placed
  // sessions aside (chains of up to three) for a session left without a start; it costs two to
  // four times a plain one.
  BuiltWeek build(GenerationRandom& random, const std::function<bool()>& stop = {},
                  bool thorough = true) const;

 private:
  friend class Construction;
  const SearchFacts& facts_;
  const SchedulingModel& empty_model_;
  PreviousRooms previous_rooms_;
  std::vector<std::uint32_t> next_block_;  // [occurrence]: the block after it, or kNoSession
  // [teacher]: the hard limit on days worked, and the hard least periods on a day worked; 0 for
  // none.
  std::vector<std::uint32_t> day_budget_, day_minimum_;
  std::vector<std::uint32_t> set_minimum_;  // [student set]: the hard least periods on a day
};

}  // namespace vorne::scheduler
