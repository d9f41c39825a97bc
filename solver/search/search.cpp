#include "solver/search/search.hpp"

#include <algorithm>

#include "solver/trace.hpp"
#include "solver/week/local_search.hpp"

namespace vorne::solver {

double Search::seconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

Clock::time_point Search::after(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// As far as memory allows: each SAT solver holds its own copy of the formula (about 200 bytes a
// clause: 180 MB for the crossed year groups' 0.9 million), and a large school's formula passes
// three million clauses.
unsigned Search::solvers_beside_the_first() const {
  if (settings_.threads < 2) return 0;
  const std::size_t affordable = std::max<std::size_t>(
      1, kClausesOverAllSolvers / std::max<std::size_t>(1, formula_.clause_count()));
  return static_cast<unsigned>(std::min<std::size_t>(settings_.threads - 1, affordable));
}

std::uint32_t Search::placed_count(const std::vector<std::int32_t>& choices) {
  return static_cast<std::uint32_t>(
      std::count_if(choices.begin(), choices.end(), [](std::int32_t c) { return c != kUnplaced; }));
}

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

std::uint32_t Search::moves_from_hint(const std::vector<std::int32_t>& choices) const {
  std::uint32_t moves = 0;
  for (std::uint32_t unit = 0; unit < choices.size(); ++unit) {
    const bool current =
        instance_->session(instance_->units()[unit].sessions.front()).previous.has_value();
    if (current && hint_[unit] != kUnplaced && choices[unit] != hint_[unit]) ++moves;
  }
  return moves;
}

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
    if (most.empty() || placed_count(most) < best_partial_placed_ ||
        (problem_.minimal_change && placed_count(most) == best_partial_placed_ &&
         moves_from_hint(best_partial_) < moves_from_hint(most))) {
      most = best_partial_;
    }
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
