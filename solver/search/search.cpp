#include "solver/search/search.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include "solver/week/local_search.hpp"
#include "solver/sat/objective.hpp"
#include "solver/trace.hpp"

namespace vorne::solver {
namespace {

double seconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

Clock::time_point after(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Lexicographic: moves away from the current timetable first when they count, then the penalty.
bool better_than(const Cost& a, const Cost& b, bool minimal_change) {
  if (minimal_change && a.moves != b.moves) return a.moves < b.moves;
  return a.penalty < b.penalty;
}

std::uint32_t placed_count(const std::vector<std::int32_t>& choices) {
  return static_cast<std::uint32_t>(
      std::count_if(choices.begin(), choices.end(), [](std::int32_t c) { return c != kUnplaced; }));
}

}  // namespace

std::uint32_t Search::placed_sessions(const std::vector<std::int32_t>& choices) const {
  std::uint32_t placed = static_cast<std::uint32_t>(instance_->held_locks().size());
  for (std::uint32_t unit = 0; unit < choices.size(); ++unit) {
    if (choices[unit] != kUnplaced) {
      placed += static_cast<std::uint32_t>(instance_->units()[unit].sessions.size());
    }
  }
  return placed;
}

Search::Search(const Problem& problem, Reporter& reporter, SearchSettings settings)
    : problem_(problem), reporter_(reporter), settings_(settings) {}

Search::~Search() = default;

std::vector<std::int32_t> Search::hint_choices() const {
  std::vector<std::int32_t> choices(instance_->units().size(), kUnplaced);
  for (std::uint32_t unit = 0; unit < choices.size(); ++unit) {
    const Unit& u = instance_->units()[unit];
    const Session& first = instance_->session(u.sessions.front());
    // Under minimal change, the current timetable is the better start.
    std::optional<GridPoint> wish = first.hint;
    if (problem_.minimal_change && first.previous) wish = first.previous;
    if (!wish) continue;
    for (std::uint32_t choice = 0; choice < u.starts.size(); ++choice) {
      if (u.starts[choice].day == wish->day && u.starts[choice].period == wish->period) {
        choices[unit] = static_cast<std::int32_t>(choice);
      }
    }
  }
  return choices;
}

// Interchangeable blocks trade their starts so that they come in day order (start order, which
// is day order first); what is unplaced goes last. The week's measure is unchanged, and its
// starts can be assumed under the clauses that order those blocks.
std::vector<std::int32_t> Search::canonical(std::vector<std::int32_t> choices) const {
  for (const auto& run : encoding_->interchangeable()) {
    std::vector<std::int32_t> taken;
    for (std::uint32_t unit : run) taken.push_back(choices[unit]);
    std::sort(taken.begin(), taken.end(), [](std::int32_t a, std::int32_t b) {
      return a == kUnplaced ? false : b == kUnplaced || a < b;
    });
    for (std::size_t at = 0; at < run.size(); ++at) choices[run[at]] = taken[at];
  }
  return choices;
}

std::vector<std::int32_t> Search::decode(const SatSolver& sat) const {
  std::vector<std::int32_t> choices(instance_->units().size(), kUnplaced);
  for (std::uint32_t unit = 0; unit < choices.size(); ++unit) {
    const auto count = instance_->units()[unit].starts.size();
    for (std::uint32_t choice = 0; choice < count; ++choice) {
      if (sat.holds(encoding_->start(unit, choice))) {
        choices[unit] = static_cast<std::int32_t>(choice);
        break;
      }
    }
  }
  return choices;
}

// Sessions whose usable rooms there all lie among the short ones compete for them: at most as
// many of them as those rooms may cover that period.
void Search::add_room_cut(const RoomShortage& shortage) {
  std::vector<Lit> covering;
  for (std::uint32_t session = 0; session < instance_->sessions(); ++session) {
    if (!rooms_->needs_room(session) || instance_->unit_of(session) == kNoUnit) continue;
    bool inside = true;
    for (std::uint32_t room : rooms_->choices(session)) {
      if (rooms_->usable(room, shortage.day, shortage.period) &&
          !std::binary_search(shortage.rooms.begin(), shortage.rooms.end(), room)) {
        inside = false;
      }
    }
    if (!inside) continue;
    const std::uint32_t duration = instance_->session(session).duration;
    for (std::uint32_t first = shortage.period + 1 > duration ? shortage.period + 1 - duration : 0;
         first <= shortage.period; ++first) {
      const Lit start = encoding_->session_start(session, shortage.day, first);
      if (start != kFalse) covering.push_back(start);
    }
  }
  formula_.at_most(covering, static_cast<std::uint32_t>(shortage.rooms.size()));
}

bool Search::check_rooms(const std::vector<std::int32_t>& choices) {
  const RoomPlan plan = rooms_->assign(choices);
  if (plan.complete()) return true;
  std::lock_guard lock(mutex_);
  ++statistics_.room_cuts;
  if (plan.shortage) {
    add_room_cut(*plan.shortage);
    return false;
  }
  std::vector<Lit> nogood;
  for (std::uint32_t unit : plan.stuck_units) {
    if (choices[unit] != kUnplaced) nogood.push_back(-encoding_->start(unit, choices[unit]));
  }
  formula_.add(std::move(nogood));
  return false;
}

Answer Search::answer_of(const std::vector<std::int32_t>& choices) const {
  const RoomPlan plan = rooms_->assign(choices);
  Answer answer;
  for (std::uint32_t session = 0; session < instance_->sessions(); ++session) {
    const Session& s = instance_->session(session);
    const std::uint32_t unit = instance_->unit_of(session);
    if (unit == kNoUnit) {
      // A lock is answered as it is written, in the grid or not.
      answer.placements.push_back({session, s.lock->day, s.lock->period, plan.room[session]});
      continue;
    }
    if (choices[unit] == kUnplaced) continue;
    const UnitStart& start = instance_->units()[unit].starts[choices[unit]];
    answer.placements.push_back({session, start.day, start.period, plan.room[session]});
  }
  return answer;
}

// Takes sessions off until no hard rule is broken: each time, of the units of a breach, the one
// whose removal mends the most.
std::vector<std::int32_t> Search::legal_part(std::vector<std::int32_t> choices) const {
  Week week(*instance_);
  week.assign(choices);
  while (week.breaches() > 0) {
    const auto units = week.units_of_breach(0);
    std::uint32_t chosen = kNoUnit;
    std::int64_t least = 0;
    for (std::uint32_t unit : units) {
      const std::int32_t was = week.choice(unit);
      if (was == kUnplaced) continue;
      week.set(unit, kUnplaced);
      if (chosen == kNoUnit || week.cost().hard < least) {
        chosen = unit;
        least = week.cost().hard;
      }
      week.set(unit, was);
    }
    if (chosen == kNoUnit) break;
    week.set(chosen, kUnplaced);
  }
  // Then rooms: a session is taken off where they run short, until they can be shared out.
  std::vector<std::int32_t> kept = week.choices();
  for (;;) {
    const RoomPlan plan = rooms_->assign(kept);
    if (plan.complete()) break;
    std::uint32_t dropped = kNoUnit;
    if (plan.shortage) {
      for (std::uint32_t session = 0; session < instance_->sessions() && dropped == kNoUnit;
           ++session) {
        const std::uint32_t unit = instance_->unit_of(session);
        if (unit == kNoUnit || kept[unit] == kUnplaced || !rooms_->needs_room(session)) continue;
        const UnitStart& start = instance_->units()[unit].starts[kept[unit]];
        if (start.day == plan.shortage->day && start.period <= plan.shortage->period &&
            plan.shortage->period < start.period + instance_->session(session).duration) {
          dropped = unit;
        }
      }
    } else if (!plan.stuck_units.empty()) {
      dropped = plan.stuck_units.back();
    }
    if (dropped == kNoUnit) break;
    kept[dropped] = kUnplaced;
  }
  return kept;
}

void Search::offer_partial(const std::vector<std::int32_t>& choices) {
  const std::uint32_t placed = placed_count(choices);
  {
    std::lock_guard lock(mutex_);
    if (phase1_done_ || (!best_partial_.empty() && placed <= best_partial_placed_)) return;
    best_partial_ = choices;
    best_partial_placed_ = placed;
  }
  reporter_.offer(answer_of(choices), placed_sessions(choices));
}

bool Search::phase1_over() const { return phase1_done_.load(); }

void Search::publish_complete(const std::vector<std::int32_t>& choices, const char* found_by) {
  std::lock_guard lock(mutex_);
  if (phase1_done_) return;
  complete_ = choices;
  statistics_.found_by = found_by;
  statistics_.first_complete_seconds = seconds_between(settings_.start, Clock::now());
  phase1_done_ = true;
}

void Search::publish_impossible() {
  std::lock_guard lock(mutex_);
  if (phase1_done_) return;
  impossible_ = true;
  statistics_.proven_impossible = true;
  phase1_done_ = true;
}

// Assumes the given starts; each refutation frees the units it rests on and those of the same
// day that share someone with them. A refutation that rests on no assumption is the proof.
void Search::repair_hint(SatSolver& sat, std::vector<std::int32_t> start, const char* found_by,
                         Clock::time_point until, int rounds) {
  const auto stop = [this] { return phase1_over(); };
  for (int round = 0; round < rounds; ++round) {
    if (phase1_over() || Clock::now() >= until) return;
    std::vector<Lit> assumptions;
    for (std::uint32_t unit = 0; unit < start.size(); ++unit) {
      if (start[unit] != kUnplaced) assumptions.push_back(encoding_->start(unit, start[unit]));
    }
    const Outcome outcome = sat.solve(assumptions, std::min(until, settings_.deadline), stop);
    trace("repair %s round %d: %zu assumed -> %s", found_by, round, assumptions.size(),
          outcome == Outcome::Sat     ? "sat"
          : outcome == Outcome::Unsat ? "unsat"
                                      : "unknown");
    if (outcome == Outcome::Unknown) return;
    if (outcome == Outcome::Sat) {
      const auto choices = decode(sat);
      if (check_rooms(choices)) {
        publish_complete(choices, found_by);
        return;
      }
      continue;
    }
    std::vector<std::uint32_t> failed;
    for (std::uint32_t unit = 0; unit < start.size(); ++unit) {
      if (start[unit] != kUnplaced && sat.failed(encoding_->start(unit, start[unit]))) {
        failed.push_back(unit);
      }
    }
    trace("  %zu failed", failed.size());
    if (failed.empty()) {
      publish_impossible();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      ++statistics_.repair_rounds;
    }
    std::vector<std::int32_t> freed = start;
    for (std::uint32_t unit : failed) {
      const std::uint32_t day = instance_->units()[unit].starts[start[unit]].day;
      freed[unit] = kUnplaced;
      for (std::uint32_t other : instance_->related(unit)) {
        if (start[other] != kUnplaced &&
            instance_->units()[other].starts[start[other]].day == day) {
          freed[other] = kUnplaced;
        }
      }
    }
    start = std::move(freed);
  }
}

// The local search and the SAT solver in turns, each turn longer than the one before.
void Search::take_turns(SatSolver& sat) {
  Week week(*instance_);
  LocalSearch search(week, settings_.seed);
  search.complete(hint_);
  const auto stop = [this] { return phase1_over(); };
  double turn = 1.0;
  while (!phase1_over() && Clock::now() < settings_.deadline) {
    const bool legal = search.repair(std::min(after(turn), settings_.deadline), stop);
    trace("local search turn %.1f s: hard %lld, %zu breaches, %llu moves so far", turn,
          static_cast<long long>(week.cost().hard), week.breaches(),
          static_cast<unsigned long long>(search.iterations()));
    if (phase1_over()) return;
    offer_partial(legal_part(week.choices()));
    std::vector<std::int32_t> kept = week.choices();
    if (!legal) {
      for (std::size_t breach = 0; breach < week.breaches(); ++breach) {
        for (std::uint32_t unit : week.units_of_breach(breach)) kept[unit] = kUnplaced;
      }
    }
    repair_hint(sat, canonical(std::move(kept)), legal ? "local search" : "local search and repair",
                std::min(after(2 * turn), settings_.deadline), 4);
    if (phase1_over()) return;
    if (settings_.threads < 2) {
      for (std::uint32_t unit = 0; unit < kept.size(); ++unit) {
        if (week.choice(unit) != kUnplaced) sat.prefer(encoding_->start(unit, week.choice(unit)));
      }
      const Outcome outcome = sat.solve({}, std::min(after(2 * turn), settings_.deadline), stop);
      if (outcome == Outcome::Unsat) {
        publish_impossible();
      } else if (outcome == Outcome::Sat) {
        const auto choices = decode(sat);
        if (check_rooms(choices)) publish_complete(choices, "full solve");
      }
    }
    turn *= 1.5;
  }
}

void Search::full_solve() {
  SatSolver sat(formula_, true, static_cast<int>(settings_.seed % 1000) + 1);
  const auto stop = [this] { return phase1_over(); };
  while (!phase1_over()) {
    const Outcome outcome = sat.solve({}, settings_.deadline, stop);
    trace("full solve -> %s", outcome == Outcome::Sat     ? "sat"
                              : outcome == Outcome::Unsat ? "unsat"
                                                          : "unknown");
    if (outcome == Outcome::Unknown) return;
    if (outcome == Outcome::Unsat) {
      publish_impossible();
      return;
    }
    const auto choices = decode(sat);
    if (check_rooms(choices)) {
      publish_complete(choices, "full solve");
      return;
    }
  }
}

void Search::find_complete() {
  if (!instance_->stranded_units().empty() || !encoding_->short_entities().empty()) {
    publish_impossible();
    return;
  }
  const bool whole_hint =
      std::none_of(hint_.begin(), hint_.end(), [](std::int32_t c) { return c == kUnplaced; });
  if (whole_hint) {
    // A complete hint that breaks no rule is the first answer at once; the SAT solver would
    // only take seconds to load the formula and confirm it.
    Week week(*instance_);
    week.assign(hint_);
    if (week.cost().hard == 0 && week.unplaced() == 0 && check_rooms(hint_)) {
      publish_complete(hint_, "hint");
      return;
    }
  }
  std::thread beside;
  if (settings_.threads >= 2) beside = std::thread([this] { full_solve(); });
  SatSolver sat(formula_, true, static_cast<int>(settings_.seed % 1000));
  std::vector<Lit> starts;
  for (std::uint32_t unit = 0; unit < instance_->units().size(); ++unit) {
    for (std::uint32_t choice = 0; choice < instance_->units()[unit].starts.size(); ++choice) {
      starts.push_back(encoding_->start(unit, choice));
    }
  }
  sat.freeze(starts);
  const double remaining = seconds_between(Clock::now(), settings_.deadline);
  repair_hint(sat, hint_, whole_hint ? "hint repaired" : "repair",
              std::min(after(std::max(5.0, remaining / 4)), settings_.deadline), 1000);
  if (!phase1_over()) take_turns(sat);
  if (beside.joinable()) beside.join();
}

// An entity that counting proved short gives up as many lesson periods as it lacks, those the
// warm start left out first: the SAT solver would have to refute each pigeonhole of its week to
// find them, which can take longer than the limit.
void Search::leave_out_counted(std::vector<bool>& left_out) const {
  const auto& entities = encoding_->short_entities();
  for (std::size_t at = 0; at < entities.size(); ++at) {
    std::map<std::uint32_t, std::uint32_t> periods;  // unit -> periods it holds the entity
    for (std::uint32_t session : instance_->sessions_of(entities[at], View::Occupied)) {
      const std::uint32_t unit = instance_->unit_of(session);
      if (unit == kNoUnit) continue;
      periods[unit] = std::max(periods[unit], instance_->session(session).duration);
    }
    std::vector<std::uint32_t> order;
    for (const auto& [unit, held] : periods) order.push_back(unit);
    std::stable_partition(order.begin(), order.end(),
                          [&](std::uint32_t unit) { return hint_[unit] == kUnplaced; });
    std::uint32_t given_up = 0;
    for (std::uint32_t unit : order) {
      if (left_out[unit]) given_up += periods[unit];
    }
    for (std::uint32_t unit : order) {
      if (given_up >= encoding_->short_by()[at]) break;
      if (left_out[unit]) continue;
      left_out[unit] = true;
      given_up += periods[unit];
    }
  }
}

// Core by core, the units a refutation rests on are left out, one at a time, until the rest
// fit together.
std::vector<std::int32_t> Search::place_most() {
  SatSolver sat(formula_, false, static_cast<int>(settings_.seed % 1000) + 2);
  const std::size_t units = instance_->units().size();
  std::vector<bool> left_out(units, false);
  for (std::uint32_t unit : instance_->stranded_units()) left_out[unit] = true;
  leave_out_counted(left_out);
  for (std::uint32_t unit = 0; unit < units; ++unit) {
    if (hint_[unit] != kUnplaced) sat.prefer(encoding_->start(unit, hint_[unit]));
  }
  std::size_t rounds = 0;
  while (Clock::now() < settings_.deadline) {
    std::vector<Lit> assumptions;
    for (std::uint32_t unit = 0; unit < units; ++unit) {
      if (!left_out[unit]) assumptions.push_back(encoding_->placed(unit));
    }
    const Outcome outcome = sat.solve(assumptions, settings_.deadline, nullptr);
    if (outcome == Outcome::Unknown) break;
    if (outcome == Outcome::Sat) {
      const auto choices = decode(sat);
      if (check_rooms(choices)) return choices;
      continue;
    }
    std::vector<std::uint32_t> core;
    for (std::uint32_t unit = 0; unit < units; ++unit) {
      if (!left_out[unit] && sat.failed(encoding_->placed(unit))) core.push_back(unit);
    }
    if (core.empty()) break;
    ++rounds;
    // A unit the warm start could not place goes first; after many rounds, the whole core.
    const auto unhinted = std::find_if(
        core.begin(), core.end(), [&](std::uint32_t unit) { return hint_[unit] == kUnplaced; });
    if (rounds > 50) {
      for (std::uint32_t unit : core) left_out[unit] = true;
    } else {
      left_out[unhinted != core.end() ? *unhinted : core.back()] = true;
    }
  }
  return {};
}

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

// Units set free around one unit chosen at random: it and those sharing someone with it, then
// theirs, until `size` are free.
std::vector<bool> Search::neighbourhood(std::size_t size, std::mt19937_64& random) const {
  const std::size_t units = instance_->units().size();
  std::vector<bool> free(units, false);
  std::vector<std::uint32_t> frontier{
      static_cast<std::uint32_t>(std::uniform_int_distribution<std::size_t>(0, units - 1)(random))};
  free[frontier.front()] = true;
  std::size_t count = 1;
  for (std::size_t next = 0; next < frontier.size() && count < size; ++next) {
    std::vector<std::uint32_t> around = instance_->related(frontier[next]);
    std::shuffle(around.begin(), around.end(), random);
    for (std::uint32_t unit : around) {
      if (free[unit] || count >= size) continue;
      free[unit] = true;
      frontier.push_back(unit);
      ++count;
    }
  }
  return free;
}

// Tightens "moves at most b - 1" (under minimal change), then "penalty at most b - 1", b the
// best so far. Most calls hold the best week outside a neighbourhood of units, which makes them
// quick; a refutation that rests on none of those assumptions, or a call that holds nothing,
// proves b minimal for the rules the solver was given.
void Search::bound_penalty(SatSolver& sat, const std::vector<Lit>& moves,
                           const std::vector<Lit>& penalty, Clock::time_point until) {
  bool on_moves = problem_.minimal_change && !moves.empty();
  std::int64_t settled_moves = -1;
  std::mt19937_64 random(settings_.seed + 11);
  const std::size_t units = instance_->units().size();
  std::size_t size = std::max<std::size_t>(std::min<std::size_t>(units, 12), units / 12);
  std::size_t calls = 0;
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
      if (!moves_bound_) {
        moves_bound_ =
            std::make_unique<Bound>(formula_, moves, static_cast<std::uint32_t>(cost.moves) + 1);
      }
      assumptions.push_back(moves_bound_->at_most(static_cast<std::uint32_t>(cost.moves - 1)));
    } else {
      if (cost.penalty == 0) {
        optimal_ = true;
        return;
      }
      if (!penalty_bound_) {
        penalty_bound_ = std::make_unique<Bound>(formula_, penalty,
                                                 static_cast<std::uint32_t>(cost.penalty) + 1);
      }
      if (settled_moves >= 0 && moves_bound_) {
        assumptions.push_back(moves_bound_->at_most(static_cast<std::uint32_t>(settled_moves)));
      }
      assumptions.push_back(penalty_bound_->at_most(static_cast<std::uint32_t>(cost.penalty - 1)));
    }
    const std::size_t bounds = assumptions.size();
    // Every tenth call, and once the neighbourhood covers everything, the whole week is free.
    const bool whole = ++calls % 10 == 0 || size >= units;
    if (!whole) {
      const std::vector<bool> free = neighbourhood(size, random);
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
    trace("bound %s below %lld (%s) -> %s", on_moves ? "moves" : "penalty",
          static_cast<long long>(on_moves ? cost.moves : cost.penalty),
          whole ? "whole week" : "neighbourhood",
          outcome == Outcome::Sat     ? "sat"
          : outcome == Outcome::Unsat ? "unsat"
                                      : "unknown");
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

  const Objective objective(*encoding_);
  trace("objective: %zu penalty literals, %zu move literals, %zu clauses in all",
        objective.penalty().size(), objective.moves().size(), formula_.clause_count());
  SatSolver sat(formula_, true, static_cast<int>(settings_.seed % 1000) + 3);
  if (settings_.threads >= 2) {
    std::thread beside(
        [&] { bound_penalty(sat, objective.moves(), objective.penalty(), settings_.deadline); });
    local_improvement(settings_.deadline);
    beside.join();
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

Answer Search::run() {
  const Clock::time_point begun = Clock::now();
  reporter_.set_phase(0);
  instance_ = std::make_unique<Instance>(problem_);
  encoding_ = std::make_unique<Encoding>(*instance_, formula_);
  encoding_->encode();
  rooms_ = std::make_unique<RoomAssigner>(*instance_);
  statistics_.encode_seconds = seconds_between(begun, Clock::now());
  statistics_.variables = static_cast<std::size_t>(formula_.vars());
  statistics_.clauses = formula_.clause_count();
  statistics_.lock_clauses_dropped = formula_.dropped();
  trace("encoded: %d variables, %zu clauses, %zu units", formula_.vars(), formula_.clause_count(),
        instance_->units().size());

  hint_ = canonical(hint_choices());
  {
    // A first answer at once: the hint, with what it leaves out placed greedily, as far as it
    // is legal.
    Week week(*instance_);
    LocalSearch greedy(week, settings_.seed);
    greedy.complete(hint_);
    offer_partial(legal_part(week.choices()));
  }
  reporter_.set_phase(1);
  const Clock::time_point phase1 = Clock::now();
  find_complete();
  statistics_.phase1_seconds = seconds_between(phase1, Clock::now());

  Answer answer;
  if (complete_) {
    improve(*complete_);
    answer = answer_of(best_);
    if (optimal_) answer.notes.push_back(kProvenOptimal);
  } else if (impossible_) {
    std::vector<std::int32_t> most = place_most();
    if (most.empty() || placed_count(most) < best_partial_placed_) most = best_partial_;
    answer = answer_of(most);
    answer.notes.push_back(kProvenImpossible);
  } else {
    answer = answer_of(best_partial_);
    answer.notes.push_back(kTimeRanOut);
  }
  statistics_.clauses = formula_.clause_count();
  reporter_.finish(answer);
  return answer;
}

}  // namespace vorne::solver
