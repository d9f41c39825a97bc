// Phase 1: a complete week, or the proof that none exists; after a proof, as many sessions as
// can be placed together.

#include <algorithm>
#include <optional>
#include <map>
#include <thread>

#include "solver/search/search.hpp"
#include "solver/trace.hpp"
#include "solver/week/local_search.hpp"

namespace vorne::solver {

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

// The SAT solver's week, once its rooms can be shared out (else a cut is laid for the next
// solve); answers whether it was published.
bool Search::publish_if_rooms_fit(SatSolver& sat, const char* found_by) {
  const auto choices = decode(sat);
  if (!check_rooms(choices)) return false;
  publish_complete(choices, found_by);
  return true;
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
          outcome_name(outcome));
    if (outcome == Outcome::Unknown) return;
    if (outcome == Outcome::Sat) {
      if (publish_if_rooms_fit(sat, found_by)) return;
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

// A session the hint leaves out is most often placed by moving the whole week of the classes it
// is linked to (its year group), the rest of the school held at the hint: where a few links are
// concerned that is solved in about a second, where the full solve takes ten. Each refutation
// frees the two links most of its held starts belong to, until a week comes, less than half the
// hint is held (such a round takes as long as the full solve beside it, and keeps the repair
// below from its turn) or the time is up.
void Search::free_linked_weeks(SatSolver& sat, Clock::time_point until) {
  const auto& units = instance_->units();
  std::vector<bool> freed(instance_->link_count(), false);
  std::size_t hinted = 0;
  for (std::uint32_t unit = 0; unit < units.size(); ++unit) {
    if (hint_[unit] != kUnplaced) {
      ++hinted;
      continue;
    }
    for (std::uint32_t link : instance_->links_of(unit)) freed[link] = true;
  }
  if (std::none_of(freed.begin(), freed.end(), [](bool f) { return f; })) return;
  const auto stop = [this] { return phase1_over(); };
  for (std::uint32_t round = 0; round <= instance_->link_count(); ++round) {
    if (phase1_over() || Clock::now() >= until) return;
    std::vector<std::uint32_t> held;
    std::vector<Lit> assumptions;
    for (std::uint32_t unit = 0; unit < units.size(); ++unit) {
      const auto& links = instance_->links_of(unit);
      if (hint_[unit] == kUnplaced ||
          std::any_of(links.begin(), links.end(),
                      [&](std::uint32_t link) { return freed[link]; })) {
        continue;
      }
      held.push_back(unit);
      assumptions.push_back(encoding_->start(unit, hint_[unit]));
    }
    if (held.size() * 2 < hinted) return;
    const Outcome outcome = sat.solve(assumptions, std::min(until, settings_.deadline), stop);
    trace("linked classes round %u: %zu held -> %s", round, held.size(), outcome_name(outcome));
    if (outcome == Outcome::Unknown) return;
    if (outcome == Outcome::Sat) {
      if (publish_if_rooms_fit(sat, "linked classes")) return;
      continue;
    }
    std::vector<std::uint32_t> failed_in(instance_->link_count(), 0);
    bool any_failed = false;
    for (std::size_t at = 0; at < held.size(); ++at) {
      if (!sat.failed(assumptions[at])) continue;
      any_failed = true;
      for (std::uint32_t link : instance_->links_of(held[at])) ++failed_in[link];
    }
    if (!any_failed) {
      publish_impossible();
      return;
    }
    bool freed_more = false;
    for (int pick = 0; pick < 2; ++pick) {
      const auto most = std::max_element(failed_in.begin(), failed_in.end());
      if (*most == 0) break;
      freed[static_cast<std::size_t>(most - failed_in.begin())] = true;
      *most = 0;
      freed_more = true;
    }
    // Held starts of no class (a teacher's own duties) are left to the other repairs.
    if (!freed_more) return;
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
        publish_if_rooms_fit(sat, "full solve");
      }
    }
    turn *= 1.5;
  }
}

// One of the full solves beside the rest. Their SAT searches differ by seed and by the value
// each tries first: how long a formula's solve takes swings by half from one such draw to the
// next, so the first of several comes sooner.
void Search::full_solve(unsigned draw) {
  const int seed = static_cast<int>(settings_.seed % 1000) + 1 + static_cast<int>(draw);
  SatSolver sat(formula_, true, seed, draw % 2 == 0);
  const auto stop = [this] { return phase1_over(); };
  while (!phase1_over()) {
    const Outcome outcome = sat.solve({}, settings_.deadline, stop);
    trace("full solve %u -> %s", draw, outcome_name(outcome));
    if (outcome == Outcome::Unknown) return;
    if (outcome == Outcome::Unsat) {
      publish_impossible();
      return;
    }
    if (publish_if_rooms_fit(sat, "full solve")) return;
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
  std::vector<std::thread> beside;
  const unsigned draws = solvers_beside_the_first();
  for (unsigned draw = 0; draw < draws; ++draw) {
    beside.emplace_back([this, draw] { full_solve(draw); });
  }
  SatSolver sat(formula_, true, static_cast<int>(settings_.seed % 1000));
  std::vector<Lit> starts;
  for (std::uint32_t unit = 0; unit < instance_->units().size(); ++unit) {
    for (std::uint32_t choice = 0; choice < instance_->units()[unit].starts.size(); ++choice) {
      starts.push_back(encoding_->start(unit, choice));
    }
  }
  sat.freeze(starts);
  const double remaining = seconds_between(Clock::now(), settings_.deadline);
  const Clock::time_point repair_until =
      std::min(after(std::max(5.0, remaining / 4)), settings_.deadline);
  free_linked_weeks(sat, repair_until);
  if (!phase1_over()) {
    repair_hint(sat, hint_, whole_hint ? "hint repaired" : "repair", repair_until, 1000);
  }
  if (!phase1_over()) take_turns(sat);
  for (std::thread& thread : beside) thread.join();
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
// fit together. Under minimal change each unit is also held at its current start, and a
// refutation resting on held starts frees those units to move before any unit is left out: a
// session moves only where its current start cannot stay, and is dropped only where no start
// can take it.
std::vector<std::int32_t> Search::place_most() {
  SatSolver sat(formula_, false, static_cast<int>(settings_.seed % 1000) + 2);
  const std::size_t units = instance_->units().size();
  std::vector<bool> left_out(units, false);
  for (std::uint32_t unit : instance_->stranded_units()) left_out[unit] = true;
  leave_out_counted(left_out);
  std::vector<bool> held(units, false);
  for (std::uint32_t unit = 0; unit < units; ++unit) {
    if (hint_[unit] == kUnplaced) continue;
    sat.prefer(encoding_->start(unit, hint_[unit]));
    held[unit] = problem_.minimal_change;
  }
  std::size_t rounds = 0;
  while (Clock::now() < settings_.deadline) {
    std::vector<Lit> assumptions;
    for (std::uint32_t unit = 0; unit < units; ++unit) {
      if (left_out[unit]) continue;
      assumptions.push_back(encoding_->placed(unit));
      if (held[unit]) assumptions.push_back(encoding_->start(unit, hint_[unit]));
    }
    const Outcome outcome = sat.solve(assumptions, settings_.deadline, nullptr);
    if (outcome == Outcome::Unknown) break;
    if (outcome == Outcome::Sat) {
      const auto choices = decode(sat);
      if (check_rooms(choices)) return choices;
      continue;
    }
    // One unit of the refutation's held starts moves: another refutation names the next, so
    // only as many move as the week needs.
    std::optional<std::uint32_t> to_free;
    for (std::uint32_t unit = 0; unit < units && !to_free; ++unit) {
      if (!left_out[unit] && held[unit] && sat.failed(encoding_->start(unit, hint_[unit]))) {
        to_free = unit;
      }
    }
    if (to_free) {
      held[*to_free] = false;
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

}  // namespace vorne::solver
