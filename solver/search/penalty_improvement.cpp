// Phase 2: the penalty of the week found, lowered by the local search and by a bound that the
// SAT solver tightens.

#include <algorithm>
#include <optional>
#include <random>
#include <thread>

#include "solver/sat/objective.hpp"
#include "solver/search/search.hpp"
#include "solver/trace.hpp"
#include "solver/week/local_search.hpp"

namespace vorne::solver {
namespace {

// Lexicographic: moves away from the current timetable first when they count, then the penalty.
bool better_than(const Cost& a, const Cost& b, bool minimal_change) {
  if (minimal_change && a.moves != b.moves) return a.moves < b.moves;
  return a.penalty < b.penalty;
}

// A polish of a penalty under this runs its bound's SAT solvers without inprocessing or
// rephasing (SolveCalls::ManyShort): on the soft schools (penalties of 1 to 15) their steps then
// come about twice as soon, and mixte-soft-large seed 3 reaches its proven optimum within the
// polish; on the year groups (100 to 300) the polish gained less without the inprocessing.
constexpr std::int64_t kSmallPolishPenalty = 30;

}  // namespace

bool Search::publish_better(const std::vector<std::int32_t>& found, const Cost* known) {
  const std::vector<std::int32_t> choices = canonical(found);
  Cost cost;
  if (known != nullptr) {
    cost = *known;
  } else {
    Week week(*instance_);
    week.assign(choices);
    if (week.unplaced() > 0) return false;
    cost = week.cost();
  }
  if (cost.hard > 0) return false;
  {
    std::lock_guard lock(mutex_);
    if (!better_than(cost, best_cost_, problem_.minimal_change)) return false;
  }
  if (!check_rooms(choices)) return false;
  {
    std::lock_guard lock(mutex_);
    if (!better_than(cost, best_cost_, problem_.minimal_change)) return false;
    best_ = choices;
    best_cost_ = cost;
    statistics_.final_penalty = best_cost_.penalty;
    ++best_version_;
    trace("better week: penalty %lld, moves %lld%s", static_cast<long long>(cost.penalty),
          static_cast<long long>(cost.moves), known != nullptr ? " (local search)" : "");
  }
  reporter_.offer(answer_of(choices), instance_->sessions());
  return true;
}

// Units set free around one unit: it and those sharing someone with it, then theirs, until `size`
// are free. The first is drawn from the whole week, or from the units the penalty charges (where
// there are any); kept to two days, only units on the first one's day and on another day drawn
// at random join it.
std::vector<bool> Search::neighbourhood(std::size_t size, std::mt19937_64& random,
                                        NeighbourhoodDraw draw,
                                        const std::vector<std::int32_t>& week,
                                        const std::vector<std::uint32_t>& penalised) const {
  const std::size_t units = instance_->units().size();
  const auto draw_index = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  const bool around_penalty = draw != NeighbourhoodDraw::kAnywhere && !penalised.empty();
  const std::uint32_t first = around_penalty ? penalised[draw_index(penalised.size())]
                                             : static_cast<std::uint32_t>(draw_index(units));
  const auto day_of = [&](std::uint32_t unit) -> std::int64_t {
    if (week[unit] == kUnplaced) return -1;
    return instance_->units()[unit].starts[week[unit]].day;
  };
  const bool two_days = around_penalty && draw == NeighbourhoodDraw::kAroundPenaltyTwoDays;
  const std::int64_t first_day = two_days ? day_of(first) : 0;
  const std::int64_t other_day =
      two_days ? static_cast<std::int64_t>(draw_index(instance_->days())) : 0;
  std::vector<bool> free(units, false);
  std::vector<std::uint32_t> frontier{first};
  free[first] = true;
  std::size_t count = 1;
  for (std::size_t next = 0; next < frontier.size() && count < size; ++next) {
    std::vector<std::uint32_t> around = instance_->related(frontier[next]);
    std::shuffle(around.begin(), around.end(), random);
    for (std::uint32_t unit : around) {
      if (free[unit] || count >= size) continue;
      if (two_days && day_of(unit) != first_day && day_of(unit) != other_day) continue;
      free[unit] = true;
      frontier.push_back(unit);
      ++count;
    }
  }
  return free;
}

const Bound& Search::shared_bound(std::unique_ptr<Bound>& bound, const std::vector<Lit>& lits,
                                  std::int64_t best) {
  std::lock_guard lock(bounds_mutex_);
  if (!bound) bound = std::make_unique<Bound>(formula_, lits, static_cast<std::uint32_t>(best) + 1);
  return *bound;
}

// Tightens "moves at most b - 1" (under minimal change), then "penalty at most b - 1", b the
// best so far. Most calls hold the best week outside a neighbourhood of units, which makes them
// quick; a refutation that rests on none of those assumptions, or a call that holds nothing,
// proves b minimal for the rules the solver was given. Each worker draws its own
// neighbourhoods; whichever finds a better week or the proof, the others start again from it
// or stop.
void Search::bound_penalty(SatSolver& sat, const std::vector<Lit>& moves,
                           const std::vector<Lit>& penalty, Clock::time_point until,
                           unsigned worker) {
  bool on_moves = problem_.minimal_change && !moves.empty();
  std::int64_t settled_moves = -1;
  std::mt19937_64 random(settings_.seed + 11 + 1000 * worker);
  const std::size_t units = instance_->units().size();
  std::size_t size = std::max<std::size_t>(std::min<std::size_t>(units, 12), units / 12);
  std::size_t calls = 0;
  // The first worker draws anywhere, as a lone bound does; the others around the penalty, where
  // the steps that empty a teacher's hole start. The third keeps to two days: its neighbourhoods,
  // often smaller than `size`, are refuted and widened until it frees the whole week at each
  // call, and it goes on looking for the big steps while the others look close by.
  const NeighbourhoodDraw draw = worker == 0   ? NeighbourhoodDraw::kAnywhere
                                 : worker == 1 ? NeighbourhoodDraw::kAroundPenalty
                                               : NeighbourhoodDraw::kAroundPenaltyTwoDays;
  std::optional<Week> best_week;  // kept for the draws around the penalty, moved as best moves
  std::vector<std::uint32_t> penalised;
  std::uint64_t penalised_version = ~std::uint64_t{0};
  while (!optimal_ && Clock::now() < until) {
    std::vector<std::int32_t> best;
    Cost cost;
    std::uint64_t version = 0;
    {
      std::lock_guard lock(mutex_);
      best = best_;
      cost = best_cost_;
      version = best_version_;
    }
    std::vector<Lit> assumptions;
    if (on_moves) {
      if (cost.moves == 0) {
        on_moves = false;
        settled_moves = 0;
        continue;
      }
      const Bound& moves_bound = shared_bound(moves_bound_, moves, cost.moves);
      assumptions.push_back(moves_bound.at_most(static_cast<std::uint32_t>(cost.moves - 1)));
    } else {
      if (cost.penalty == 0) {
        optimal_ = true;
        return;
      }
      const Bound& penalty_bound = shared_bound(penalty_bound_, penalty, cost.penalty);
      if (settled_moves >= 0) {
        const Bound& moves_bound = shared_bound(moves_bound_, moves, settled_moves);
        assumptions.push_back(moves_bound.at_most(static_cast<std::uint32_t>(settled_moves)));
      }
      assumptions.push_back(penalty_bound.at_most(static_cast<std::uint32_t>(cost.penalty - 1)));
    }
    const std::size_t bounds = assumptions.size();
    // Every tenth call (for a polish, from the fifth), and once the neighbourhood covers
    // everything, the whole week is free.
    const std::size_t whole_call = settings_.polishing ? 5 : 0;
    const bool whole = ++calls % 10 == whole_call || size >= units;
    if (!whole) {
      // Under minimal change the moves are lowered first, wherever they are.
      const NeighbourhoodDraw now = on_moves ? NeighbourhoodDraw::kAnywhere : draw;
      if (now != NeighbourhoodDraw::kAnywhere && penalised_version != version) {
        if (!best_week) best_week.emplace(*instance_);
        best_week->assign(best);
        penalised = best_week->penalised_units();
        penalised_version = version;
      }
      const std::vector<bool> free = neighbourhood(size, random, now, best, penalised);
      for (std::uint32_t unit = 0; unit < units; ++unit) {
        if (!free[unit] && best[unit] != kUnplaced) {
          assumptions.push_back(encoding_->start(unit, best[unit]));
        }
      }
    }
    for (std::uint32_t unit = 0; unit < units; ++unit) {
      if (best[unit] != kUnplaced) sat.prefer(encoding_->start(unit, best[unit]));
    }
    const double whole_slice = std::min(10.0, 1.0 + static_cast<double>(calls) / 20.0);
    const Clock::time_point slice = std::min(until, after(whole ? whole_slice : 0.5));
    const Outcome outcome = sat.solve(
        assumptions, slice, [&] { return optimal_.load() || best_version_.load() != version; });
    trace("bound %s below %lld (%s, worker %u) -> %s", on_moves ? "moves" : "penalty",
          static_cast<long long>(on_moves ? cost.moves : cost.penalty),
          whole ? "whole week" : "neighbourhood", worker, outcome_name(outcome));
    if (outcome == Outcome::Sat) {
      publish_better(decode(sat));
      continue;
    }
    if (outcome == Outcome::Unknown) {
      if (!whole) size = std::max<std::size_t>(8, size * 4 / 5);
      continue;
    }
    bool held = false;
    for (std::size_t at = bounds; at < assumptions.size() && !held; ++at) {
      held = sat.failed(assumptions[at]);
    }
    if (held) {
      size = std::min(units, size + size / 4 + 1);  // nothing better nearby: look wider
      continue;
    }
    if (on_moves) {
      on_moves = false;
      settled_moves = cost.moves;
    } else {
      optimal_ = true;
    }
  }
}

void Search::local_improvement(Clock::time_point until) {
  Week week(*instance_);
  LocalSearch search(week, settings_.seed + 7);
  std::uint64_t seen = ~std::uint64_t{0};
  while (!optimal_ && Clock::now() < until) {
    if (best_version_.load() != seen) {
      std::lock_guard lock(mutex_);
      week.assign(best_);
      seen = best_version_;
    }
    search.improve(
        std::min(after(2.0), until), [this] { return optimal_.load(); },
        [&](const Week& better) {
          if (publish_better(better.choices(), &better.cost())) seen = best_version_;
        });
  }
}

void Search::improve(std::vector<std::int32_t> choices) {
  const Clock::time_point begun = Clock::now();
  choices = canonical(std::move(choices));
  Week week(*instance_);
  week.assign(choices);
  best_ = choices;
  best_cost_ = week.cost();
  statistics_.first_penalty = best_cost_.penalty;
  // Never worse than a complete, legal hint.
  if (placed_count(hint_) == hint_.size()) {
    Week hinted(*instance_);
    hinted.assign(hint_);
    statistics_.hint_penalty = hinted.cost().penalty;
    if (hinted.cost().hard == 0 &&
        better_than(hinted.cost(), best_cost_, problem_.minimal_change) && check_rooms(hint_)) {
      best_ = hint_;
      best_cost_ = hinted.cost();
    }
  }
  statistics_.final_penalty = best_cost_.penalty;
  reporter_.offer(answer_of(best_), instance_->sessions());
  reporter_.set_phase(2);

  cut_room_sets_ahead();
  const Objective objective(*encoding_);
  trace("objective: %zu penalty literals, %zu move literals, %zu clauses in all",
        objective.penalty().size(), objective.moves().size(), formula_.clause_count());
  const SolveCalls calls = settings_.polishing && best_cost_.penalty < kSmallPolishPenalty
                               ? SolveCalls::ManyShort
                               : SolveCalls::Few;
  SatSolver sat(formula_, true, static_cast<int>(settings_.seed % 1000) + 3, true, calls);
  if (settings_.threads >= 2) {
    // The bound on every thread the local search leaves: workers drawing neighbourhoods of their
    // own find a polish's next steps sooner and share out the whole-week calls that prove the
    // minimum. The first bound's counter goes into the formula before they are counted: under a
    // large penalty it is much of the formula each of their SAT solvers copies.
    if (problem_.minimal_change && !objective.moves().empty() && best_cost_.moves > 0) {
      shared_bound(moves_bound_, objective.moves(), best_cost_.moves);
    } else if (best_cost_.penalty > 0) {
      shared_bound(penalty_bound_, objective.penalty(), best_cost_.penalty);
    }
    // One thread is the local search's.
    const unsigned count = std::max(1u, solvers_beside_the_first());
    std::vector<std::jthread> workers;
    workers.emplace_back(
        [&] { bound_penalty(sat, objective.moves(), objective.penalty(), settings_.deadline); });
    for (unsigned worker = 1; worker < count; ++worker) {
      workers.emplace_back([&, worker] {
        SatSolver own(formula_, true,
                      static_cast<int>(settings_.seed % 1000) + 3 + 100 * static_cast<int>(worker),
                      true, calls);
        bound_penalty(own, objective.moves(), objective.penalty(), settings_.deadline, worker);
      });
    }
    local_improvement(settings_.deadline);
  } else {
    double turn = 1.0;
    while (!optimal_ && Clock::now() < settings_.deadline) {
      local_improvement(std::min(after(turn), settings_.deadline));
      bound_penalty(sat, objective.moves(), objective.penalty(),
                    std::min(after(turn), settings_.deadline));
      turn *= 1.5;
    }
  }
  statistics_.proven_optimal = optimal_;
  statistics_.phase2_seconds = seconds_between(begun, Clock::now());
}

}  // namespace vorne::solver
