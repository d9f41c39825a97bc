#pragma once

// Local search on the week: moves of one unit to another of its starts, and swaps of the starts
// of two units that share a teacher or a set, chosen by a tabu search. Hard rules weigh as
// penalties. It serves both phases: first to reach a legal complete week (it then hands the
// week to the SAT solver to confirm), then to lower the penalty of a legal one.

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "solver/sat/sat_solver.hpp"
#include "solver/week/week.hpp"

namespace vorne::solver {

class LocalSearch {
 public:
  LocalSearch(Week& week, std::uint64_t seed);

  // Places every unit (its hint when it has one) at a start that breaks the fewest rules.
  void complete(const std::vector<std::int32_t>& hint);
  // Lowers the breach of the hard rules; true when the week became legal.
  bool repair(Clock::time_point deadline, const std::function<bool()>& stop);
  // Lowers the penalty of a legal week (moves first under minimal change); `better` hears of
  // each legal week better than the last one it heard of. Returns when the deadline passes.
  void improve(Clock::time_point deadline, const std::function<bool()>& stop,
               const std::function<void(const Week&)>& better);
  std::uint64_t iterations() const { return iteration_; }

 private:
  struct Move {
    std::uint32_t unit = 0;
    std::int32_t choice = kUnplaced;
    std::uint32_t other = 0;  // a swap's second unit, or the first again
    std::int32_t other_choice = kUnplaced;
  };
  std::int64_t score(const Cost& cost) const;
  std::int64_t try_move(const Move& move);
  void apply(const Move& move);
  bool pick(std::uint32_t unit, std::int64_t best_known, Move& chosen, std::int64_t& chosen_score);
  std::int32_t choice_at(std::uint32_t unit, std::uint32_t day, std::uint32_t period) const;
  std::uint32_t breaching_unit();

  Week& week_;
  std::mt19937_64 random_;
  std::vector<std::vector<std::uint64_t>> tabu_;  // [unit][choice]: iteration it is free again
  std::uint64_t iteration_ = 0;
  bool improving_ = false;
};

}  // namespace vorne::solver
