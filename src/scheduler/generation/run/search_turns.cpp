// The search turns of a run: the week search on every thread, and between two turns the week
// apart from it that the displacement slices and the week-rule moves work on.

#include <algorithm>
#include <limits>
#include <thread>

#include "scheduler/generation/generation_threads.hpp"
#include "scheduler/generation/lane_handover.hpp"
#include "scheduler/generation/run/run.hpp"
#include "scheduler/model/placement.hpp"

namespace vorne::scheduler::run {
namespace {

// Iterations of every search thread between two looks at who leads.
constexpr std::uint64_t kSearchEpoch = 1024;
// A turn of the week search runs this many epochs at most (an epoch takes 10-20 ms with two
// threads on the tight schools, so about the 5 s the turn once had on the clock; nearly every
// turn ends much earlier, after kFlatEpochs without a better week). While the search loses every
// turn to the week-rule moves on a complete week, it runs one turn in kSearchRetry, of at most
// kSearchRetryEpochs (about 1 s). Counted, so where a turn ends never hangs on the clock.
constexpr std::size_t kSearchTurnEpochs = 300;
constexpr std::size_t kSearchRetry = 4;
constexpr std::size_t kSearchRetryEpochs = 60;
// A search turn whose best week has not improved for this many epochs ends early: on
// greece-gymnasio the search never improves on its first week, and its 5 s turns only delayed
// the week-rule moves. Counted in epochs, so where a turn ends does not hang on the clock.
// At 40 the first turn took 0.6-0.9 s of a greece-gymnasio run that the chain walk then
// settles in 0.1-2 s; at 10, 0.15-0.2 s.
constexpr std::size_t kFlatEpochs = 10;
// With this many threads or more, a turn that starts from a week with sessions out ends after
// kFlatEpochsWithSessionsOut: there the displacement slices place the last sessions, and on the
// tight schools (seeds 1-10, eight threads) no such turn ever placed one. It took lycee-tight-
// large seed 7 (eight threads on two cores) from 23.5 to 21.1 s, the same week. With fewer
// threads the search does place them: lycee-tight-medium seed 8 (one thread) went from 2.7 to
// 53 s with the short turns; with four threads lycee-tight-medium seed 9 from 2.3 to 5.2 s and
// cem-tight-large seed 6 from 3.3 to 6.2 s (two others shorter).
constexpr std::uint32_t kThreadsForShortTurnsWithSessionsOut = 8;
constexpr std::size_t kFlatEpochsWithSessionsOut = 5;
// A fresh generation whose weeks, still short of sessions, have got no better for this many
// turns in a row stops its search and starts again from new attempts (search_with_restarts).
// On the year-group schools a run either completes its week in its first two or three turns or
// stays one or two sessions short to the end of its budget, and which of the two hangs on the
// week it starts from: on one school, six run seeds completed in 0.4-8 s or not in 20 s.
constexpr std::size_t kStallTurns = 1;
// On a school where some sessions cannot be placed (least_units_out above 0), a completion
// whose best week, still above that count, has got no better for this many turns in a row ends
// there, as a generation ends after kLongStallStarts (restarts.cpp).
constexpr std::size_t kLongStallTurns = 12;

}  // namespace

// Answers whether it stopped on a stall (kStallTurns), the run free to start again. It also ends,
// with no new start, once its best week owes nothing and leaves out no more units than no week
// can place (least_units_out): there is nothing left to place.
//
// One search per thread, each on its own copy of the week and its own random stream, in
// epochs of a fixed number of iterations. After each epoch the lead goes to the best week
// (fewest unplaced, then least debt, then the lowest thread), so a seed and a thread count
// always give the same result. The search runs in turns of at most kSearchTurnEpochs epochs
// with a progress report after each, until the leading week is complete and owes nothing, or
// the budget is spent. Every turn, and every step between two turns, is bounded by counts: the
// clock decides only where the budget ends the run.
//
// When the first turn ends short of a perfect week, the week the search started from is also
// finished the older way (see finish_by_displacement); the lanes take it over as
// lane_handover.hpp says, it is kept if it beats the search's best on unplaced sessions, then
// on broken week rules, and the search stops at once when it is perfect.
bool Run::search() {
  const TimePoint deadline = start_ + std::chrono::seconds(request_.budget_seconds);
  // A helper's complete week stops the search as a cancel would (outside_help.cpp).
  const auto cancelled = [this] { return search_stopped(); };
  const std::uint64_t seed = env_.random.word();
  const std::uint32_t threads = generation_thread_count(request_.threads, kMaxSearchThreads);
  statistics_.threads = std::max(statistics_.threads, threads);
  std::vector<std::unique_ptr<SearchLane>> lanes;
  for (std::uint32_t lane = 0; lane < threads; ++lane) {
    lanes.push_back(std::make_unique<SearchLane>(model_, GenerationRandom::stream(seed, lane)));
    lanes.back()->search = std::make_unique<WeekSearch>(facts(), lanes.back()->model, placements_,
                                                        unplaced_, lanes.back()->random);
  }
  std::optional<FinishedWeek> fallback;
  std::size_t leader = 0;
  // A search with sessions to place reports at least one slice, even when all it can do is
  // give up locked sessions that fit nowhere.
  bool reported = unplaced_.empty();
  // The search's score when it last took the displaced week over, and the turns since it last
  // ran without improving on it: on a complete week it may lose every slice to the week-rule
  // moves, which then get its turns, all but one in kSearchRetry.
  std::optional<SearchScore> adopted;
  std::size_t idle_turns = 0;
  // The displaced week the lanes were last given (lane_handover.hpp).
  std::vector<Placement> handed;
  // The best score any week of this search has reached, and the turns in a row that reached
  // no better: a fresh generation still short of sessions stops after kStallTurns of them and
  // may start again (search_with_restarts). A completion keeps its week to the budget.
  SearchScore best_seen = lanes[leader]->search->best_score();
  std::size_t turns_without_gain = 0;
  const bool may_stall = !request_.existing;
  bool stopped_on_stall = false;
  const std::size_t unplaceable = unplaceable_units();
  // Whether a week owing nothing leaves out no more units than no week can place.
  const auto at_least_out = [&](const std::vector<std::size_t>& unplaced, std::uint64_t owes) {
    return owes == 0 && units_among(facts().units, unplaced) <= unplaceable;
  };
  statistics_.search_end = SearchEnd::Clock;
  while (!lanes[leader]->search->perfect() && env_.clock() < deadline && !cancelled()) {
    const bool search_turn = idle_turns % kSearchRetry == 0;
    // A search that lost its last turn gets a short one: it rarely wins it.
    const std::size_t turn_epochs = idle_turns == 0 ? kSearchTurnEpochs : kSearchRetryEpochs;
    SearchScore turn_best = lanes[leader]->search->best_score();
    const SearchScore turn_start = turn_best;
    const std::size_t flat_limit =
        turn_start.unplaced > 0 && threads >= kThreadsForShortTurnsWithSessionsOut
            ? kFlatEpochsWithSessionsOut
            : kFlatEpochs;
    std::size_t flat_epochs = 0;
    for (std::size_t epoch = 0; search_turn && epoch < turn_epochs && flat_epochs < flat_limit &&
                                env_.clock() < deadline && !cancelled();
         ++epoch) {
      leader = run_epoch(lanes, {deadline, env_.clock, cancelled});
      const SearchScore reached = lanes[leader]->search->best_score();
      flat_epochs = reached < turn_best ? 0 : flat_epochs + 1;
      turn_best = std::min(turn_best, reached);
      if (lanes[leader]->search->perfect()) break;
    }
    if (search_turn) ++statistics_.search_turns;
    const bool stalled = adopted && !(lanes[leader]->search->best_score() < *adopted);
    idle_turns = stalled ? idle_turns + 1 : 0;
    report_search_progress();
    reported = true;
    if (lanes[leader]->search->perfect() || cancelled()) break;
    if (!fallback) {
      fallback = finish_by_displacement(deadline, cancelled);
    } else {
      settle_week_rules(*fallback, deadline, cancelled);
    }
    const SearchScore reached =
        std::min(lanes[leader]->search->best_score(),
                 SearchScore{fallback->unplaced.size(), fallback->shortfall});
    turns_without_gain = reached < best_seen ? 0 : turns_without_gain + 1;
    best_seen = std::min(best_seen, reached);
    const WeekSearch& leading = *lanes[leader]->search;
    const std::size_t taking = lanes_taking_displaced_week(
        {fallback->unplaced.size(), fallback->shortfall, fallback->placements == handed},
        leading.best_score(), turn_best < turn_start, lanes.size());
    if (taking > 0) {
      adopt_fallback(lanes, *fallback, taking);
      handed = fallback->placements;
      // Only a leading week is handed over complete.
      if (fallback->unplaced.empty()) adopted = lanes[leader]->search->best_score();
    } else if (search_leads(leading, *fallback)) {
      *fallback = displaced_from(leading.best_placements(), leading.best_unplaced());
    }
    if (fallback->unplaced.empty() && fallback->shortfall == 0) break;
    // Never on a school where every session may be placed: the count is then 0.
    if (unplaceable > 0 && (at_least_out(leading.best_unplaced(), leading.best_score().debt) ||
                            at_least_out(fallback->unplaced, fallback->shortfall))) {
      statistics_.search_end = SearchEnd::Unplaceable;
      break;
    }
    if (may_stall && best_seen.unplaced > 0 &&
        (turns_without_gain >= kStallTurns || (unplaceable == 0 && first_search_handed_over()))) {
      stopped_on_stall = true;
      break;
    }
    if (!may_stall && unplaceable > 0 && turns_without_gain >= kLongStallTurns) {
      statistics_.search_end = SearchEnd::LongStall;
      break;
    }
  }
  if (lanes[leader]->search->perfect() ||
      (fallback && fallback->unplaced.empty() && fallback->shortfall == 0)) {
    statistics_.search_end = SearchEnd::Complete;
  }
  if (!reported && !cancelled()) report_search_progress();
  lanes[leader]->search->finish(placements_, unplaced_);
  model_ = std::move(lanes[leader]->model);
  if (fallback && fallback_wins(*fallback)) {
    model_ = std::move(fallback->model);
    placements_ = std::move(fallback->placements);
    unplaced_ = std::move(fallback->unplaced);
  }
  list_lost_locks();
  return stopped_on_stall;
}

void Run::report_search_progress() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(env_.clock() - start_);
  const std::uint64_t seconds = std::min<std::uint64_t>(elapsed.count(), request_.budget_seconds);
  report_progress(static_cast<std::uint32_t>(std::max<std::uint64_t>(seconds, 1)),
                  static_cast<std::uint32_t>(request_.budget_seconds));
}

// Runs one epoch on every lane and answers the leading one.
std::size_t Run::run_epoch(std::vector<std::unique_ptr<SearchLane>>& lanes,
                           const SearchLimits& limits) {
  std::atomic<std::uint64_t> cutoff{std::numeric_limits<std::uint64_t>::max()};
  std::vector<std::uint64_t> made(lanes.size(), 0);
  const auto work = [&](std::size_t lane) {
    made[lane] = lanes[lane]->search->run(limits, kSearchEpoch, &cutoff);
  };
  if (lanes.size() == 1) {
    work(0);
  } else {
    std::vector<std::jthread> workers;
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) workers.emplace_back(work, lane);
  }
  std::size_t leader = 0;
  for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
    statistics_.search_iterations += made[lane];
    const WeekSearch& search = *lanes[lane]->search;
    const WeekSearch& leading = *lanes[leader]->search;
    const bool ahead = search.perfect()
                           ? !leading.perfect() || made[lane] < made[leader]
                           : !leading.perfect() && search.best_score() < leading.best_score();
    if (ahead) leader = lane;
  }
  return leader;
}

// The start week completed by the displacement search, then its daily minimums, days in a row
// and class holes settled by moving whole sessions. It places everything on weeks where the
// week search keeps a few sessions out to honour a daily minimum it cannot otherwise meet; what
// it leaves broken the report lists. Works on copies: the run's week is left as it was.
Run::FinishedWeek Run::finish_by_displacement(TimePoint deadline,
                                              const std::function<bool()>& cancelled) {
  FinishedWeek week{model_, placements_, unplaced_, 0};
  settle_week_rules(week, deadline, cancelled);
  return week;
}

// Whether the week search's best has fewer sessions out than the displaced week: the
// displacement then goes on from the search's week, whose last sessions it may place.
bool Run::search_leads(const WeekSearch& search, const FinishedWeek& fallback) {
  return search.best_score().unplaced < fallback.unplaced.size();
}

Run::FinishedWeek Run::displaced_from(const std::vector<Placement>& placements,
                                      const std::vector<std::size_t>& unplaced) {
  FinishedWeek week{with_placements(empty_model_, placements), placements, unplaced, 0};
  week.shortfall = owed(week.model, week.placements, week.unplaced);
  return week;
}

// An empty model with the week's sessions placed in it.
SchedulingModel Run::with_placements(SchedulingModel model,
                                     const std::vector<Placement>& placements) const {
  for (const Placement& p : placements) {
    const Occurrence& occurrence = occurrences_[p.occurrence_index];
    place_occurrence(model, model.activity(occurrence.activity_index), occurrence.duration, p.day,
                     p.period, p.room, model.group_index(occurrence.group));
  }
  return model;
}

// The first `taking` lanes go on from the displaced week; its ejection chains then work on
// the week rules it still breaks.
void Run::adopt_fallback(std::vector<std::unique_ptr<SearchLane>>& lanes,
                         const FinishedWeek& fallback, std::size_t taking) const {
  std::vector<std::size_t> unplaced;
  for (std::size_t index : fallback.unplaced) {
    if (!occurrences_[index].lock) unplaced.push_back(index);
  }
  for (std::size_t lane = 0; lane < taking; ++lane) {
    lanes[lane]->search->adopt(fallback.placements, unplaced);
  }
}

// Whether a week held apart (the displaced week, or a new start's week before) beats the one in
// the run's fields: fewer sessions left out, then less owed to the week rules.
bool Run::fallback_wins(const FinishedWeek& fallback) {
  if (fallback.unplaced.size() != unplaced_.size()) {
    return fallback.unplaced.size() < unplaced_.size();
  }
  return fallback.shortfall < owed(model_, placements_, unplaced_);
}

}  // namespace vorne::scheduler::run
