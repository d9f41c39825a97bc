#include "scheduler/quality/quality_walk.hpp"

#include <algorithm>

namespace vorne::scheduler {
namespace {

// Iterations the late acceptance looks back. The bar a move must pass is the penalty of the
// week this many iterations before, so a longer memory lets the walk wander further up.
constexpr std::size_t kMemory = 2000;
// `stop` is asked every this many iterations.
constexpr std::uint64_t kStopCheckIterations = 64;
// One step in this many empties a teacher's day.
constexpr std::uint64_t kClearDayEvery = 32;
// A day of more lessons than this is not emptied: the chains would seldom all stand.
constexpr std::size_t kMostCleared = 4;
// Targets drawn for each lesson sent off the day before the day is given up.
constexpr int kClearTries = 24;

// A teacher held to hard rules alone owes nothing the walk could lower.
bool has_soft_rule(const PenaltyRules::Person& person) {
  const auto soft = [](const WeightedRule& rule) { return !rule.hard; };
  return std::any_of(person.day_rules.begin(), person.day_rules.end(), soft) ||
         std::any_of(person.week_rules.begin(), person.week_rules.end(), soft);
}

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
  for (Index teacher = 0; teacher < facts.teacher_units.size(); ++teacher) {
    const auto& units = facts.teacher_units[teacher];
    const auto person = rules.teacher_person(model.rules().teacher_ids.name(teacher));
    if (person && has_soft_rule(rules.people()[*person]) &&
        std::any_of(units.begin(), units.end(),
                    [&](std::uint32_t unit) { return starts_[unit].size() > 1; })) {
      teachers_.push_back({teacher, *person});
    }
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

// One move drawn and judged, against the week it leaves and the bar of late acceptance.
void QualityWalk::step() {
  const std::int64_t current = penalty_->total();
  std::int64_t& bar = history_[iteration_++ % history_.size()];
  if (!teachers_.empty() && random_.below(kClearDayEvery) == 0) {
    clear_teacher_day(std::max(current, bar));
  } else {
    move_one_unit(current, bar);
  }
  bar = penalty_->total();
  if (penalty_->total() < best_penalty_) {
    best_penalty_ = penalty_->total();
    best_ = week_.save();
  }
}

// The penalty is measured first: most moves are turned down by it, before the cell rules and
// the debt are asked.
void QualityWalk::move_one_unit(std::int64_t current, std::int64_t bar) {
  const std::uint32_t unit = movable_[random_.below(movable_.size())];
  const std::vector<std::uint32_t>& open = starts_[unit];
  const std::uint32_t start = open[random_.below(open.size())];
  std::optional<SwapChain> chain =
      chains_.build(unit, {start / periods_, start % periods_}, SwapChains::Overlap::Shifted);
  if (!chain) return;
  const PenaltyLedger::Change change = penalty_->move(chain->to);
  const std::int64_t reached = current + change.total;
  if (change.hard > 0 || (reached > current && reached > bar)) {
    penalty_->undo();
    return;
  }
  stand(*chain);
}

void QualityWalk::touch(const SwapChain& chain) {
  touched_.clear();
  for (std::uint32_t mover : chain.movers) {
    touched_.add(week_.model(), facts_.debt, week_.activity_of(mover));
  }
}

bool QualityWalk::stand(const SwapChain& chain) {
  touch(chain);
  std::int64_t owed = 0;
  const bool cells = chains_.trial(chain, [&] { owed = debt_.change(touched_); });
  if (!cells || owed > 0) {
    penalty_->undo();
    return false;
  }
  chains_.apply(chain);
  debt_.settle(touched_);
  penalty_->keep();
  return true;
}

std::vector<Placement> QualityWalk::starts_of(const SwapChain& chain) const {
  std::vector<Placement> starts;
  starts.reserve(chain.movers.size());
  for (std::uint32_t mover : chain.movers) starts.push_back(week_.placement(mover));
  return starts;
}

// A teacher's day emptied: each lesson of the day goes by a chain that stands on its own (complete,
// no hard rule owed); the day emptied is kept when the week reached passes `bound`, and otherwise
// every chain is taken back, last first, each to the starts its movers left.
void QualityWalk::clear_teacher_day(std::int64_t bound) {
  const auto [teacher, person] = teachers_[random_.below(teachers_.size())];
  // A teacher whose own rules charge nothing has nothing to win from a day emptied.
  if (penalty_->person_total(person) == 0) return;
  const std::uint64_t day = random_.below(week_.model().days());
  std::vector<std::uint32_t> units;
  for (std::uint32_t session : week_.teacher_day(teacher, day)) {
    const std::uint32_t unit = facts_.units.unit_of[session];
    if (std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
  }
  if (units.empty() || units.size() > kMostCleared) return;
  for (std::uint32_t unit : units) {
    if (starts_[unit].size() <= 1) return;
  }
  const auto brings_teacher_in = [&](const SwapChain& chain) {
    for (std::size_t i = 0; i < chain.movers.size(); ++i) {
      if (chain.to[i].day != day) continue;
      const auto& teachers = week_.activity_of(chain.movers[i]).teachers;
      if (std::find(teachers.begin(), teachers.end(), teacher) != teachers.end()) return true;
    }
    return false;
  };
  cleared_.clear();
  for (std::uint32_t unit : units) {
    if (week_.placement(facts_.units.members[unit].front()).day != day) continue;
    bool gone = false;
    for (int attempt = 0; attempt < kClearTries && !gone; ++attempt) {
      const std::vector<std::uint32_t>& open = starts_[unit];
      const std::uint32_t start = open[random_.below(open.size())];
      if (start / periods_ == day) continue;
      std::optional<SwapChain> chain =
          chains_.build(unit, {start / periods_, start % periods_}, SwapChains::Overlap::Shifted);
      if (!chain || brings_teacher_in(*chain)) continue;
      if (penalty_->move(chain->to).hard > 0) {
        penalty_->undo();
        continue;
      }
      SwapChain back{chain->movers, starts_of(*chain)};
      if (!stand(*chain)) continue;
      cleared_.push_back(std::move(back));
      gone = true;
    }
    if (!gone) break;
  }
  if (week_.teacher_day(teacher, day).empty() && penalty_->total() <= bound) return;
  for (auto back = cleared_.rbegin(); back != cleared_.rend(); ++back) {
    penalty_->move(back->to);
    penalty_->keep();
    touch(*back);
    chains_.apply(*back);
    debt_.settle(touched_);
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
