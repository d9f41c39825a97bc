/*
 * Builds logic gates and counting constraints out of clauses, kept as flat integer lists, one per
 * group, with 0 closing each clause. The gates and counters fold constants first, then take fresh
 * variables from new_var and pass their clauses to add, which simplifies and stores them. The
 * mutex is taken per variable and per clause, so a concurrent reader gets whole clauses but
 * possibly only part of a gate.
 */
#include "solver/sat/formula.hpp"

#include <algorithm>

namespace vorne::solver {

Lit Formula::new_var() {
  std::lock_guard lock(mutex_);
  return ++vars_;
}

void Formula::add(std::vector<Lit> clause) {
  std::size_t kept = 0;
  for (Lit lit : clause) {
    if (lit == kTrue) return;
    // Compacts in place: kept never passes the read position, so no unread literal is overwritten.
    if (lit != kFalse) clause[kept++] = lit;
  }
  clause.resize(kept);
  std::sort(clause.begin(), clause.end());
  clause.erase(std::unique(clause.begin(), clause.end()), clause.end());
  for (Lit lit : clause) {
    // A clause holding both x and -x is always true and is not stored. For example {5, -3, 3, 5}
    // sorts to {-3, 3, 5} and is dropped.
    if (std::binary_search(clause.begin(), clause.end(), -lit)) return;
  }
  std::lock_guard lock(mutex_);
  // An empty clause is only tallied and never reaches the lists. To state a contradiction, add v
  // and -v as unit clauses over a new variable, as encode_implied does.
  if (clause.empty()) {
    ++dropped_;
    return;
  }
  std::vector<int>& list = group_ == ClauseGroup::Base ? base_ : strict_;
  list.insert(list.end(), clause.begin(), clause.end());
  list.push_back(0);
  ++clauses_;
}

// Positions count integers, closing zeros included, not clauses. Pass the returned until as the
// next from to get only what was added since; a from beyond the end gives an empty list.
std::vector<int> Formula::clauses_since(ClauseGroup group, std::size_t from,
                                        std::size_t& until) const {
  std::lock_guard lock(mutex_);
  const std::vector<int>& list = group == ClauseGroup::Base ? base_ : strict_;
  until = list.size();
  return std::vector<int>(list.begin() + static_cast<std::ptrdiff_t>(std::min(from, list.size())),
                          list.end());
}

std::size_t Formula::clause_count() const {
  std::lock_guard lock(mutex_);
  return clauses_;
}

namespace {

// The inputs that are not constant; `decided` when one input settles the gate alone.
std::vector<Lit> live_inputs(const std::vector<Lit>& inputs, Lit deciding, bool& decided) {
  std::vector<Lit> live;
  decided = false;
  for (Lit lit : inputs) {
    if (lit == deciding) {
      decided = true;
      return {};
    }
    if (lit != -deciding) live.push_back(lit);
  }
  return live;
}

// The inputs that are not constant, and how many are constantly true.
std::vector<Lit> counted_inputs(const std::vector<Lit>& inputs, std::uint32_t& trues) {
  std::vector<Lit> live;
  trues = 0;
  for (Lit lit : inputs) {
    if (lit == kTrue) {
      ++trues;
    } else if (lit != kFalse) {
      live.push_back(lit);
    }
  }
  return live;
}

}  // namespace

Lit Formula::or_of(const std::vector<Lit>& inputs) {
  bool decided = false;
  const std::vector<Lit> live = live_inputs(inputs, kTrue, decided);
  if (decided) return kTrue;
  if (live.empty()) return kFalse;
  if (live.size() == 1) return live.front();
  const Lit out = new_var();
  // The clause for the other direction: out may hold only if some input does. This makes the gate
  // exact, so its literal can be used in either sign.
  std::vector<Lit> back{-out};
  for (Lit lit : live) {
    add({-lit, out});
    back.push_back(lit);
  }
  add(std::move(back));
  return out;
}

Lit Formula::or_upper(const std::vector<Lit>& inputs) {
  bool decided = false;
  const std::vector<Lit> live = live_inputs(inputs, kTrue, decided);
  if (decided) return kTrue;
  if (live.empty()) return kFalse;
  if (live.size() == 1) return live.front();
  const Lit out = new_var();
  for (Lit lit : live) add({-lit, out});
  return out;
}

// One clause suffices: for inputs a and b it is {out, -a, -b}. Out is forced when all inputs hold
// but may also be true otherwise.
Lit Formula::and_upper(const std::vector<Lit>& inputs) {
  bool decided = false;
  const std::vector<Lit> live = live_inputs(inputs, kFalse, decided);
  if (decided) return kFalse;
  if (live.empty()) return kTrue;
  if (live.size() == 1) return live.front();
  const Lit out = new_var();
  std::vector<Lit> clause{out};
  for (Lit lit : live) clause.push_back(-lit);
  add(std::move(clause));
  return out;
}

// Sequential form: prefix[i] is the exact OR of the first i + 1 inputs, and an input may hold
// only when no earlier one does. Small lists are paired directly.
Lit Formula::at_most_one(const std::vector<Lit>& inputs) {
  std::uint32_t trues = 0;
  const std::vector<Lit> live = counted_inputs(inputs, trues);
  if (trues > 0) {
    // Held by a lock: nothing else may come, whatever the locks do among themselves.
    for (Lit lit : live) add({-lit});
    return kTrue;
  }
  // At five inputs both forms take 16 clauses, but pairs with the OR need one new variable against
  // four. At six, the pairs need 22 clauses against 20.
  if (live.size() <= 5) {
    for (std::size_t a = 0; a < live.size(); ++a) {
      for (std::size_t b = a + 1; b < live.size(); ++b) add({-live[a], -live[b]});
    }
    return or_of(live);
  }
  Lit prefix = live.front();
  for (std::size_t at = 1; at < live.size(); ++at) {
    const Lit next = new_var();
    add({-live[at], -prefix});
    add({-live[at], next});
    add({-prefix, next});
    add({-next, prefix, live[at]});
    prefix = next;
  }
  return prefix;
}

void Formula::at_most(const std::vector<Lit>& inputs, std::uint32_t bound) {
  std::uint32_t trues = 0;
  const std::vector<Lit> live = counted_inputs(inputs, trues);
  // Locks beyond the bound stay; nothing more may join them.
  const std::uint32_t room = trues >= bound ? 0 : bound - trues;
  if (live.size() <= room) return;
  if (room == 0) {
    for (Lit lit : live) add({-lit});
    return;
  }
  if (room == 1) {
    at_most_one(live);
    return;
  }
  // With bound 4, two constant trues and five live inputs, room is 2, so "at least 3" is built and
  // forbidden. The one-way count is enough, because the literal is only used negated.
  const std::vector<Lit> counted = count(live, room + 1, false);
  add({-counted[room]});
}

// Entry j of the result means "at least j + 1 inputs hold", and there are exactly cap entries.
// With one constant true, live inputs a and b and cap 4, they are kTrue, "a or b", "a and b",
// kFalse.
std::vector<Lit> Formula::count(const std::vector<Lit>& inputs, std::uint32_t cap, bool exact) {
  std::uint32_t trues = 0;
  const std::vector<Lit> live = counted_inputs(inputs, trues);
  std::vector<Lit> result;
  for (std::uint32_t j = 0; j < std::min(trues, cap); ++j) result.push_back(kTrue);
  if (result.size() < cap && !live.empty()) {
    const auto rest =
        count_free(live, 0, live.size(), cap - static_cast<std::uint32_t>(result.size()), exact);
    result.insert(result.end(), rest.begin(), rest.end());
  }
  while (result.size() < cap) result.push_back(kFalse);
  return result;
}

std::vector<Lit> Formula::count_free(const std::vector<Lit>& inputs, std::size_t begin,
                                     std::size_t end, std::uint32_t cap, bool exact) {
  // A single input is its own unary count. The range must not be empty, or the halving would never
  // end; count checks this before calling.
  if (end - begin == 1) return {inputs[begin]};
  const std::size_t middle = begin + (end - begin) / 2;
  return merge(count_free(inputs, begin, middle, cap, exact),
               count_free(inputs, middle, end, cap, exact), cap, exact);
}

// Totalizer node: out[k - 1] for "at least k" from the two halves' unary counts.
std::vector<Lit> Formula::merge(const std::vector<Lit>& left, const std::vector<Lit>& right,
                                std::uint32_t cap, bool exact) {
  const std::size_t size = std::min<std::size_t>(cap, left.size() + right.size());
  std::vector<Lit> out(size);
  for (Lit& lit : out) lit = new_var();
  const auto at = [](const std::vector<Lit>& unary, std::size_t k) {
    return k == 0 ? kTrue : (k <= unary.size() ? unary[k - 1] : kFalse);
  };
  for (std::size_t i = 0; i <= left.size(); ++i) {
    for (std::size_t j = 0; j <= right.size(); ++j) {
      if (i + j == 0) continue;
      // Sums above the cap share the last output. Once a sum reaches it, a larger j adds nothing,
      // because a half that counts j + 1 has its literal for j forced as well.
      const std::size_t k = std::min(i + j, size);
      add({-at(left, i), -at(right, j), out[k - 1]});
      if (i + j >= size) break;
    }
  }
  if (!exact) return out;
  for (std::size_t i = 0; i <= left.size(); ++i) {
    for (std::size_t j = 0; j <= right.size(); ++j) {
      // The reverse direction: if the left half has at most i and the right at most j, the total
      // cannot reach i + j + 1. For i = 1 and j = 0 the clause is {left[1], right[0], -out[1]}. A
      // caller that requires a count, as the minimum per day does, needs these clauses.
      if (i + j + 1 > size) break;
      const Lit a = i + 1 <= left.size() ? left[i] : kFalse;
      const Lit b = j + 1 <= right.size() ? right[j] : kFalse;
      add({a, b, -out[i + j]});
    }
  }
  return out;
}

}  // namespace vorne::solver
