/*
 * Wraps an incremental CaDiCaL solver that keeps what it learned from one call to the next. Each
 * solve first loads the clauses added since the last one, then passes on the assumptions, sets the
 * limits the terminator watches and translates the status. The values and failed assumptions read
 * afterwards belong to that last call, so they must be read before the next one.
 */
#include "solver/sat/sat_solver.hpp"

#include <cadical.hpp>

namespace vorne::solver {

class SatSolver::Stopper : public CaDiCaL::Terminator {
 public:
  bool terminate() override {
    // Reading the clock on every call would cost more than the search it interrupts.
    if (++calls_ % 64 != 0) return false;
    // The stop test may be empty, as when place_most passes nullptr; then only the deadline
    // counts.
    return Clock::now() >= deadline_ || (stop_ && stop_());
  }
  Clock::time_point deadline_;
  std::function<bool()> stop_;

 private:
  unsigned calls_ = 0;
};

SatSolver::SatSolver(const Formula& formula, bool strict, int seed, bool tries_true_first,
                     SolveCalls calls)
    : formula_(formula),
      strict_(strict),
      solver_(std::make_unique<CaDiCaL::Solver>()),
      stopper_(std::make_unique<Stopper>()) {
  // CaDiCaL takes its options before the first clause, so sync comes last.
  solver_->set("quiet", 1);
  // Tuned for satisfiable formulas: most weeks have a solution, and a refutation is found
  // all the same.
  solver_->configure("sat");
  solver_->set("seed", seed);
  if (!tries_true_first) solver_->set("phase", 0);
  if (calls == SolveCalls::ManyShort) {
    solver_->set("inprocessing", 0);
    solver_->set("rephase", 0);
  }
  solver_->connect_terminator(stopper_.get());
  sync();
}

// stopper_ is declared after solver_ and so destroyed first; disconnecting keeps the solver from
// holding a dangling pointer.
SatSolver::~SatSolver() { solver_->disconnect_terminator(); }

void SatSolver::sync() {
  const auto load = [&](ClauseGroup group, std::size_t& loaded) {
    std::size_t until = 0;
    for (int lit : formula_.clauses_since(group, loaded, until)) solver_->add(lit);
    loaded = until;
  };
  load(ClauseGroup::Base, loaded_base_);
  if (strict_) load(ClauseGroup::Strict, loaded_strict_);
  // Variables that no clause names yet are still read and assumed.
  solver_->reserve(formula_.vars());
}

void SatSolver::freeze(const std::vector<Lit>& lits) {
  for (Lit lit : lits) {
    if (!is_constant(lit)) solver_->freeze(lit);
  }
}

Outcome SatSolver::solve(const std::vector<Lit>& assumptions, Clock::time_point deadline,
                         const std::function<bool()>& stop) {
  sync();
  for (Lit lit : assumptions) {
    if (lit == kTrue) continue;
    if (lit == kFalse) return Outcome::Unsat;
    // CaDiCaL drops assumptions after each solve, so callers give the full list every time.
    solver_->assume(lit);
  }
  stopper_->deadline_ = deadline;
  stopper_->stop_ = stop;
  const int status = solver_->solve();
  if (status == 10) return Outcome::Sat;
  if (status == 20) return Outcome::Unsat;
  return Outcome::Unknown;
}

bool SatSolver::holds(Lit lit) const {
  if (lit == kTrue) return true;
  if (lit == kFalse) return false;
  return solver_->val(lit) > 0;
}

bool SatSolver::failed(Lit lit) const {
  if (is_constant(lit)) return false;
  return solver_->failed(lit);
}

void SatSolver::prefer(Lit lit) {
  // This forces nothing: the search may still settle on the other value.
  if (!is_constant(lit)) solver_->phase(lit);
}

}  // namespace vorne::solver
