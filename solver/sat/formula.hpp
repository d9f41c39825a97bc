#pragma once

// A CNF formula built once and loaded into one or more SAT solvers. Literals may be the constants
// kTrue and kFalse, which are folded away as clauses are added: a locked session makes its cells
// constant, so the rules about it shrink to what the search can still change. A clause that the
// constants alone falsify comes from locks that break a rule among themselves; it is dropped, so
// the week is solved around the locks as they stand.
//
// Clauses are kept in groups so that a solver can leave some out: the strict group holds what
// is only true of a complete week (every session placed, and what follows from it).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

namespace vorne::solver {

using Lit = int;
inline constexpr Lit kTrue = std::numeric_limits<int>::max();
inline constexpr Lit kFalse = -kTrue;

inline bool is_constant(Lit lit) { return lit == kTrue || lit == kFalse; }

enum class ClauseGroup : std::uint8_t { Base, Strict };

class Formula {
 public:
  Lit new_var();
  int vars() const { return vars_; }

  // Thread-safe: solvers read while lazy cuts are added.
  void add(std::vector<Lit> clause);
  void add(std::initializer_list<Lit> clause) { add(std::vector<Lit>(clause)); }
  void set_group(ClauseGroup group) { group_ = group; }

  // The clauses of a group from `from` on (positions in its flat list, each clause ended by 0).
  std::vector<int> clauses_since(ClauseGroup group, std::size_t from, std::size_t& until) const;
  std::size_t clause_count() const;
  std::size_t dropped() const { return dropped_; }

  // Gates. `or_of` is exact (the result holds exactly when one input does); `or_upper` only
  // follows its inputs upward, for a literal used negatively or counted in a penalty.
  Lit or_of(const std::vector<Lit>& inputs);
  Lit or_upper(const std::vector<Lit>& inputs);
  Lit and_upper(const std::vector<Lit>& inputs);

  // At most one input true; returns the exact OR of the inputs.
  Lit at_most_one(const std::vector<Lit>& inputs);
  void at_most(const std::vector<Lit>& inputs, std::uint32_t bound);
  // Unary count: result[j] holds when at least j + 1 inputs hold, for j below `cap`. Upward
  // only, unless `exact`: then result[j] also implies the count.
  std::vector<Lit> count(const std::vector<Lit>& inputs, std::uint32_t cap, bool exact);

 private:
  std::vector<Lit> merge(const std::vector<Lit>& left, const std::vector<Lit>& right,
                         std::uint32_t cap, bool exact);
  std::vector<Lit> count_free(const std::vector<Lit>& inputs, std::size_t begin, std::size_t end,
                              std::uint32_t cap, bool exact);

  mutable std::mutex mutex_;
  int vars_ = 0;
  ClauseGroup group_ = ClauseGroup::Base;
  std::vector<int> base_;
  std::vector<int> strict_;
  std::size_t clauses_ = 0;
  std::size_t dropped_ = 0;
};

}  // namespace vorne::solver
