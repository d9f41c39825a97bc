// New starts of a run whose search has stalled with sessions out.

#include <algorithm>

#include "scheduler/generation/run/run.hpp"
#include "scheduler/search/least_units_out.hpp"

namespace vorne::scheduler::run {
namespace {

// On a school where some sessions cannot be placed (least_units_out above 0), a run whose
// best week has not left out fewer sessions for this many new starts in a row ends with it.
constexpr std::size_t kLongStallStarts = 8;

}  // namespace

// The search, started again from fresh attempts each time it stalls (Run::search says when),
// until a week is complete, the budget is spent or the run is cancelled; and, on a school where
// some sessions cannot be placed, after kLongStallStarts new starts that left out no fewer. The
// run keeps the best week of all its starts, unless a helper brings a complete one first: it is
// asked at a stall on a school where every session can be placed (outside_help.cpp).
void Run::search_with_restarts() {
  bool stalled = search();
  std::size_t fewest_out = unplaced_.size();
  std::size_t flat_starts = 0;
  while (!is_cancelled(request_.cancel)) {
    if (helper_has_week()) {
      if (take_helpers_week()) break;
      // Not taken: a search the helper's week stopped short goes on from a new start, whether
      // sessions are still out or its complete week still owes the week rules.
      stalled = stalled || !week_done();
    }
    if (!stalled) break;
    if (unplaceable_units() > 0 && flat_starts >= kLongStallStarts) {
      statistics_.search_end = SearchEnd::LongStall;
      break;
    }
    if (unplaceable_units() == 0 && wait_for_helper()) break;
    stalled = start_again();
    flat_starts = unplaced_.size() < fewest_out ? 0 : flat_starts + 1;
    fewest_out = std::min(fewest_out, unplaced_.size());
  }
  release_helper();
}

// How many units no week can place whole (least_units_out), worked out once.
std::size_t Run::unplaceable_units() {
  if (!unplaceable_) {
    unplaceable_ = least_units_out(facts(), empty_model_);
    statistics_.unplaceable_units = *unplaceable_;
  }
  return *unplaceable_;
}

// One new start: the best of a new set of attempts (their own random streams), its repair
// rounds and a search; the week it ends with is kept unless the one before has fewer sessions
// out, or as many and owes less to the week rules. Answers whether its search stalled too; false
// when the attempts were cancelled, the week before kept.
bool Run::start_again() {
  FinishedWeek before{model_, placements_, unplaced_, 0};
  std::optional<Timetable> fresh = attempts(true);
  if (!fresh || cancelled_) {
    runners_up_.clear();
    return false;
  }
  ++statistics_.restarts;
  placements_ = std::move(fresh->placements);
  unplaced_ = std::move(fresh->unplaced);
  consolidate();
  repair_rounds();
  flat_slices_ = 0;
  const bool stalled = search();
  before.shortfall = owed(before.model, before.placements, before.unplaced);
  if (fallback_wins(before)) {
    model_ = std::move(before.model);
    placements_ = std::move(before.placements);
    unplaced_ = std::move(before.unplaced);
  }
  return stalled;
}

}  // namespace vorne::scheduler::run
