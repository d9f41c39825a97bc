#pragma once

// The week search: the time-boxed phase of a run, and the one that settles the hard week rules.
//
// Each iteration takes a unit (one session, or an option group's sessions that meet together)
// and puts it at the start of lowest cost, taking out every unit in its way there; those join the
// unplaced sessions and are placed again by later iterations, so a chain of ejections follows
// from one move to the next. The newest unplaced unit is the one most often taken next. A unit
// taken out of a start may not come straight back to it for a few iterations (a tabu mark), and
// a unit displaced often costs more to displace again.
//
// The rules of a single cell (a teacher, a class or a room used twice at once, an unavailable or
// avoided slot) are never broken. The day and week rules (see RuleDebt) may be broken on the
// way, at a price: a start's cost counts the units it displaces, the debt it adds or pays back,
// the idle periods it leaves and a random term. When nothing is left to place and debt remains,
// an iteration moves a unit of someone who owes it.
//
// The search remembers its best week: fewest unplaced sessions, then least debt, among the weeks
// whose every session stands where the feasibility test accepts it. It ends with that week.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "model/institution.hpp"
#include "scheduler/generation/generation_random.hpp"
#include "scheduler/model/occurrence.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/model/session_units.hpp"
#include "scheduler/search/displacement/displacement_search.hpp"
#include "scheduler/search/rule_debt.hpp"
#include "scheduler/search/search_facts.hpp"
#include "scheduler/search/indexed_week.hpp"

namespace vorne::scheduler {

struct SearchScore {
  std::size_t unplaced = 0;  // sessions
  std::uint64_t debt = 0;
  friend auto operator<=>(const SearchScore&, const SearchScore&) = default;
};

class WeekSearch {
 public:
  // The model must hold exactly `placements`; locked entries of `unplaced` are dropped.
  WeekSearch(const SearchFacts& facts, SchedulingModel& model,
             const std::vector<Placement>& placements, const std::vector<std::size_t>& unplaced,
             GenerationRandom& random);

  // Iterates until the best week is perfect, the limits stop it, or `iterations` more are made.
  // Answers the iterations made. Searches running side by side may share `cutoff`: each stops
  // once it has made as many iterations as the first of them needed to reach a perfect week, and
  // lowers it when it gets there sooner, so which one is perfect first never depends on timing.
  std::uint64_t run(const SearchLimits& limits, std::uint64_t iterations,
                    std::atomic<std::uint64_t>* cutoff = nullptr);

  SearchScore best_score() const { return best_score_; }
  bool perfect() const { return best_score_ == SearchScore{}; }
  std::uint64_t iterations() const { return iteration_; }

  // Puts the model back in the best week and writes its lists.
  void finish(std::vector<Placement>& placements, std::vector<std::size_t>& unplaced);
  // Starts again from another week (the best of another thread, say).
  void adopt(const std::vector<Placement>& placements, const std::vector<std::size_t>& unplaced);
  const std::vector<Placement>& best_placements() const { return best_placements_; }
  const std::vector<std::size_t>& best_unplaced() const { return best_unplaced_; }

 private:
  struct Candidate {
    std::uint64_t day = 0;
    std::uint64_t period = 0;
    std::uint64_t cost = 0;
    std::size_t conflicts_begin = 0, conflicts_end = 0;  // in conflicts_
  };

  // The iterations, their kicks and the moves for debt (ejection_search.cpp).
  void iterate();
  void relocate_for_debt();
  std::vector<std::uint32_t> owing_units();
  void kick();
  void eject_related(std::uint32_t unit);
  void eject_unit(std::uint32_t unit);
  bool movable(std::size_t occurrence) const;
  std::vector<std::uint32_t> related_units(std::uint32_t unit);
  SearchScore score() const;
  void note_score();
  bool week_valid();

  // A unit's starts, what each costs, and the move to the cheapest (ejection_search_starts.cpp).
  void insert(std::uint32_t unit);
  std::optional<std::pair<std::size_t, std::int64_t>> best_move(std::uint32_t unit);
  std::vector<model::TimeSlot>& slots_for(std::uint32_t unit);
  bool gather_conflicts(std::uint32_t unit, std::uint64_t day, std::uint64_t period);
  bool add_conflict(std::uint32_t unit);
  bool claim_room(std::size_t member, std::uint64_t day, std::uint64_t period);
  std::uint64_t first_cost(std::uint32_t unit, const Candidate& candidate);
  bool has_open_start(std::uint32_t displaced, std::uint32_t unit, const Candidate& candidate) const;
  void touch(std::uint32_t unit, const Candidate& candidate);
  bool trial(std::uint32_t unit, const Candidate& candidate, std::int64_t& debt_change);
  bool place_members(std::uint32_t unit, std::uint64_t day, std::uint64_t period, bool trial);
  void commit(std::uint32_t unit, const Candidate& candidate);
  void mark_tabu(std::uint32_t unit, const Placement& from);

  const SearchFacts& facts_;
  SchedulingModel& model_;
  GenerationRandom& random_;
  SearchWeek week_;
  DebtLedger ledger_;
  Touched touched_;
  std::uint64_t slots_per_day_;

  std::uint64_t iteration_ = 0;
  std::vector<std::uint64_t> tabu_;  // [unit * slots + slot]: tabu until this iteration
  std::vector<std::uint32_t> wear_;  // [unit]: times displaced
  std::vector<std::uint32_t> seen_;  // [unit]: conflict marks of the current candidate
  std::uint32_t seen_generation_ = 0;

  std::vector<model::TimeSlot> slots_;
  std::vector<Candidate> candidates_;
  std::vector<std::uint32_t> conflicts_;
  std::vector<Placement> lifted_, trial_placed_;

  SearchScore best_score_;
  std::vector<Placement> best_placements_;
  std::vector<std::size_t> best_unplaced_;
  std::size_t fewest_since_kick_ = 0;
  std::uint64_t last_gain_ = 0;
  // A session the feasibility test refuses where it stands although nothing is owed (a rule the
  // debt cannot see): it is moved next.
  static constexpr std::size_t kNoOccurrence = static_cast<std::size_t>(-1);
  std::size_t invalid_ = kNoOccurrence;
};

}  // namespace vorne::scheduler
