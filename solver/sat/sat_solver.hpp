#pragma once

// One CaDiCaL solver over the formula, loaded group by group and topped up with the clauses
// added since (cuts found while checking rooms, the penalty bound). A call stops when its
// deadline passes or the stop test says so; a later call picks up where it left off.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "solver/sat/formula.hpp"

namespace CaDiCaL {
class Solver;
}

namespace vorne::solver {

using Clock = std::chrono::steady_clock;

enum class Outcome { Sat, Unsat, Unknown };

// For the trace.
inline const char* outcome_name(Outcome outcome) {
  return outcome == Outcome::Sat ? "sat" : outcome == Outcome::Unsat ? "unsat" : "unknown";
}

// How the solver will be called. ManyShort: many short calls under assumptions that hold most
// of the week (a polish's bound), run without CaDiCaL's inprocessing (probing, vivification,
// elimination over the whole formula), which can then take much of each call's time, and
// without its rephasing, which trades the best week's values given before each call (prefer)
// for others: the calls search next to the best week.
enum class SolveCalls { Few, ManyShort };

class SatSolver {
 public:
  // `strict`: also the clauses that only a complete week satisfies. `tries_true_first`: the
  // value a decision gives a variable that has none saved or preferred.
  SatSolver(const Formula& formula, bool strict, int seed, bool tries_true_first = true,
            SolveCalls calls = SolveCalls::Few);
  ~SatSolver();
  SatSolver(const SatSolver&) = delete;
  SatSolver& operator=(const SatSolver&) = delete;

  // Loads what the formula gained since the last call.
  void sync();
  // Keeps these variables out of elimination: they are assumed or read later.
  void freeze(const std::vector<Lit>& lits);

  Outcome solve(const std::vector<Lit>& assumptions, Clock::time_point deadline,
                const std::function<bool()>& stop);
  // After Sat: the literal's value; constants answer for themselves.
  bool holds(Lit lit) const;
  // After Unsat under assumptions: whether the assumption took part in the refutation.
  bool failed(Lit lit) const;
  void prefer(Lit lit);  // the phase tried first for the literal's variable

 private:
  class Stopper;

  const Formula& formula_;
  bool strict_;
  std::unique_ptr<CaDiCaL::Solver> solver_;
  std::unique_ptr<Stopper> stopper_;
  std::size_t loaded_base_ = 0;
  std::size_t loaded_strict_ = 0;
};

}  // namespace vorne::solver
