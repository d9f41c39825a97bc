/*
 * Changes a week step by step, moving one unit or exchanging the times of two, and takes the least
 * bad change even when it makes the week worse. complete, repair and improve first set improving_,
 * which decides what score counts; pick then tries a unit's moves on the shared week, undoing
 * each, and the chosen one is applied. tabu_ and iteration_ carry over between calls, so a start
 * just left stays barred for a while. The week is held by reference, must outlive the search, and
 * carries the result.
 */
#include "solver/week/local_search.hpp"

#include <algorithm>
#include <limits>

namespace vorne::solver {
namespace {

// In score, one hard breach weighs 1000 * 100000 = 100000000 and one move 100000. Hard breaches
// thus outrank moves, and moves outrank penalty, as long as moves stay below 1000 and penalty
// below 100000.
constexpr std::int64_t kHardWeight = 1000;
constexpr std::int64_t kMoveWeight = 100000;
constexpr std::size_t kSwapsTried = 12;
constexpr std::uint64_t kStallMoves = 2000;

}  // namespace

LocalSearch::LocalSearch(Week& week, std::uint64_t seed) : week_(week), random_(seed) {
  const auto& units = week.instance().units();
  // Each inner size equals the unit's number of starts and is read as that count later. Zero bars
  // nothing, since a start is tabu while its entry exceeds iteration_.
  tabu_.resize(units.size());
  for (std::uint32_t unit = 0; unit < units.size(); ++unit) {
    tabu_[unit].assign(units[unit].starts.size(), 0);
  }
}

std::int64_t LocalSearch::score(const Cost& cost) const {
  if (!improving_) return cost.hard;
  const std::int64_t moves = week_.instance().problem().minimal_change ? cost.moves : 0;
  return cost.hard * kHardWeight * kMoveWeight + moves * kMoveWeight + cost.penalty;
}

// Finds which of the unit's starts lies at this day and period by binary search, so the starts
// must be sorted by day, then period. kUnplaced means the unit has no such start.
std::int32_t LocalSearch::choice_at(std::uint32_t unit, std::uint32_t day,
                                    std::uint32_t period) const {
  const auto& starts = week_.instance().units()[unit].starts;
  const auto found =
      std::lower_bound(starts.begin(), starts.end(), std::pair{day, period},
                       [](const UnitStart& start, std::pair<std::uint32_t, std::uint32_t> at) {
                         return std::pair{start.day, start.period} < at;
                       });
  if (found == starts.end() || found->day != day || found->period != period) return kUnplaced;
  return static_cast<std::int32_t>(found - starts.begin());
}

void LocalSearch::apply(const Move& move) {
  week_.set(move.unit, move.choice);
  if (move.other != move.unit) week_.set(move.other, move.other_choice);
}

// Scores a move by making it for real and then putting both units back, so the old choices must be
// read before apply.
std::int64_t LocalSearch::try_move(const Move& move) {
  const std::int32_t first = week_.choice(move.unit);
  const std::int32_t second = week_.choice(move.other);
  apply(move);
  const std::int64_t result = score(week_.cost());
  week_.set(move.unit, first);
  if (move.other != move.unit) week_.set(move.other, second);
  return result;
}

// The best move of the unit (a start of its own, or a swap with a unit it shares someone with)
// that is not tabu, unless it beats the best week seen.
bool LocalSearch::pick(std::uint32_t unit, std::int64_t best_known, Move& chosen,
                       std::int64_t& chosen_score) {
  // The maximum doubles as the sign that no move was accepted, which the return value tests.
  chosen_score = std::numeric_limits<std::int64_t>::max();
  std::uint32_t ties = 0;
  const auto consider = [&](const Move& move, bool tabu) {
    const std::int64_t value = try_move(move);
    if (tabu && value >= best_known) return;
    if (value < chosen_score) {
      chosen_score = value;
      chosen = move;
      // Ties are drawn evenly in one pass: a second equal move replaces the first with chance 1/2,
      // a third with chance 1/3, so each of three ends up kept with chance 1/3.
      ties = 1;
    } else if (value == chosen_score &&
               std::uniform_int_distribution<std::uint32_t>(0, ties++)(random_) == 0) {
      chosen = move;
    }
  };
  const std::int32_t current = week_.choice(unit);
  const auto count = static_cast<std::int32_t>(tabu_[unit].size());
  for (std::int32_t choice = 0; choice < count; ++choice) {
    if (choice == current) continue;
    consider({unit, choice, unit, choice}, tabu_[unit][choice] > iteration_);
  }
  const auto& related = week_.related(unit);
  if (current != kUnplaced && !related.empty()) {
    const UnitStart& here = week_.instance().units()[unit].starts[current];
    for (std::size_t tried = 0; tried < std::min(kSwapsTried, related.size()); ++tried) {
      const std::uint32_t other =
          related[std::uniform_int_distribution<std::size_t>(0, related.size() - 1)(random_)];
      const std::int32_t there = week_.choice(other);
      if (there == kUnplaced) continue;
      const UnitStart& start = week_.instance().units()[other].starts[there];
      const std::int32_t mine = choice_at(unit, start.day, start.period);
      const std::int32_t theirs = choice_at(other, here.day, here.period);
      // A swap needs each unit to have a start at the other's time. When mine equals current, both
      // already start together and nothing would change.
      if (mine == kUnplaced || theirs == kUnplaced || mine == current) continue;
      consider({unit, mine, other, theirs},
               tabu_[unit][mine] > iteration_ || tabu_[other][theirs] > iteration_);
    }
  }
  return chosen_score != std::numeric_limits<std::int64_t>::max();
}

// Needs at least one breach, since the draw ends at breaches() - 1. A breach may name no unit to
// move, so up to eight are drawn before falling back to any unit.
std::uint32_t LocalSearch::breaching_unit() {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::size_t breach =
        std::uniform_int_distribution<std::size_t>(0, week_.breaches() - 1)(random_);
    const auto units = week_.units_of_breach(breach);
    if (!units.empty()) {
      return units[std::uniform_int_distribution<std::size_t>(0, units.size() - 1)(random_)];
    }
  }
  return std::uniform_int_distribution<std::uint32_t>(
      0, static_cast<std::uint32_t>(tabu_.size() - 1))(random_);
}

void LocalSearch::complete(const std::vector<std::int32_t>& hint) {
  improving_ = false;
  std::vector<std::uint32_t> open;
  for (std::uint32_t unit = 0; unit < tabu_.size(); ++unit) {
    if (tabu_[unit].empty()) continue;
    if (unit < hint.size() && hint[unit] != kUnplaced) {
      week_.set(unit, hint[unit]);
    } else if (week_.choice(unit) == kUnplaced) {
      open.push_back(unit);
    }
  }
  // The least free first.
  std::stable_sort(open.begin(), open.end(), [&](std::uint32_t a, std::uint32_t b) {
    return tabu_[a].size() < tabu_[b].size();
  });
  for (std::uint32_t unit : open) {
    Move best;
    std::int64_t value = 0;
    // The lowest bound lets no tabu move through. An unplaced unit has no swaps, so pick weighs
    // its own starts against the units placed so far.
    if (pick(unit, std::numeric_limits<std::int64_t>::min(), best, value)) apply(best);
  }
}

bool LocalSearch::repair(Clock::time_point deadline, const std::function<bool()>& stop) {
  improving_ = false;
  std::vector<std::int32_t> best = week_.choices();
  std::int64_t best_score = score(week_.cost());
  std::uint64_t since_best = 0;
  while (week_.cost().hard > 0) {
    // The clock and stop are asked once per 32 iterations. The counter rises before any continue,
    // so units that yield no move still bring the loop back to this check.
    if (iteration_ % 32 == 0 && (Clock::now() >= deadline || (stop && stop()))) break;
    ++iteration_;
    const std::uint32_t unit = breaching_unit();
    if (tabu_[unit].empty()) continue;
    const std::int32_t old = week_.choice(unit);
    Move move;
    std::int64_t value = 0;
    if (!pick(unit, best_score, move, value)) continue;
    apply(move);
    if (old != kUnplaced) {
      // Bars the start for the next 6 to 15 iterations: left at iteration 100 with a draw of 4, it
      // gets 111 and is free again at 111.
      tabu_[unit][old] = iteration_ + 7 + random_() % 10;
    }
    if (value < best_score) {
      best_score = value;
      best = week_.choices();
      since_best = 0;
    } else if (++since_best > kStallMoves) {
      // Start again from the best week, shaken a little.
      week_.assign(best);
      for (int shake = 0; shake < 3 && week_.breaches() > 0; ++shake) {
        const std::uint32_t shaken = breaching_unit();
        if (tabu_[shaken].empty()) continue;
        week_.set(shaken, static_cast<std::int32_t>(random_() % tabu_[shaken].size()));
      }
      since_best = 0;
    }
  }
  // The loop may have ended on a week worse than the best one seen.
  if (week_.cost().hard > 0) week_.assign(best);
  return week_.cost().hard == 0 && week_.unplaced() == 0;
}

void LocalSearch::improve(Clock::time_point deadline, const std::function<bool()>& stop,
                          const std::function<void(const Week&)>& better) {
  improving_ = true;
  std::vector<std::int32_t> best = week_.choices();
  std::int64_t best_score = score(week_.cost());
  std::uint64_t since_best = 0;
  const auto units = static_cast<std::uint32_t>(tabu_.size());
  if (units == 0) return;
  for (;;) {
    if (iteration_ % 16 == 0 && (Clock::now() >= deadline || (stop && stop()))) break;
    ++iteration_;
    const std::uint32_t unit =
        week_.breaches() > 0 && random_() % 2 == 0
            ? breaching_unit()
            : std::uniform_int_distribution<std::uint32_t>(0, units - 1)(random_);
    if (tabu_[unit].size() < 2) continue;
    const std::int32_t old = week_.choice(unit);
    Move move;
    std::int64_t value = 0;
    if (!pick(unit, best_score, move, value)) continue;
    apply(move);
    if (old != kUnplaced) tabu_[unit][old] = iteration_ + 7 + random_() % 10;
    // The search may pass through breached weeks, but only a legal, complete one becomes best.
    // What is restored at the end is therefore the starting week or the last one reported.
    if (value < best_score && week_.cost().hard == 0 && week_.unplaced() == 0) {
      best_score = value;
      best = week_.choices();
      since_best = 0;
      better(week_);
    } else if (++since_best > kStallMoves * 4) {
      week_.assign(best);
      since_best = 0;
    }
  }
  week_.assign(best);
}

}  // namespace vorne::solver
