#pragma once

// The penalty of the improvement phase as literals, one per unit of penalty: the avoided slots
// each start hits, the excess over each soft limit of a teacher or set (measured on the lessons
// that name it, as the report does) and the DifferentDay blocks on neighbouring days. Under
// minimal change, one literal per session away from its previous start.

#include <cstdint>
#include <vector>

#include "solver/sat/encoding.hpp"

namespace vorne::solver {

class Objective {
 public:
  explicit Objective(Encoding& encoding);

  const std::vector<Lit>& penalty() const { return penalty_; }
  const std::vector<Lit>& moves() const { return moves_; }

 private:
  void start_costs();
  void soft_limits(std::uint32_t entity);
  void neighbouring_days();
  void add_excess(const std::vector<Lit>& counted, std::uint32_t limit);

  Encoding& encoding_;
  Formula& formula_;
  std::vector<Lit> penalty_;
  std::vector<Lit> moves_;
};

// A bound on a sum of literals, tightened by assumption: `at_most(k)` is the literal to assume
// for "at most k of them hold", for k below the cap it was built with.
class Bound {
 public:
  Bound(Formula& formula, const std::vector<Lit>& lits, std::uint32_t cap);
  Lit at_most(std::uint32_t k) const { return k < counted_.size() ? -counted_[k] : kTrue; }
  std::uint32_t cap() const { return static_cast<std::uint32_t>(counted_.size()); }

 private:
  std::vector<Lit> counted_;
};

}  // namespace vorne::solver
