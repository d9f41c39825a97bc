#pragma once

// The working state of one construction attempt, shared by the files of this folder; the rest of
// the scheduler calls attempt_builder.hpp only.
//
// The units still to place wait in a queue ordered by their free starts (unit_queue.cpp); the
// unit taken next tries its starts in the order of their rank (start_order.cpp); a thorough
// attempt moves placed sessions aside for a session left without a start (attempt_chains.cpp).
// The model holds what is placed; placed_at_ and the day masks kept beside it (the days each
// activity uses, each watched teacher works, each class's own lessons) follow every change.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "scheduler/generation/attempts/attempt_builder.hpp"
#include "scheduler/generation/generation_random.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/search/search_facts.hpp"

namespace vorne::scheduler {

class Construction {
 public:
  Construction(const AttemptBuilder& builder, GenerationRandom& random,
               const std::function<bool()>& stop, bool thorough);

  BuiltWeek run();

 private:
  static constexpr std::uint32_t kNoSession = SearchFacts::kNoSession;

  // A start's rank: the tier of its day (beside a day the activity uses), then the day's steps
  // for the day budgets and daily minimums (day_steps), then the idle periods it leaves.
  static constexpr std::uint32_t kDayStep = 1u << 8;
  static constexpr std::uint32_t kNeutralSteps = 16;
  static constexpr std::uint32_t kNewDaySteps = 2;
  static constexpr std::uint32_t kShortDaySteps = 1;

  // Starts where the unit fits compared by squeeze; queued units with fewer free starts than
  // kTightStarts count as squeezed.
  static constexpr std::size_t kLookahead = 6;
  static constexpr std::uint32_t kTightStarts = 16;
  static constexpr std::uint32_t kNoStartWeight = 256;
  // Exchanges tried for a session left without a start.
  static constexpr std::size_t kEjectionTries = 8;
  static constexpr std::size_t kChainDepth = 3;

  struct Start {
    std::uint32_t rank;  // tier, then day steps, then idle periods
    std::uint64_t day, period;
  };
  static constexpr std::uint32_t kTried = std::numeric_limits<std::uint32_t>::max();

  struct Ejection {
    std::uint32_t blocker;
    std::uint64_t day, period;
  };

  // The run of the attempt and what it records as units are decided (construction.cpp).
  void place_locks();
  bool has_pending(std::uint32_t unit) const;
  void note_activity_day(const Placement& p);
  void note_worked_days();
  bool watched(Index teacher) const;
  bool day_closed(Index teacher, std::uint64_t day) const;
  void place_unit(std::uint32_t unit);
  bool place_most(std::uint32_t unit);
  void release_next(std::uint32_t member);

  // The queue of units by their free starts (unit_queue.cpp).
  DayMask free_starts(std::uint32_t unit, std::uint64_t day) const;
  void enqueue(std::uint32_t unit);
  void into_bucket(std::uint32_t unit);
  void out_of_bucket(std::uint32_t unit);
  std::optional<std::uint32_t> pop();
  void recount(std::uint32_t placed_unit, std::uint64_t day);
  void recount_week(const std::vector<std::uint32_t>& units);
  bool day_closed_for(std::uint32_t unit, std::uint64_t day) const;
  std::uint32_t squeeze(std::uint32_t unit, std::uint64_t day);
  static std::uint32_t weight(std::uint32_t free);

  // A unit's starts, in the order they are tried (start_order.cpp).
  std::uint32_t day_steps(std::uint32_t unit, std::uint64_t day) const;
  void gather_starts(std::uint32_t unit);
  std::optional<Start> next_start();
  bool try_start(std::uint32_t unit, std::uint64_t day, std::uint64_t period, bool all);
  void undo_trial();
  void note_named_days(const ActivityRef& a, std::uint64_t day, std::uint32_t duration);
  static std::uint32_t inside_span(DayMask named, std::uint64_t start, std::uint32_t duration);
  void note_named(const Placement& p);

  // Placed sessions moved aside for a session left without a start (attempt_chains.cpp).
  bool place_by_ejection(std::uint32_t unit);
  bool movable(std::uint32_t unit) const;
  std::vector<Ejection> ejections(std::uint32_t unit);
  void gather_present(std::uint32_t unit, const ActivityRef& activity);
  bool relocate(std::uint32_t unit, std::size_t depth);
  bool land(std::uint32_t unit);
  void lift(const Placement& p);
  void put_back(const Placement& p);
  void set_placed(const Placement& p);
  void unset_placed(std::uint32_t member);
  bool chain_stands();
  void commit_chain();
  void recount_activity_days(std::uint32_t activity_index);
  void renew_named(const ActivityRef& activity, std::uint64_t day);
  void renew_worked(const ActivityRef& activity);
  void recount_people(const ActivityRef& activity);

  bool thorough_;
  const std::function<bool()>& stop_;
  const SearchFacts& facts_;
  const AttemptBuilder& builder_;
  GenerationRandom& random_;
  BuiltWeek week_;
  std::uint64_t days_;
  std::vector<bool> decided_;
  std::vector<std::optional<Placement>> placed_at_ =
      std::vector<std::optional<Placement>>(facts_.occurrences.size());
  std::vector<std::uint32_t> waiting_, free_, total_;
  std::vector<bool> queued_;
  std::vector<std::uint32_t> where_, seen_;
  std::uint32_t seen_generation_ = 0;
  std::vector<std::vector<std::uint32_t>> buckets_;
  std::size_t lowest_ = 0;
  std::vector<Start> starts_;
  std::vector<std::pair<DayMask, std::uint32_t>> busy_;
  std::vector<Placement> trial_;
  // [teacher]: the days worked, kept for the teachers with a day budget or a daily minimum.
  std::vector<std::uint64_t> worked_ = std::vector<std::uint64_t>(builder_.day_budget_.size(), 0);
  std::vector<Index> closing_;  // teachers whose day budget the last unit spent
  std::vector<Index> opened_;   // teachers a trial start opens a day for
  // The chain being tried: its head session, its units, and the starts its moved sessions left.
  std::uint32_t chain_head_ = kNoSession;
  std::vector<std::uint32_t> in_chain_;
  std::vector<Placement> lifted_, chain_week_;
  // The placed units beside a day's starts, for ejections.
  std::vector<std::uint32_t> present_;
  std::vector<DayMask> present_cells_;  // [present index * days + day]
  std::vector<std::size_t> day_present_;
  std::vector<std::uint32_t> present_seen_ = std::vector<std::uint32_t>(facts_.units.size(), 0);
  std::uint32_t present_stamp_ = 0;
  // [set-day]: the periods of the lessons that name the set, as the report counts its holes.
  std::vector<DayMask> named_ = std::vector<DayMask>(
      builder_.empty_model_.rules().student_sets.size() * builder_.empty_model_.days(), 0);
  // Per class with limited holes: its own day and whether the unit names it, with the duration.
  std::vector<std::pair<std::pair<DayMask, bool>, std::uint32_t>> named_busy_;
  // [activity index]: the days its placed blocks take (grids of at most 64 days).
  std::vector<std::uint64_t> activity_days_ =
      std::vector<std::uint64_t>(facts_.activity_sessions.size(), 0);
};

}  // namespace vorne::scheduler
