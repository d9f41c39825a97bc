#include "scheduler/generation/generation_run.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>

#include "model/timetable/generation_score.hpp"
#include "scheduler/generation/attempts/attempt_builder.hpp"
#include "scheduler/generation/debt_rounds.hpp"
#include "scheduler/generation/generation_candidates.hpp"
#include "scheduler/generation/generation_previous.hpp"
#include "scheduler/generation/generation_repair.hpp"
#include "scheduler/generation/generation_threads.hpp"
#include "scheduler/generation/lane_handover.hpp"
#include "scheduler/generation/rematch.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/locked_placement.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/rooms/room_choice.hpp"
#include "scheduler/search/debt_ruin.hpp"
#include "scheduler/search/generation_minimums.hpp"
#include "scheduler/search/displacement/displacement_search.hpp"
#include "scheduler/search/search_facts.hpp"
#include "scheduler/search/week_chains.hpp"
#include "scheduler/search/week_search.hpp"

namespace vorne::scheduler {
namespace {

using TimePoint = std::chrono::steady_clock::time_point;

struct Timetable {
  std::vector<Placement> placements;
  std::vector<std::size_t> unplaced;
  std::uint32_t penalty = 0;
  bool stopped = false;  // an attempt given up at a cancel: never kept
  std::uint64_t debt = 0;  // owed to the hard day and week rules (week_rule_debt)
  // An attempt's week while its penalty is still to be worked out (see Run::attempts).
  std::optional<SchedulingModel> unscored;
};

// One attempt in this many is thorough (AttemptBuilder::build): on the tight schools the best
// of the thorough ones leaves half the sessions out that the best plain one does. A thorough
// attempt costs about five plain ones on the real schools, whose repair rounds place what their
// plain attempts leave out: one in four made namibia-wths' attempts take 0.44 s, one in eight
// 0.36 s, against 0.24 s for plain ones alone.
constexpr std::uint32_t kThoroughEvery = 8;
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
// Iterations of the displacement search on each thread in one slice (about 1 s at the
// 10,000-14,000 a second it runs on the tight schools); the count alone ends a slice, the clock
// only as the run's budget.
// Every slice starts all threads again from the copy that placed most, and the week search
// gets a turn between two slices: 10,000 took cem-tight-medium seeds 1, 2, 3, 5 and 9 from
// 3.2-45 s to 1.4-18 s; 20,000 and 60,000 were slower on lycee-tight-medium.
constexpr std::uint64_t kDisplacementSlice = 10'000;
// After this many slices in a row that placed nothing more, every copy starts its slice from a
// ruined week (ruin_around_unplaced, this many open days per lesson out); a slice that ends
// with more sessions out than the week it started from is dropped, one ending with as many is
// kept (the week moves across the plateau). After one flat slice instead of two, the medium
// tight lycée lost a seed and took longer on four others: the plain slices often place its
// last sessions.
constexpr std::size_t kFlatSlicesBeforeRuin = 2;
constexpr std::size_t kRuinDays = 1;
// More threads than this give the search little: its lanes mostly repeat each other.
constexpr std::uint64_t kMaxSearchThreads = 64;
// The week-rule moves on a complete week, bounded by counts: the chain walk's steps, then the
// minimum moves' shakes.
struct RepairBound {
  std::uint64_t walk_steps = 0;
  std::size_t kicks = 0;
};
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

// One thread's search: its own copy of the week and its own random stream.
struct SearchLane {
  SearchLane(const SchedulingModel& week, GenerationRandom stream)
      : model(week), random(stream) {}
  SchedulingModel model;
  GenerationRandom random;
  std::unique_ptr<WeekSearch> search;
};

class Run {
 public:
  Run(const model::Institution& project, const GenerationRequest& request,
      GenerationEnvironment& environment)
      : project_(project),
        request_(request),
        env_(environment),
        start_(environment.clock()),
        occurrences_(expand_occurrences(project.activities)),
        empty_model_(build_scheduling_model(project)) {
    if (project.last_generation) {
      previous_ = index_previous_placements(project.last_generation->placements);
    }
  }

  std::optional<model::GenerationResult> run() {
    std::optional<Timetable> best;
    TimePoint phase_start = env_.clock();
    if (request_.existing) {
      SeededTimetable seeded = seed_existing_placements(project_, occurrences_, *request_.existing);
      best = Timetable{std::move(seeded.placements), std::move(seeded.unplaced), 0};
    } else {
      best = attempts();
      if (!best) return std::nullopt;
    }
    placements_ = std::move(best->placements);
    unplaced_ = std::move(best->unplaced);
    consolidate();
    statistics_.attempts_seconds = seconds_since(phase_start);
    phase_start = env_.clock();
    // A cancelled run answers its best attempt as it stands: the rounds would hold the stop up.
    if (!cancelled_) repair_rounds();
    statistics_.repair_seconds = seconds_since(phase_start);
    phase_start = env_.clock();
    if (request_.budget_seconds > 0 && !cancelled_) {
      search();
    } else if (!cancelled_) {
      // Without a search, the week rules are still settled once, as the search would.
      raise_daily_minimums(project_, occurrences_, model_, placements_, env_.random,
                           [cancel = request_.cancel] { return is_cancelled(cancel); });
    }
    statistics_.search_seconds = seconds_since(phase_start);
    phase_start = env_.clock();
    model::GenerationResult result = report();
    statistics_.report_seconds = seconds_since(phase_start);
    if (request_.statistics) *request_.statistics = statistics_;
    return result;
  }

 private:
  std::uint32_t attempt_count() const {
    const bool all_locked = !occurrences_.empty() &&
                            std::all_of(occurrences_.begin(), occurrences_.end(),
                                        [](const Occurrence& o) { return o.lock.has_value(); });
    return all_locked ? 1 : std::max<std::uint32_t>(request_.attempts, 1);
  }

  double seconds_since(TimePoint since) const {
    return std::chrono::duration<double>(env_.clock() - since).count();
  }

  void report_progress(std::uint32_t current, std::uint32_t total) const {
    if (request_.progress) request_.progress(current, total);
  }

  // Each attempt draws from its own stream of the run's seed and runs on any free thread; the
  // attempts are judged in their order, so the thread count never changes which one is kept.
  std::optional<Timetable> attempts() {
    const std::uint32_t count = attempt_count();
    const std::uint64_t seed = env_.random.word();
    const AttemptBuilder builder(facts(), empty_model_,
                                 previous_rooms_of_locks(occurrences_, project_, previous_,
                                                         empty_model_));
    const std::uint32_t threads = generation_thread_count(request_.threads, count);
    statistics_.threads = std::max(statistics_.threads, threads);
    std::optional<Timetable> best;
    const std::function<bool()> cancelled = [cancel = request_.cancel] {
      return is_cancelled(cancel);
    };
    const SearchFacts& run_facts = facts();
    const std::function<Timetable(std::uint32_t)> make = [&](std::uint32_t attempt) {
      GenerationRandom random = GenerationRandom::stream(seed, attempt);
      // Every attempt but the first gives up at a cancel: the run answers what it had before.
      const bool thorough = attempt % kThoroughEvery == 0;
      BuiltWeek week = attempt == 0 ? builder.build(random, {}, thorough)
                                    : builder.build(random, cancelled, thorough);
      if (week.stopped) return Timetable{{}, {}, 0, true};
      const std::uint64_t debt =
          week_rule_debt(run_facts, week.model, week.placements, week.unplaced);
      Timetable made{std::move(week.placements), std::move(week.unplaced), 0, false, debt};
      // The penalty only parts attempts with as many sessions out and as much owed: on the
      // tight schools, where nearly every attempt leaves sessions out, scoring each one cost a
      // tenth of a one-thread run. A complete week is scored here, on the attempt's thread,
      // where most schools' attempts compete on their penalty; the others when they meet a tie.
      if (made.unplaced.empty()) {
        made.penalty = model::soft_violation_total(penalty_of(week.model, made.placements));
      } else {
        made.unscored = std::move(week.model);
      }
      return made;
    };
    const std::function<bool(std::uint32_t)> go_on = [&](std::uint32_t) {
      if (!is_cancelled(request_.cancel)) return true;
      cancelled_ = true;
      return false;
    };
    const std::function<bool(std::uint32_t, Timetable&&)> take = [&](std::uint32_t attempt,
                                                                     Timetable&& made) {
      if (made.stopped) {
        cancelled_ = true;
        return false;
      }
      ++statistics_.attempts;
      // Fewest sessions out, then least owed to the hard week rules (which the search would
      // otherwise have to settle), then the lowest penalty.
      const bool better = !best || outranks(made, *best);
      if (better) best = std::move(made);
      if (better && best->unplaced.empty() && best->debt == 0 && best->penalty == 0) {
        report_progress(count, count);
        return false;
      }
      report_progress(attempt + 1, count);
      return true;
    };
    run_in_order(count, threads, make, go_on, take);
    return best;
  }

  // Whether `made` goes before `best` in the order of Run::attempts; a penalty is worked out only
  // for a tie on the rest.
  bool outranks(Timetable& made, Timetable& best) const {
    const auto ahead = std::tuple(made.unplaced.size(), made.debt);
    const auto leader = std::tuple(best.unplaced.size(), best.debt);
    if (ahead != leader) return ahead < leader;
    return score(made) < score(best);
  }

  std::uint32_t score(Timetable& week) const {
    if (week.unscored) {
      week.penalty = model::soft_violation_total(penalty_of(*week.unscored, week.placements));
      week.unscored.reset();
    }
    return week.penalty;
  }

  const SearchFacts& facts() {
    if (!facts_) facts_.emplace(project_, occurrences_, empty_model_);
    return *facts_;
  }

  model::PenaltyCounters penalty_of(const SchedulingModel& model,
                                    const std::vector<Placement>& placements) const {
    if (!env_.scoring.penalty_totals) return {};
    return env_.scoring.penalty_totals(
        project_, occurrences_, placements,
        to_placed_activities(placements, occurrences_, project_, model));
  }

  void consolidate() {
    model_ = empty_model_;
    for (const Placement& p : placements_) {
      const Occurrence& occurrence = occurrences_[p.occurrence_index];
      place_occurrence(model_, model_.activity(occurrence.activity_index), occurrence.duration,
                       p.day, p.period, p.room, model_.group_index(occurrence.group));
    }
  }

  void repair_round() {
    rematch_teacher(occurrences_, model_, placements_, unplaced_);
    rematch_room(occurrences_, model_, placements_, unplaced_);
    eject_and_repair(occurrences_, model_, placements_, unplaced_, env_.random);
  }

  // Answers whether sessions are still unplaced after the rounds.
  bool repair_rounds() {
    for (std::size_t round = 0; round < kMaxRepairRounds; ++round) {
      if (unplaced_.empty()) return false;
      const std::size_t before = unplaced_.size();
      repair_round();
      if (unplaced_.size() == before) break;
    }
    return !unplaced_.empty();
  }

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
  void search() {
    const TimePoint deadline = start_ + std::chrono::seconds(request_.budget_seconds);
    const auto cancelled = [cancel = request_.cancel] { return is_cancelled(cancel); };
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
  }

  void report_search_progress() {
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(env_.clock() - start_);
    const std::uint64_t seconds = std::min<std::uint64_t>(elapsed.count(), request_.budget_seconds);
    report_progress(static_cast<std::uint32_t>(std::max<std::uint64_t>(seconds, 1)),
                    static_cast<std::uint32_t>(request_.budget_seconds));
  }

  std::uint64_t owed(SchedulingModel& model, const std::vector<Placement>& placements,
                     const std::vector<std::size_t>& unplaced) {
    return week_rule_debt(facts(), model, placements, unplaced);
  }

  // One thread's copy of the week for the displacement search.
  struct DisplacedCopy {
    SchedulingModel model;
    std::vector<Placement> placements;
    std::vector<std::size_t> unplaced;
    GenerationRandom random;
    std::uint64_t made = 0;  // iterations
  };

  struct FinishedWeek {
    SchedulingModel model;
    std::vector<Placement> placements;
    std::vector<std::size_t> unplaced;
    std::uint64_t shortfall = 0;  // what it owes to the hard day and week rules (week_rule_debt)
    bool repaired = false;        // complete, and the week-rule moves have had their turn on it
    // Its displacement slices in a row that placed nothing more (see kFlatSlicesBeforeRuin):
    // each week counts its own, a week rebuilt around its debt starting again from none.
    std::size_t flat_slices = 0;
  };

  // The start week completed by the displacement search, then its daily minimums, days in a row
  // and class holes settled by moving whole sessions. It places everything on weeks where the
  // week search keeps a few sessions out to honour a daily minimum it cannot otherwise meet; what
  // it leaves broken the report lists. Works on copies: the run's week is left as it was.
  FinishedWeek finish_by_displacement(TimePoint deadline, const std::function<bool()>& cancelled) {
    FinishedWeek week{model_, placements_, unplaced_, 0};
    settle_week_rules(week, deadline, cancelled);
    return week;
  }

  // The displacement search on the run's week for one slice: on as many copies of the week as
  // the run has threads, each with its own random stream, for kDisplacementSlice iterations each
  // (the ejection repair between two passes), or until one copy places every session. The copy
  // with fewest sessions out is kept; of complete ones, the one that needed fewest iterations,
  // then the first, so the week kept does not hang on timing unless the slice's time runs out.
  // On the tight schools the last one to three sessions out take most of a run, and how long a
  // walk needs to place them varies widely from one random stream to another; after
  // kFlatSlicesBeforeRuin flat slices the copies start from ruined weeks.
  void place_by_displacement(TimePoint deadline, const std::function<bool()>& cancelled) {
    place_by_displacement(project_, deadline, cancelled);
  }

  // The same under another project's rules (the run's project with a rule added).
  void place_by_displacement(const model::Institution& project, TimePoint deadline,
                             const std::function<bool()>& cancelled) {
    if (unplaced_.empty()) return;
    ++statistics_.displacement_slices;
    const SearchLimits limits{deadline, env_.clock, cancelled};
    const std::uint32_t threads = generation_thread_count(request_.threads, kMaxSearchThreads);
    const std::uint64_t seed = env_.random.word();
    std::atomic<std::uint64_t> cutoff{std::numeric_limits<std::uint64_t>::max()};
    std::vector<DisplacedCopy> copies;
    copies.reserve(threads);
    // The last copy takes the run's week itself, which gets the best copy back: one thread
    // copies nothing. A ruined slice keeps the run's week aside instead: it may end worse.
    const bool ruin = flat_slices_ >= kFlatSlicesBeforeRuin;
    const std::size_t before = unplaced_.size();
    for (std::uint32_t copy = 0; copy + (ruin ? 0 : 1) < threads; ++copy) {
      copies.push_back({model_, placements_, unplaced_, GenerationRandom::stream(seed, copy)});
      if (ruin) {
        DisplacedCopy& made = copies.back();
        ruin_around_unplaced(project, occurrences_, made.model, made.placements, made.unplaced,
                             made.random, kRuinDays);
      }
    }
    if (!ruin) {
      copies.push_back({std::move(model_), std::move(placements_), std::move(unplaced_),
                        GenerationRandom::stream(seed, threads - 1)});
    }
    const auto work = [&](std::size_t index) {
      DisplacedCopy& copy = copies[index];
      while (!copy.unplaced.empty() && copy.made < kDisplacementSlice &&
             copy.made < cutoff.load() && env_.clock() < deadline && !cancelled()) {
        copy.made += displacement_search(project, occurrences_, copy.model, copy.placements,
                                         copy.unplaced, copy.random, limits,
                                         {kDisplacementSlice - copy.made, &cutoff, copy.made});
        if (copy.unplaced.empty() || cancelled()) break;
        // Stopped at another copy's cutoff: that copy placed everything in fewer iterations.
        // Where this one stopped hangs on timing, so the repair below must not complete it.
        if (copy.made < kDisplacementSlice && copy.made >= cutoff.load()) break;
        rematch_teacher(occurrences_, copy.model, copy.placements, copy.unplaced);
        rematch_room(occurrences_, copy.model, copy.placements, copy.unplaced);
        eject_and_repair(occurrences_, copy.model, copy.placements, copy.unplaced, copy.random);
      }
    };
    if (threads <= 1) {
      work(0);
    } else {
      std::vector<std::jthread> workers;
      for (std::size_t copy = 0; copy < copies.size(); ++copy) workers.emplace_back(work, copy);
    }
    std::size_t best = 0;
    for (std::size_t index = 0; index < copies.size(); ++index) {
      statistics_.search_iterations += copies[index].made;
      const auto rank = [](const DisplacedCopy& copy) {
        return std::pair(copy.unplaced.size(), copy.unplaced.empty() ? copy.made : 0);
      };
      if (rank(copies[index]) < rank(copies[best])) best = index;
    }
    const std::size_t after = copies[best].unplaced.size();
    flat_slices_ = after < before ? 0 : flat_slices_ + 1;
    if (ruin && after > before) return;
    model_ = std::move(copies[best].model);
    placements_ = std::move(copies[best].placements);
    unplaced_ = std::move(copies[best].unplaced);
  }

  // Another slice of displacement over the displaced week while it has sessions out, then
  // another pass of the week-rule moves from fresh random draws; the moves keep the best week
  // they meet, so the shortfall never grows.
  void settle_week_rules(FinishedWeek& week, TimePoint deadline,
                         const std::function<bool()>& cancelled) {
    if (!week.unplaced.empty()) {
      displace(week, deadline, cancelled);
      week.repaired = false;
    }
    const bool complete = week.unplaced.empty();
    if (!complete) {
      repair_week_rules(week.model, week.placements, false, deadline, cancelled,
                        kIncompleteRepair);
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

  // The displacement search for one slice on a week held apart from the run's.
  void displace(FinishedWeek& week, TimePoint deadline, const std::function<bool()>& cancelled) {
    displace(project_, week, deadline, cancelled);
  }

  // The same under another project's rules, the week's model built from that project.
  void displace(const model::Institution& project, FinishedWeek& week, TimePoint deadline,
                const std::function<bool()>& cancelled) {
    std::swap(week.model, model_);
    std::swap(week.placements, placements_);
    std::swap(week.unplaced, unplaced_);
    std::swap(week.flat_slices, flat_slices_);
    place_by_displacement(project, deadline, cancelled);
    std::swap(week.model, model_);
    std::swap(week.placements, placements_);
    std::swap(week.unplaced, unplaced_);
    std::swap(week.flat_slices, flat_slices_);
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
  void rebuild_around_debt(FinishedWeek& week, TimePoint deadline,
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
        brought = exchange_block_into_debt_day(facts(), trial.model, trial.placements,
                                               trial.unplaced, ruined, env_.random);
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
  void place_the_last_few(FinishedWeek& week, TimePoint deadline,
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

  // The displacement search for one slice under another project's rules; the week comes back
  // in a model of the run's own.
  void displace_under(const model::Institution& project, FinishedWeek& week, TimePoint deadline,
                      const std::function<bool()>& cancelled) {
    week.model = with_placements(build_scheduling_model(project), week.placements);
    displace(project, week, deadline, cancelled);
    week = displaced_from(week.placements, week.unplaced);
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
  void repair_week_rules(SchedulingModel& model, std::vector<Placement>& placements,
                         bool complete, TimePoint deadline,
                         const std::function<bool()>& cancelled, RepairBound bound) {
    ++statistics_.week_rule_turns;
    const std::function<bool()> out_of_time = [&] {
      return cancelled() || env_.clock() >= deadline;
    };
    const std::uint32_t threads = generation_thread_count(request_.threads, kMaxSearchThreads);
    if (threads <= 1) {
      settle_week(model, placements, complete, env_.random, out_of_time, out_of_time, bound,
                  nullptr);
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

  // The cutoffs that copies of the week-rule moves share (see settle_by_chains and
  // raise_daily_minimums).
  struct SettleCutoffs {
    std::atomic<std::uint64_t> steps;
    std::atomic<std::uint64_t> kicks;
  };

  struct SettleEnd {
    ChainWalkEnd walk{std::numeric_limits<std::uint64_t>::max(), 0};  // owing most: not run
    MinimumEnd minimums;
  };

  // On a complete week, the walk of swap chains first (settle_by_chains, for the bound's steps at
  // most, until `walk_stop` or the step cutoff); then the moves that keep every session accepted
  // by the feasibility test, for the bound's kicks at most, until `stop` or the kick cutoff,
  // settle what it leaves.
  SettleEnd settle_week(SchedulingModel& model, std::vector<Placement>& placements,
                        bool complete, GenerationRandom& random,
                        const std::function<bool()>& walk_stop, const std::function<bool()>& stop,
                        RepairBound bound, SettleCutoffs* cutoffs) {
    SettleEnd end;
    if (complete) {
      end.walk = settle_by_chains(facts(), model, placements, random, walk_stop,
                                  cutoffs != nullptr ? &cutoffs->steps : nullptr,
                                  bound.walk_steps);
    }
    if (end.walk.owed > 0) {
      end.minimums = raise_daily_minimums(project_, occurrences_, model, placements, random, stop,
                                          bound.kicks,
                                          cutoffs != nullptr ? &cutoffs->kicks : nullptr);
    }
    return end;
  }

  // Whether the week search's best has fewer sessions out than the displaced week: the
  // displacement then goes on from the search's week, whose last sessions it may place.
  static bool search_leads(const WeekSearch& search, const FinishedWeek& fallback) {
    return search.best_score().unplaced < fallback.unplaced.size();
  }

  FinishedWeek displaced_from(const std::vector<Placement>& placements,
                              const std::vector<std::size_t>& unplaced) {
    FinishedWeek week{with_placements(empty_model_, placements), placements, unplaced, 0};
    week.shortfall = owed(week.model, week.placements, week.unplaced);
    return week;
  }

  // An empty model with the week's sessions placed in it.
  SchedulingModel with_placements(SchedulingModel model,
                                  const std::vector<Placement>& placements) const {
    for (const Placement& p : placements) {
      const Occurrence& occurrence = occurrences_[p.occurrence_index];
      place_occurrence(model, model.activity(occurrence.activity_index), occurrence.duration,
                       p.day, p.period, p.room, model.group_index(occurrence.group));
    }
    return model;
  }

  // The first `taking` lanes go on from the displaced week; its ejection chains then work on
  // the week rules it still breaks.
  void adopt_fallback(std::vector<std::unique_ptr<SearchLane>>& lanes, const FinishedWeek& fallback,
                      std::size_t taking) const {
    std::vector<std::size_t> unplaced;
    for (std::size_t index : fallback.unplaced) {
      if (!occurrences_[index].lock) unplaced.push_back(index);
    }
    for (std::size_t lane = 0; lane < taking; ++lane) {
      lanes[lane]->search->adopt(fallback.placements, unplaced);
    }
  }

  // Whether the displaced week beats the week search's (held in the run's fields): fewer
  // sessions left out, then less owed to the week rules.
  bool fallback_wins(const FinishedWeek& fallback) {
    if (fallback.unplaced.size() != unplaced_.size()) {
      return fallback.unplaced.size() < unplaced_.size();
    }
    return fallback.shortfall < owed(model_, placements_, unplaced_);
  }

  // Runs one epoch on every lane and answers the leading one.
  std::size_t run_epoch(std::vector<std::unique_ptr<SearchLane>>& lanes, const SearchLimits& limits) {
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
      const bool ahead = search.perfect() ? !leading.perfect() || made[lane] < made[leader]
                                          : !leading.perfect() &&
                                                search.best_score() < leading.best_score();
      if (ahead) leader = lane;
    }
    return leader;
  }

  // The search drops locked entries from the unplaced list; they are listed again here.
  void list_lost_locks() {
    std::vector<bool> held(occurrences_.size(), false);
    for (const Placement& p : placements_) held[p.occurrence_index] = true;
    for (std::size_t index : unplaced_) held[index] = true;
    for (std::size_t index = 0; index < occurrences_.size(); ++index) {
      if (occurrences_[index].lock && !held[index]) unplaced_.push_back(index);
    }
  }

  model::GenerationResult report() {
    model::GenerationResult result;
    const GenerationScoring& scoring = env_.scoring;
    if (scoring.repair_rooms) {
      result.diagnostics = scoring.repair_rooms(project_, occurrences_, model_, placements_);
    }
    result.placements = to_placed_activities(placements_, occurrences_, project_, model_);
    result.unplaced_activity_ids = collect_unplaced_ids(unplaced_, occurrences_, project_);
    result.unplaced_explanations =
        collect_unplaced_explanations(unplaced_, occurrences_, project_, model_, scoring);
    const model::PenaltyCounters counters =
        scoring.penalty_totals
            ? scoring.penalty_totals(project_, occurrences_, placements_, result.placements)
            : model::PenaltyCounters{};
    auto append = [&](std::vector<std::string> texts) {
      result.diagnostics.insert(result.diagnostics.end(), texts.begin(), texts.end());
    };
    if (scoring.lock_conflict_texts) {
      append(scoring.lock_conflict_texts(project_, occurrences_, model_, placements_));
    }
    if (scoring.hard_violation_texts)
      append(scoring.hard_violation_texts(project_, result.placements));
    model::set_report_figures(result, occurrences_.size(), counters, cancelled_);
    return result;
  }

  const model::Institution& project_;
  const GenerationRequest& request_;
  GenerationEnvironment& env_;
  TimePoint start_;
  std::vector<Occurrence> occurrences_;
  SchedulingModel empty_model_;  // the rules, nothing placed: attempts start from copies of it
  std::optional<SearchFacts> facts_;
  PreviousPlacementIndex previous_;
  SchedulingModel model_;
  std::vector<Placement> placements_;
  std::vector<std::size_t> unplaced_;
  bool cancelled_ = false;
  // Displacement slices in a row that placed nothing more on the week in the run's fields
  // (see kFlatSlicesBeforeRuin; a FinishedWeek brings its own count along).
  std::size_t flat_slices_ = 0;
  GenerationStatistics statistics_;
  // The debtors and days that could not be kept off (a class of a tight school has lessons on
  // every day, and each try cost a slice of displacement that left 5-8 sessions out): kept for
  // the whole run, as the rounds of rebuild_around_debt (counted in statistics_) go on from one
  // turn to the next.
  std::vector<std::tuple<DebtLedger::Debtor::Kind, Index, std::uint64_t>> not_kept_off_;
};

}  // namespace

std::optional<model::GenerationResult> run_heuristic_generation(
    const model::Institution& project, const GenerationRequest& request,
    GenerationEnvironment& environment) {
  return Run(project, request, environment).run();
}

}  // namespace vorne::scheduler
