#pragma once

// The walk that lowers the report's penalty of a complete week that breaks no hard rule: teachers'
// and classes' holes, short and long days, avoided slots, blocks on neighbouring days and every
// other rule the report scores. A move is a swap chain (swap_chains.hpp) of a unit drawn at
// random to a start drawn among those open to it; the chain is charged by the running penalty
// (PenaltyLedger) and kept only when every session it moves passes the cell rules where it
// arrives and the hard day and week rules owe nothing more (DebtLedger): the week stays complete
// and keeps every hard rule at every step.
//
// Now and then the move is a teacher's day emptied instead: each lesson the teacher gives that day
// goes, by its own chain, to another day. A day off, or a day too short, is thus won in one move,
// where the walk's single chains would each have to pass the bar on their own first.
//
// Which moves stand is decided by late acceptance: a move is kept when it costs no more than the
// week it leaves, or than the week the walk stood on a fixed number of iterations before. Worse
// weeks are thus crossed for a while, and the bar comes down as the walk settles. Only integer
// comparisons and the run's random source decide, so a seed gives the same walk.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "scheduler/generation/generation_random.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/quality/penalty_ledger.hpp"
#include "scheduler/quality/penalty_rules.hpp"
#include "scheduler/search/indexed_week.hpp"
#include "scheduler/search/rule_debt.hpp"
#include "scheduler/search/search_facts.hpp"
#include "scheduler/search/swap_chains.hpp"

namespace vorne::scheduler {

class QualityWalk {
 public:
  // `model` holds exactly `placements`, a complete week owing nothing to the hard rules; the walk
  // moves it.
  QualityWalk(const SearchFacts& facts, const PenaltyRules& rules, SchedulingModel& model,
              const std::vector<Placement>& placements, GenerationRandom& random);

  // Takes `iterations` more steps, fewer when `stop` (asked every few steps) says so; answers how
  // many it took.
  std::uint64_t run(std::uint64_t iterations, const std::function<bool()>& stop);

  std::int64_t penalty() const { return penalty_->total(); }
  std::int64_t best_penalty() const { return best_penalty_; }
  // The week of the lowest penalty met, in the order of the list the walk started from.
  std::vector<Placement> best_placements();
  // Goes on from another week of the same sessions (the list in the same order).
  void adopt(const std::vector<Placement>& placements);

 private:
  void step();
  void move_one_unit(std::int64_t current, std::int64_t bar);
  // The rated people and ids the chain's sessions name, in `touched_`.
  void touch(const SwapChain& chain);
  // The chain, whose penalty is being measured, stands when the week stays complete and owes no
  // hard rule (the penalty's and the debt's ledgers follow it); else the measure is undone.
  bool stand(const SwapChain& chain);
  // Empties one day of a teacher if the week then costs no more than `bound`, or leaves the week
  // as it was.
  void clear_teacher_day(std::int64_t bound);
  // The starts, one per session of the chain, its movers stood on before it.
  std::vector<Placement> starts_of(const SwapChain& chain) const;

  const SearchFacts& facts_;
  const PenaltyRules& rules_;
  GenerationRandom& random_;
  SearchWeek week_;
  DebtLedger debt_;
  Touched touched_;
  SwapChains chains_;
  std::optional<PenaltyLedger> penalty_;
  std::uint64_t periods_;
  std::vector<std::uint32_t> movable_;              // units that may move
  std::vector<std::vector<std::uint32_t>> starts_;  // [unit]: day * periods + period open to it
  struct RatedTeacher {
    Index teacher;         // in the model
    std::uint32_t person;  // in the penalty's rules
  };
  std::vector<RatedTeacher> teachers_;  // with soft rules of their own and a unit that may move
  std::vector<SwapChain> cleared_;      // the chains of the day being emptied
  std::vector<std::int64_t> history_;   // the late acceptance's memory
  std::uint64_t iteration_ = 0;
  std::int64_t best_penalty_ = 0;
  SearchWeek::Saved best_;
};

}  // namespace vorne::scheduler
