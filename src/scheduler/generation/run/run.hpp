#pragma once

// The state of one generation run, shared by the files of this folder; the rest of the scheduler
// calls generation_run.hpp only.
//
// A run goes through its phases in order (run.cpp): the construction attempts, of which
// it keeps the best (run_attempts.cpp); the repair rounds; the search turns (search_turns.cpp),
// where the week search runs on every thread and, between two turns, a week apart from it is
// completed by slices of the displacement search (displacement_slices.cpp) and settled by the
// week-rule moves and the rounds that rebuild it around its debt (week_rule_rounds.cpp); last the
// report. The run's own week (model_, placements_, unplaced_) is the one the report writes.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "model/institution.hpp"
#include "model/timetable/generation.hpp"
#include "scheduler/generation/generation_previous.hpp"
#include "scheduler/generation/run/generation_run.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/search/generation_minimums.hpp"
#include "scheduler/search/rule_debt.hpp"
#include "scheduler/search/search_facts.hpp"
#include "scheduler/search/week_chains.hpp"
#include "scheduler/search/ejection_search.hpp"

namespace vorne::scheduler::run {

using TimePoint = std::chrono::steady_clock::time_point;

struct Timetable {
  std::vector<Placement> placements;
  std::vector<std::size_t> unplaced;
  std::uint32_t penalty = 0;
  bool stopped = false;    // an attempt given up at a cancel: never kept
  std::uint64_t debt = 0;  // owed to the hard day and week rules (week_rule_debt)
  // An attempt's week while its penalty is still to be worked out (see Run::attempts).
  std::optional<SchedulingModel> unscored;
};

// After this many slices in a row that placed nothing more, every copy starts its slice from a
// ruined week (ruin_around_unplaced, this many open days per lesson out); a slice that ends
// with more sessions out than the week it started from is dropped, one ending with as many is
// kept (the week moves across the plateau). After one flat slice instead of two, the medium
// tight lycée lost a seed and took longer on four others: the plain slices often place its
// last sessions.
inline constexpr std::size_t kFlatSlicesBeforeRuin = 2;
inline constexpr std::size_t kRuinDays = 1;
// More threads than this give the search little: its lanes mostly repeat each other.
inline constexpr std::uint64_t kMaxSearchThreads = 64;
// The week-rule moves on a complete week, bounded by counts: the chain walk's steps, then the
// minimum moves' shakes.
struct RepairBound {
  std::uint64_t walk_steps = 0;
  std::size_t kicks = 0;
};

// One thread's search: its own copy of the week and its own random stream.
struct SearchLane {
  SearchLane(const SchedulingModel& week, GenerationRandom stream) : model(week), random(stream) {}
  SchedulingModel model;
  GenerationRandom random;
  std::unique_ptr<WeekSearch> search;
};

class Run {
 public:
  Run(const model::Institution& project, const GenerationRequest& request,
      GenerationEnvironment& environment);

  std::optional<model::GenerationResult> run();

 private:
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

  // The run's phases, its progress and its report (run.cpp).
  std::uint32_t attempt_count() const;
  double seconds_since(TimePoint since) const;
  void report_progress(std::uint32_t current, std::uint32_t total) const;
  const SearchFacts& facts();
  model::PenaltyCounters penalty_of(const SchedulingModel& model,
                                    const std::vector<Placement>& placements) const;
  void consolidate();
  void repair_round();
  bool repair_rounds();
  std::uint64_t owed(SchedulingModel& model, const std::vector<Placement>& placements,
                     const std::vector<std::size_t>& unplaced);
  bool week_done();
  void list_lost_locks();
  model::GenerationResult report();

  // The quality phase (quality_phase.cpp).
  void improve_quality();
  // Seconds spent since `phase_start`, of the `total` the phase may take.
  void report_quality_progress(TimePoint phase_start, std::uint32_t total) const;

  // The construction attempts (run_attempts.cpp).
  std::optional<Timetable> attempts(bool again = false);
  bool outranks(Timetable& made, Timetable& best) const;
  void keep_runner_up(Timetable week);
  std::uint32_t score(Timetable& week) const;

  // The search turns (search_turns.cpp) and the new starts after a stall (restarts.cpp).
  bool search();
  void search_with_restarts();
  bool start_again();
  // A helper's week (HelpFromOutside), asked for at a stall and taken when sound
  // (outside_help.cpp).
  bool wait_for_helper();
  bool may_ask_helper() const;
  bool helper_due() const;
  bool first_search_handed_over() const;
  bool helper_has_week() const;
  bool search_stopped() const;
  void release_helper();
  bool take_helpers_week();
  std::size_t unplaceable_units();
  void report_search_progress();
  std::size_t run_epoch(std::vector<std::unique_ptr<SearchLane>>& lanes,
                        const SearchLimits& limits);
  FinishedWeek finish_by_displacement(TimePoint deadline, const std::function<bool()>& cancelled);
  static bool search_leads(const WeekSearch& search, const FinishedWeek& fallback);
  FinishedWeek displaced_from(const std::vector<Placement>& placements,
                              const std::vector<std::size_t>& unplaced);
  SchedulingModel with_placements(SchedulingModel model,
                                  const std::vector<Placement>& placements) const;
  void adopt_fallback(std::vector<std::unique_ptr<SearchLane>>& lanes, const FinishedWeek& fallback,
                      std::size_t taking) const;
  bool fallback_wins(const FinishedWeek& fallback);

  // The displacement search in slices (displacement_slices.cpp).
  void place_by_displacement(TimePoint deadline, const std::function<bool()>& cancelled);
  void place_by_displacement(const model::Institution& project, TimePoint deadline,
                             const std::function<bool()>& cancelled);
  void displace(FinishedWeek& week, TimePoint deadline, const std::function<bool()>& cancelled);
  void displace(const model::Institution& project, FinishedWeek& week, TimePoint deadline,
                const std::function<bool()>& cancelled);
  void displace_under(const model::Institution& project, FinishedWeek& week, TimePoint deadline,
                      const std::function<bool()>& cancelled);

  // The week-rule moves and the rounds that rebuild a week around its debt
  // (week_rule_rounds.cpp).
  void settle_week_rules(FinishedWeek& week, TimePoint deadline,
                         const std::function<bool()>& cancelled);
  void rebuild_around_debt(FinishedWeek& week, TimePoint deadline,
                           const std::function<bool()>& cancelled);
  void place_the_last_few(FinishedWeek& week, TimePoint deadline,
                          const std::function<bool()>& cancelled);
  void repair_week_rules(SchedulingModel& model, std::vector<Placement>& placements, bool complete,
                         TimePoint deadline, const std::function<bool()>& cancelled,
                         RepairBound bound);
  SettleEnd settle_week(SchedulingModel& model, std::vector<Placement>& placements, bool complete,
                        GenerationRandom& random, const std::function<bool()>& walk_stop,
                        const std::function<bool()>& stop, RepairBound bound,
                        SettleCutoffs* cutoffs);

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
  std::optional<std::size_t> unplaceable_;  // see unplaceable_units
  std::size_t helper_asks_ = 0;
  bool help_refused_ = false;  // its week was read and not taken: never looked at again
  // On a new start, the best attempts after the one kept, fewest sessions out first: the first
  // displacement slice of the start runs copies of them beside the kept one.
  std::vector<Timetable> runners_up_;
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

}  // namespace vorne::scheduler::run
