// A helper outside the run (HelpFromOutside): asked when the search stalls, waited for a while,
// raced after that, asked again at a later stall if it gave up, and its complete week taken in
// place of the run's.

#include <chrono>
#include <thread>

#include "scheduler/generation/generation_previous.hpp"
#include "scheduler/generation/run/run.hpp"

namespace vorne::scheduler::run {
namespace {

// How often the waiting run looks at the helper's flags and the cancel flag. The helper works
// for seconds; a cancel is seen within this.
constexpr std::chrono::milliseconds kHelperPoll{20};

}  // namespace

// Asks the helper and, the first time, waits for it up to its `longest_wait`: on a machine of two
// cores a search beside the solver slows it several times over. Answers whether the helper's week
// was taken; past the wait the search starts again and the helper goes on beside it. A helper
// asked again after giving up is not waited for: one that fails every time, late (a solver
// stopped for want of memory, say), would otherwise keep the run idle for most of its budget.
bool Run::wait_for_helper() {
  if (!may_ask_helper() || !helper_due()) return false;
  const HelpFromOutside* help = request_.help;
  const bool first_ask = helper_asks_ == 0;
  ++helper_asks_;
  help->stalled(to_placed_activities(placements_, occurrences_, project_, model_));
  if (!first_ask) return false;
  const TimePoint deadline = std::min(start_ + std::chrono::seconds(request_.budget_seconds),
                                      env_.clock() + help->longest_wait);
  TimePoint reported = env_.clock();
  while (!help->found->load() && !help->gave_up->load() && !is_cancelled(request_.cancel) &&
         env_.clock() < deadline) {
    std::this_thread::sleep_for(kHelperPoll);
    // The search's progress goes on counting the budget's seconds while the helper works.
    if (env_.clock() - reported >= std::chrono::seconds(1)) {
      report_search_progress();
      reported = env_.clock();
    }
  }
  return helper_has_week() && take_helpers_week();
}

// A fresh generation with a helper wired to answer, not yet asked, or asked and given up with
// asks left: a solver that failed once (under a heavy load, say) mostly finds a week from the
// next stall's.
bool Run::may_ask_helper() const {
  const HelpFromOutside* help = request_.help;
  if (help == nullptr || !help->stalled || help->found == nullptr || help->gave_up == nullptr ||
      request_.existing || help_refused_) {
    return false;
  }
  return helper_asks_ == 0 || (helper_asks_ < help->most_asks && help->gave_up->load());
}

// A stall far from a complete week is handed over sooner: a new start rarely closes that gap.
bool Run::helper_due() const {
  const HelpFromOutside& help = *request_.help;
  const auto into_the_run = env_.clock() - start_;
  if (into_the_run >= help.not_before) return true;
  return help.far_out > 0 && unplaced_.size() >= help.far_out &&
         into_the_run >= help.not_before_when_far;
}

// The first search of a run, still short of sessions when the helper is due, is handed over at
// the end of its turn, stalled or not: on the year-group schools such a search gains a session or
// two a turn and then stalls short of a complete week (crossed ones 11-12 s in, two or three
// out), and the solver's complete week does not depend on how far it got. No first search seen
// going on past that point completed alone; a new start's search mostly does.
bool Run::first_search_handed_over() const {
  return may_ask_helper() && statistics_.restarts == 0 &&
         env_.clock() - start_ >= request_.help->not_before;
}

bool Run::helper_has_week() const {
  return helper_asks_ > 0 && !help_refused_ && request_.help->found->load();
}

bool Run::search_stopped() const { return is_cancelled(request_.cancel) || helper_has_week(); }

// The run no longer needs its helper once its own week is complete, or at its end.
void Run::release_helper() {
  if (helper_asks_ > 0 && request_.help->done) request_.help->done();
}

// The helper's week replaces the run's, unless the run's own is already complete and owing
// nothing, only when it places every session where this run's model accepts it and owes nothing
// to the week rules; otherwise the run keeps its own week and no longer looks at the helper.
bool Run::take_helpers_week() {
  help_refused_ = true;  // read once, whatever comes of it
  if (week_done() || !request_.help->week) return false;
  SeededTimetable seeded = seed_existing_placements(project_, occurrences_, request_.help->week());
  if (!seeded.unplaced.empty()) return false;
  SchedulingModel model_before = model_;
  std::vector<Placement> placements_before = std::move(placements_);
  std::vector<std::size_t> unplaced_before = std::move(unplaced_);
  placements_ = std::move(seeded.placements);
  unplaced_.clear();
  consolidate();
  if (owed(model_, placements_, unplaced_) > 0) {
    model_ = std::move(model_before);
    placements_ = std::move(placements_before);
    unplaced_ = std::move(unplaced_before);
    return false;
  }
  statistics_.search_end = SearchEnd::HelpedFromOutside;
  return true;
}

}  // namespace vorne::scheduler::run
