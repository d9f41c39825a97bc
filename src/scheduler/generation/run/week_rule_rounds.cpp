// The week-rule moves on a run's week, and the rounds that rebuild it around what it owes.

#include <algorithm>
#include <limits>
#include <thread>
#include <tuple>

#include "scheduler/generation/debt_rounds.hpp"
#include "scheduler/generation/generation_threads.hpp"
#include "scheduler/generation/run/run.hpp"
#include "scheduler/search/debt_ruin.hpp"
#include "scheduler/search/generation_minimums.hpp"
#include "scheduler/search/week_chains.hpp"

namespace vorne::scheduler::run {
namespace {

// On a complete week, the moves before the week is rebuilt around its debt (rebuild_around_debt)
// for the rest of the turn, and the moves on each week rebuilt. The walk settles greece-
// gymnasio's weeks in a few hundred to a few thousand steps (about 10,000 a second); cem-tight-
// medium seed 3's week it never settled, its 5 s turns coming back to the same week for 50 s.
// On the rebuilt weeks of cem-tight-large seed 1, 176 rounds with 250 ms of moves and 50 with
// 1 s alike settled nothing without steering, and one steered round settled it.
constexpr RepairBound kCompleteRepair{10'000, kDefaultMinimumKicks};
constexpr RepairBound kRebuildRepair{2'500, 0};
// While sessions are still out: no walk (it needs a complete week), a few hundred shakes, the
// week search needing the time more.
constexpr RepairBound kIncompleteRepair{0, kDefaultMinimumKicks};
// A rebuilt week left with this many sessions out or fewer gets up to this many more slices of
// displacement: on cem-tight-large seed 6 every round left one or two out after one slice, and
// with three more the run settled at 42-43 s instead of ending at 60 s with 2 hard rules broken.
constexpr std::size_t kRebuildNearlyPlaced = 2;
constexpr std::size_t kRebuildExtraSlices = 3;
// From this many threads on, the extra slices stop at the first that places nothing more: its
// copies have then tried as many random streams as several slices of one or two threads, and
// the next slice seldom places more. On cem-tight-medium seed 3 (eight threads) two rounds each
// left one session out through all three extra slices, 7 s of a 12 s run; stopping at the first
// flat one took it to about 8.5 s. With fewer copies the extras pay: with one thread stopping
// left that week 2 sessions out at 240 s where it is clean in 6 s, and with four threads
// lycee-tight-large seed 7 went from 2 rebuild rounds to 8 (9.9 to 18.9 s).
constexpr std::uint32_t kThreadsToStopExtraSlicesWhenFlat = 8;
// Rounds of rebuild_around_debt in one turn of the run. A round took 0.2-0.45 s on the medium
// tight schools (one or two threads), so this is about the 5 s the turn once had on the clock.
constexpr std::size_t kRebuildRoundsPerTurn = 12;

// A session held where it stands, as a lock holds it, while the displacement places the others
// around it; the session is free again afterwards.
class PinnedSession {
 public:
  PinnedSession(std::vector<Occurrence>& occurrences, std::size_t session,
                const std::vector<Placement>& placements)
      : occurrence_(occurrences[session]) {
    for (const Placement& p : placements) {
      if (p.occurrence_index == session) occurrence_.lock = model::TimeSlot{p.day, p.period};
    }
  }
  ~PinnedSession() { occurrence_.lock.reset(); }
  PinnedSession(const PinnedSession&) = delete;
  PinnedSession& operator=(const PinnedSession&) = delete;

 private:
  Occurrence& occurrence_;
};

}  // namespace

// Another slice of displacement over the displaced week while it has sessions out, then
// another pass of the week-rule moves from fresh random draws; the moves keep the best week
// they meet, so the shortfall never grows.
void Run::settle_week_rules(FinishedWeek& week, TimePoint deadline,
                            const std::function<bool()>& cancelled) {
  if (!week.unplaced.empty()) {
    displace(week, deadline, cancelled);
    week.repaired = false;
  }
  const bool complete = week.unplaced.empty();
  if (!complete) {
    repair_week_rules(week.model, week.placements, false, deadline, cancelled, kIncompleteRepair);
  } else if (!week.repaired) {
    repair_week_rules(week.model, week.placements, true, deadline, cancelled, kCompleteRepair);
    week.repaired = true;
  }
  week.shortfall = owed(week.model, week.placements, week.unplaced);
  const bool displacement_flat = week.flat_slices >= kFlatSlicesBeforeRuin;
  const std::size_t units_out = units_among(facts().units, week.unplaced);
  if (rebuilds_around_debt({units_out, week.shortfall}, displacement_flat)) {
    rebuild_around_debt(week, deadline, cancelled);
  }
}

// On a week that the week-rule moves left owing, complete or one session short of it
// (debt_rounds.hpp): ruin and recreate, for kRebuildRoundsPerTurn rounds (the rounds go on from
// there at the next turn). Each round takes out the sessions around one debtor's debt
// (ruin_around_debt) and places them again by the displacement search: with the debtor kept off
// the day where its debt lies, or pushed off some periods of the other day taken out, or with a
// block of another length of one of its lessons held on that day, in turn (freely when a round
// finds none of these). The week-rule moves then get a short bounded run on the result; a week
// with fewer sessions out, or as few and owing no more than the one kept, takes its place, so
// the next round starts from another week. Every bound is a count, so the rounds hang on the
// seed and the thread count, not on the clock.
void Run::rebuild_around_debt(FinishedWeek& week, TimePoint deadline,
                              const std::function<bool()>& cancelled) {
  for (std::size_t turn_round = 0; turn_round < kRebuildRoundsPerTurn && week.shortfall > 0 &&
                                   env_.clock() < deadline && !cancelled();
       ++turn_round) {
    const std::uint64_t round = statistics_.rebuild_rounds++;
    FinishedWeek trial{week.model, week.placements, week.unplaced, 0};
    RuinedDebt ruined;
    if (ruin_around_debt(facts(), trial.model, trial.placements, trial.unplaced, env_.random,
                         &ruined) == 0) {
      return;
    }
    // The rounds steer the sessions (debt_ruin.hpp) in turn: kept off first (it settled
    // cem-tight-large seed 1 at its first try), pushed off, then a block of another length
    // brought to the day, which also takes the turns of a debtor that could not be kept off.
    // A debtor whose week does not fit on its other days is known not to be kept off before
    // any try: a class short on Saturday that fills more periods than Monday to Friday hold
    // left sessions out for a whole slice at every first try.
    const std::tuple debtor_days{ruined.debtor.kind, ruined.debtor.index, ruined.days};
    const auto may_keep_off = [&] {
      return std::find(not_kept_off_.begin(), not_kept_off_.end(), debtor_days) ==
             not_kept_off_.end();
    };
    if (round % 3 == 0 && may_keep_off() && !fits_without_debt_day(trial.model, ruined)) {
      not_kept_off_.push_back(debtor_days);
    }
    std::optional<model::Institution> steered;
    std::optional<std::size_t> brought;
    if (round % 3 == 0 && may_keep_off()) {
      steered = kept_off_debt_day(project_, trial.model, ruined);
      if (steered) {
        displace_under(*steered, trial, deadline, cancelled);
        if (!trial.unplaced.empty()) not_kept_off_.push_back(debtor_days);
      }
    } else if (round % 3 == 1) {
      steered = pushed_off_other_day(project_, trial.model, ruined);
      if (steered) displace_under(*steered, trial, deadline, cancelled);
    } else {
      brought = exchange_block_into_debt_day(facts(), trial.model, trial.placements, trial.unplaced,
                                             ruined, env_.random);
    }
    {
      // The block brought to the day stays there while the others are placed around it.
      std::optional<PinnedSession> pinned;
      if (brought) pinned.emplace(occurrences_, *brought, trial.placements);
      if (!steered) displace(trial, deadline, cancelled);
      place_the_last_few(trial, deadline, cancelled);
    }
    if (trial.unplaced.size() > week.unplaced.size()) continue;
    const bool complete = trial.unplaced.empty();
    repair_week_rules(trial.model, trial.placements, complete, deadline, cancelled,
                      complete ? kRebuildRepair : kIncompleteRepair);
    trial.shortfall = owed(trial.model, trial.placements, trial.unplaced);
    trial.repaired = complete;
    if (rebuilt_week_replaces({trial.unplaced.size(), trial.shortfall},
                              {week.unplaced.size(), week.shortfall})) {
      week = std::move(trial);
    }
  }
}

// A rebuilt week left with kRebuildNearlyPlaced sessions out or fewer gets a few more slices
// (see kThreadsToStopExtraSlicesWhenFlat for where they stop early).
void Run::place_the_last_few(FinishedWeek& week, TimePoint deadline,
                             const std::function<bool()>& cancelled) {
  const bool stop_when_flat = generation_thread_count(request_.threads, kMaxSearchThreads) >=
                              kThreadsToStopExtraSlicesWhenFlat;
  for (std::size_t extra = 0; extra < kRebuildExtraSlices && !week.unplaced.empty() &&
                              week.unplaced.size() <= kRebuildNearlyPlaced;
       ++extra) {
    const std::size_t before = week.unplaced.size();
    displace(week, deadline, cancelled);
    if (stop_when_flat && week.unplaced.size() >= before) return;
  }
}

// The week-rule moves on as many copies of the week as the run has threads, each with its own
// random stream: on a complete week the walk of swap chains, then the shakes of the minimum
// moves, for the counts `bound` sets (the shakes alone while sessions are still out). Bounded
// by counts, not by the clock, so the week kept depends on the seed and the thread count alone
// unless the budget runs out.
// The copy owing least is kept; of those that settle everything, the one whose walk settled
// in fewest steps, else the one whose minimum moves settled in fewest kicks, then the first.
// Shared cutoffs stop the others once a copy has settled: a walk settling stops the minimum
// moves of every copy, whose weeks then lose whatever they reach.
void Run::repair_week_rules(SchedulingModel& model, std::vector<Placement>& placements,
                            bool complete, TimePoint deadline,
                            const std::function<bool()>& cancelled, RepairBound bound) {
  ++statistics_.week_rule_turns;
  const std::function<bool()> out_of_time = [&] { return cancelled() || env_.clock() >= deadline; };
  const std::uint32_t threads = generation_thread_count(request_.threads, kMaxSearchThreads);
  if (threads <= 1) {
    settle_week(model, placements, complete, env_.random, out_of_time, out_of_time, bound, nullptr);
    return;
  }
  constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
  SettleCutoffs cutoffs;
  const std::function<bool()> minimums_stop = [&] {
    return cutoffs.steps.load(std::memory_order_relaxed) != kNever || out_of_time();
  };
  cutoffs.steps = kNever;
  cutoffs.kicks = kNever;
  const std::uint64_t seed = env_.random.word();
  std::vector<SchedulingModel> models(threads - 1, model);
  std::vector<std::vector<Placement>> weeks(threads - 1, placements);
  models.push_back(std::move(model));
  weeks.push_back(std::move(placements));
  std::vector<SettleEnd> ends(threads);
  {
    std::vector<std::jthread> workers;
    for (std::uint32_t copy = 0; copy < threads; ++copy) {
      workers.emplace_back([&, copy] {
        GenerationRandom random = GenerationRandom::stream(seed, copy);
        ends[copy] = settle_week(models[copy], weeks[copy], complete, random, out_of_time,
                                 minimums_stop, bound, &cutoffs);
      });
    }
  }
  std::size_t best = 0;
  using Rank = std::tuple<std::uint64_t, bool, std::uint64_t, std::uint64_t>;
  Rank least{kNever, true, 0, 0};
  for (std::uint32_t copy = 0; copy < threads; ++copy) {
    const SettleEnd& end = ends[copy];
    const bool by_walk = end.walk.owed == 0;
    const Rank rank{daily_minimum_shortfall(project_, occurrences_, models[copy], weeks[copy]),
                    !by_walk, by_walk ? end.walk.steps : end.minimums.kicks, end.walk.owed};
    if (rank < least) {
      least = rank;
      best = copy;
    }
  }
  model = std::move(models[best]);
  placements = std::move(weeks[best]);
}

// On a complete week, the walk of swap chains first (settle_by_chains, for the bound's steps at
// most, until `walk_stop` or the step cutoff); then the moves that keep every session accepted
// by the feasibility test, for the bound's kicks at most, until `stop` or the kick cutoff,
// settle what it leaves.
Run::SettleEnd Run::settle_week(SchedulingModel& model, std::vector<Placement>& placements,
                                bool complete, GenerationRandom& random,
                                const std::function<bool()>& walk_stop,
                                const std::function<bool()>& stop, RepairBound bound,
                                SettleCutoffs* cutoffs) {
  SettleEnd end;
  if (complete) {
    end.walk = settle_by_chains(facts(), model, placements, random, walk_stop,
                                cutoffs != nullptr ? &cutoffs->steps : nullptr, bound.walk_steps);
  }
  if (end.walk.owed > 0) {
    end.minimums =
        raise_daily_minimums(project_, occurrences_, model, placements, random, stop, bound.kicks,
                             cutoffs != nullptr ? &cutoffs->kicks : nullptr);
  }
  return end;
}

}  // namespace vorne::scheduler::run
