// New starts of a run whose search has stalled with sessions out.

#include "scheduler/generation/run/run.hpp"

namespace vorne::scheduler::run {

// The search, started again from fresh attempts each time it stalls (Run::search says when),
// until a week is complete, the budget is spent or the run is cancelled. The run keeps the best
// week of all its starts.
void Run::search_with_restarts() {
  bool stalled = search();
  while (stalled && !is_cancelled(request_.cancel)) stalled = start_again();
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
