#include "scheduler/search/week_chains.hpp"

#include <algorithm>
#include <limits>
#include <optional>

#include "scheduler/search/indexed_week.hpp"
#include "scheduler/search/swap_chains.hpp"

namespace vorne::scheduler {
namespace {

// A unit may not come back to a start it left for kTenure steps, plus up to kTenureSpread more
// drawn at random so that the walk does not fall into a cycle of fixed length.
constexpr std::uint64_t kTenure = 6;
constexpr std::uint64_t kTenureSpread = 6;
// A step judges this many of the debtor's moves drawn at random. Judging them all (about 500 on
// greece-gymnasio) made a step cost 1 ms and the walk greedy: it needed 2,000-5,000 steps, and
// some seeds never settled; 50 settled seeds 1-10 in a few hundred to a few thousand steps of
// 0.1 ms. Ten were too few to descend at all.
constexpr std::size_t kJudgedMoves = 50;
// Of those, at most this many are drawn among the moves that leave or reach a day where the
// debtor's debt lies (RuleDebt::teacher_days and the like); the others are drawn among all.
// The walk alone from greece-gymnasio's first weeks (seeds 1-3, 8 walks each) took median steps
// of 8,900 / 1,330 / 3,470 with none focused, 3,800 / 730 / 1,430 with 38 and 6,000 / 730 /
// 1,310 with 25; whole runs of cem-tight-medium seed 3 took 16-17 s on main, 19-35 s with 38
// and 17-18 s with 25.
constexpr std::size_t kFocusedMoves = 25;
// After this many steps without a lower debt, the walk goes back to the latest week owing least
// and shakes it with a few random chains. On greece-gymnasio seeds 1-30 (the steps of the first
// walk of a run): 400 and 3 took a median of 2,900 steps and left 2 walks unsettled; 800 and 6 took
// 2,700 and left 1, with a shorter tail (the ninth decile 9,000 steps against 26,600). With the
// restart point following the walk at equal debt (below): 2,600, none unsettled, 11,400.
constexpr std::uint64_t kRestartAfter = 800;
constexpr std::size_t kShakeChains = 6;
// `stop` is asked every this many steps.
constexpr std::uint64_t kStopCheckSteps = 8;

class ChainWalk {
 public:
  ChainWalk(const SearchFacts& facts, SchedulingModel& model,
            const std::vector<Placement>& placements, GenerationRandom& random)
      : facts_(facts),
        model_(model),
        random_(random),
        week_(facts.occurrences, facts.units, model, placements, {}),
        ledger_(facts.debt, week_),
        touched_(model),
        chains_(facts, week_),
        periods_(model.cell_periods()),
        tabu_(facts.units.size() * model.days() * periods_, 0),
        unit_marks_(facts.units.size(), 0) {}

  // The walk stands on weeks that may break a day rule the feasibility test checks (a second
  // hole, a fifth hour in a row): it restarts from the week owing least, and answers the week
  // owing least among those every feasibility test accepts.
  ChainWalkEnd run(std::vector<Placement>& placements, const std::function<bool()>& stop,
                   std::atomic<std::uint64_t>* cutoff, std::uint64_t steps) {
    std::uint64_t best = ledger_.total();  // owed by the valid week kept
    std::vector<Placement> kept = week_.placements();
    std::uint64_t lowest = best;  // owed by the week the walk restarts from
    SearchWeek::Saved anchor = week_.save();
    best_seen_ = static_cast<std::int64_t>(best);
    std::uint64_t last_gain = 0;
    for (step_ = 0; step_ < steps && best > 0; ++step_) {
      if (step_ % kStopCheckSteps == 0 && stop && stop()) break;
      if (cutoff != nullptr && step_ >= cutoff->load(std::memory_order_relaxed)) break;
      if (step_ - last_gain > kRestartAfter) {
        week_.load(anchor);
        ledger_.recount();
        for (std::size_t shake = 0; shake < kShakeChains; ++shake) random_chain();
        last_gain = step_;
      }
      walk_step();
      const std::uint64_t owed = ledger_.total();
      // A week owing as little as the lowest becomes the restart point too: restarting from one
      // week only, the walk kept coming back to the neighbourhood it could not leave (greece-
      // gymnasio seed 28 stayed one period short for 50,000 steps; with this, 18,000 to settle).
      if (owed <= lowest) {
        if (owed < lowest) last_gain = step_;
        lowest = owed;
        anchor = week_.save();
      }
      if (owed < best && every_session_accepted(facts_, week_)) {
        best = owed;
        kept = week_.placements();
      }
    }
    week_.restore(kept, {});
    placements = std::move(kept);
    if (best > 0) return {best, step_};
    // Settled after step_ steps: the walks side by side stop there.
    if (cutoff != nullptr) {
      std::uint64_t seen = cutoff->load();
      while (step_ < seen && !cutoff->compare_exchange_weak(seen, step_)) {
      }
    }
    return {0, step_};
  }

 private:
  // The cheapest of kJudgedMoves chains drawn at random among those of one debtor's units to
  // every start; ties drawn at random, a start the unit has just left barred unless the chain
  // reaches a week owing less than any before.
  void walk_step() {
    std::uint64_t owing_days = 0;
    const std::vector<std::uint32_t> units = owing_units(&owing_days);
    moves_.clear();
    // The moves that leave or reach a day where the debt lies go first.
    std::size_t focused = 0;
    for (std::uint32_t unit : units) {
      const Placement& from = week_.placement(facts_.units.members[unit].front());
      const bool leaves = on_day(owing_days, from.day);
      for (std::uint64_t day = 0; day < model_.days(); ++day) {
        const DayMask starts = facts_.starts[unit * model_.days() + day];
        const bool on_focus = leaves || on_day(owing_days, day);
        for (std::uint64_t period = 0; period < periods_; ++period) {
          if ((starts >> period & 1) == 0) continue;
          if (day == from.day && period == from.period) continue;
          moves_.push_back(
              {unit, static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(period)});
          if (on_focus) std::swap(moves_[focused++], moves_.back());
        }
      }
    }
    const std::size_t judged = std::min(moves_.size(), kJudgedMoves);
    // Of the moves judged, up to kFocusedMoves are drawn among the focused ones, the others among
    // all that are left.
    const std::size_t from_focus = std::min({focused, kFocusedMoves, judged});
    for (std::size_t i = 0; i < from_focus; ++i) {
      std::swap(moves_[i], moves_[i + random_.below(focused - i)]);
    }
    for (std::size_t i = from_focus; i < judged && judged < moves_.size(); ++i) {
      std::swap(moves_[i], moves_[i + random_.below(moves_.size() - i)]);
    }
    std::optional<SwapChain> chosen;
    std::uint64_t ties = 0;
    for (std::size_t i = 0; i < judged; ++i) {
      const auto [unit, day, period] = moves_[i];
      std::optional<SwapChain> chain = chains_.build(unit, {day, period});
      if (!chain || !judge(*chain)) continue;
      const bool tabu = tabu_[slot_of(unit, day, period)] > step_;
      const bool aspires = static_cast<std::int64_t>(ledger_.total()) + chain->delta < best_seen_;
      if (tabu && !aspires) continue;
      if (!chosen || chain->delta < chosen->delta) {
        chosen = std::move(chain);
        ties = 1;
      } else if (chain->delta == chosen->delta && random_.below(++ties) == 0) {
        chosen = std::move(chain);
      }
    }
    if (chosen) apply(*chosen);
  }

  struct Move {
    std::uint32_t unit, day, period;
  };
  std::vector<Move> moves_;

  // A chain for a random unit of a random debtor to a random start, whatever it costs.
  void random_chain() {
    const std::vector<std::uint32_t> units = owing_units();
    if (units.empty()) return;
    for (int tries = 0; tries < 20; ++tries) {
      const std::uint32_t unit = units[random_.below(units.size())];
      const std::uint64_t day = random_.below(model_.days());
      const std::uint64_t period = random_.below(periods_);
      if ((facts_.starts[unit * model_.days() + day] >> period & 1) == 0) continue;
      std::optional<SwapChain> chain = chains_.build(unit, {day, period});
      if (!chain || !judge(*chain)) continue;
      apply(*chain);
      return;
    }
  }

  std::size_t slot_of(std::uint32_t unit, std::uint64_t day, std::uint64_t period) const {
    return (unit * model_.days() + day) * periods_ + period;
  }

  // The movable units of a debtor drawn at random, and the days where its debt lies.
  std::vector<std::uint32_t> owing_units(std::uint64_t* owing_days = nullptr) {
    const auto& debtors = ledger_.debtors();
    if (debtors.empty()) return {};
    const DebtLedger::Debtor debtor = debtors[random_.below(debtors.size())];
    if (owing_days != nullptr) *owing_days = ledger_.owing_days(debtor);
    return debtor_units(facts_, week_, debtor, unit_marks_, unit_mark_);
  }

  // Tries the chain and measures how the debts it touches change; false when a session it moves
  // breaks a cell rule where it arrives (an unavailable or avoided slot, a room's hours).
  bool judge(SwapChain& chain) {
    collect_touched(chain);
    return chains_.trial(chain, [&] { chain.delta = ledger_.change(touched_); });
  }

  void collect_touched(const SwapChain& chain) {
    touched_.clear();
    saved_from_.clear();
    for (std::uint32_t mover : chain.movers) {
      touched_.add(model_, facts_.debt, week_.activity_of(mover));
      saved_from_.push_back(week_.placement(mover));
    }
  }

  void apply(const SwapChain& chain) {
    collect_touched(chain);
    chains_.apply(chain);
    ledger_.settle(touched_);
    best_seen_ = std::min<std::int64_t>(best_seen_, static_cast<std::int64_t>(ledger_.total()));
    for (const Placement& from : saved_from_) {
      const std::uint32_t unit = facts_.units.unit_of[from.occurrence_index];
      tabu_[slot_of(unit, from.day, from.period)] =
          step_ + kTenure + random_.below(kTenureSpread + 1);
    }
  }

  const SearchFacts& facts_;
  SchedulingModel& model_;
  GenerationRandom& random_;
  SearchWeek week_;
  DebtLedger ledger_;
  Touched touched_;
  SwapChains chains_;
  std::uint64_t periods_;
  std::vector<std::uint64_t> tabu_;        // [unit, day, period]: barred until this step
  std::vector<std::uint32_t> unit_marks_;  // [unit]: debtor_units' marks
  std::uint32_t unit_mark_ = 0;
  std::uint64_t step_ = 0;
  std::int64_t best_seen_ = std::numeric_limits<std::int64_t>::max();
  std::vector<Placement> saved_from_;
};

}  // namespace

ChainWalkEnd settle_by_chains(const SearchFacts& facts, SchedulingModel& model,
                              std::vector<Placement>& placements, GenerationRandom& random,
                              const std::function<bool()>& stop, std::atomic<std::uint64_t>* cutoff,
                              std::uint64_t steps) {
  ChainWalk walk(facts, model, placements, random);
  return walk.run(placements, stop, cutoff, steps);
}

}  // namespace vorne::scheduler
