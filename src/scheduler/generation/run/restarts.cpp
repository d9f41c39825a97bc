// New starts of a run whose search has stalled with sessions out.

#include "scheduler/generation/run/run.hpp"

namespace vorne::scheduler::run {

// The search, started again from fresh attempts each time it stalls (Run::search says when),
// until a week is complete, the budget is spent or the run is cancelled. The run keeps the best
// week of all its starts.
void Run::search_with_restarts() {
  search();
  while (stalled_ && !is_cancelled(request_.cancel) && start_again()) {
  }
}

// One new start: the best of a new set of attempts (their own random streams), its repair
// rounds and a search; the week it ends with is kept when it has fewer sessions out than the
// one before, or as many and owes no more to the week rules. Answers false when the attempts
// were cancelled, the week before kept.
bool Run::start_again() {
  SchedulingModel kept_model = model_;
  std::vector<Placement> kept_placements = placements_;
  std::vector<std::size_t> kept_unplaced = unplaced_;
  restarting_ = true;
  std::optional<Timetable> fresh = attempts();
  restarting_ = false;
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
  search();
  const bool better = unplaced_.size() != kept_unplaced.size()
                          ? unplaced_.size() < kept_unplaced.size()
                          : owed(model_, placements_, unplaced_) <=
                                owed(kept_model, kept_placements, kept_unplaced);
  if (!better) {
    model_ = std::move(kept_model);
    placements_ = std::move(kept_placements);
    unplaced_ = std::move(kept_unplaced);
  }
  return true;
}

}  // namespace vorne::scheduler::run
