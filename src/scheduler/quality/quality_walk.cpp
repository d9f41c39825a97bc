#include "scheduler/quality/quality_walk.hpp"

#include <algorithm>

namespace vorne::scheduler {
namespace {

// Iterations the late acceptance looks back. The bar a move must pass is the penalty of the
// week this many iterations before, so a longer memory lets the walk wander further up.
constexpr std::size_t kMemory = 2000;
// `stop` is asked every this many iterations.
constexpr std::uint64_t kStopCheckIterations = 64;

}  // namespace

QualityWalk::QualityWalk(const SearchFacts& facts, const PenaltyRules& rules,
                         SchedulingModel& model, const std::vector<Placement>& placements,
                         GenerationRandom& random)
    : facts_(facts),
      rules_(rules),
      random_(random),
      week_(facts.occurrences, facts.units, model, placements, {}),
      debt_(facts.debt, week_),
      touched_(model),
      chains_(facts, week_),
      penalty_(std::in_place, rules, placements),
      periods_(model.cell_periods()),
      starts_(facts.units.size()),
      history_(kMemory, penalty_->total()),
      best_penalty_(penalty_->total()),
      best_(week_.save()) {
  for (std::uint32_t unit = 0; unit < facts.units.size(); ++unit) {
    const auto& members = facts.units.members[unit];
    const bool placed = std::all_of(members.begin(), members.end(),
                                    [&](std::uint32_t member) { return week_.placed(member); });
    if (facts.units.fixed[unit] || !placed) continue;
    for (std::uint64_t day = 0; day < model.days(); ++day) {
      const DayMask open = facts.starts[unit * model.days() + day];
      for (std::uint64_t period = 0; period < periods_; ++period) {
        if ((open >> period & 1) != 0) {
          starts_[unit].push_back(static_cast<std::uint32_t>(day * periods_ + period));
        }
      }
    }
    if (starts_[unit].size() > 1) movable_.push_back(unit);
  }
}

std::uint64_t QualityWalk::run(std::uint64_t iterations, const std::function<bool()>& stop) {
  if (movable_.empty()) return 0;
  std::uint64_t taken = 0;
  for (; taken < iterations; ++taken) {
    if (taken % kStopCheckIterations == 0 && stop && stop()) break;
    step();
  }
  return taken;
}

// One move drawn and judged. The penalty is measured first: most moves are turned down by it,
// before the cell rules and the debt are asked.
void QualityWalk::step() {
  const std::uint32_t unit = movable_[random_.below(movable_.size())];
  const std::vector<std::uint32_t>& open = starts_[unit];
  const std::uint32_t start = open[random_.below(open.size())];
  const std::int64_t current = penalty_->total();
  std::int64_t& bar = history_[iteration_++ % history_.size()];
  std::optional<SwapChain> chain = chains_.build(unit, {start / periods_, start % periods_});
  if (chain) {
    const PenaltyLedger::Change change = penalty_->move(chain->to);
    const std::int64_t reached = current + change.total;
    bool kept = change.hard <= 0 && (reached <= current || reached <= bar);
    if (kept) {
      touched_.clear();
      for (std::uint32_t mover : chain->movers) {
        touched_.add(week_.model(), facts_.debt, week_.activity_of(mover));
      }
      std::int64_t owed = 0;
      const bool cells = chains_.trial(*chain, [&] { owed = debt_.change(touched_); });
      kept = cells && owed <= 0;
    }
    if (kept) {
      chains_.apply(*chain);
      debt_.settle(touched_);
      penalty_->keep();
    } else {
      penalty_->undo();
    }
  }
  bar = penalty_->total();
  if (penalty_->total() < best_penalty_) {
    best_penalty_ = penalty_->total();
    best_ = week_.save();
  }
}

std::vector<Placement> QualityWalk::best_placements() {
  week_.load(best_);
  debt_.recount();
  penalty_.emplace(rules_, week_.placements());
  return week_.placements();
}

void QualityWalk::adopt(const std::vector<Placement>& placements) {
  week_.restore(placements, {});
  debt_.recount();
  penalty_.emplace(rules_, placements);
  std::fill(history_.begin(), history_.end(), penalty_->total());
  best_penalty_ = penalty_->total();
  best_ = week_.save();
}

}  // namespace vorne::scheduler
