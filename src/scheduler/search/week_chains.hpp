#pragma once

// A tabu walk of swap chains over a complete week, to settle what it owes to the hard day and
// week rules (RuleDebt: daily minimums and limits, holes, runs, days worked, activities kept
// apart).
//
// A move is a swap chain (swap_chains.hpp): no cell is used twice and every session keeps its
// room. Unlike the moves of the week repair (WeekMoves), a chain is not refused for the day rules
// it breaks on the way: what every rule owes, on the people and activities the chain touches, is
// its cost.
// Each step takes the cheapest chain of one debtor's units to every start, a unit being barred
// for a few steps from a start it has just left (the tabu memory that keeps the walk from
// undoing its last moves at once). A walk of several such steps is a chain of ejections of any
// depth: each step may pay a rule back by breaking another, the next step settling that one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "scheduler/generation/generation_random.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/search/search_facts.hpp"

namespace vorne::scheduler {

// Steps the walk takes at most when nothing else stops it: about 5 s on greece-gymnasio (10,000
// steps a second); the moves that keep every session accepted get the rest of the slice.
inline constexpr std::uint64_t kDefaultChainSteps = 50'000;

struct ChainWalkEnd {
  std::uint64_t owed = 0;   // by the week the walk ends on
  std::uint64_t steps = 0;  // taken
};

// Walks from the week the model and `placements` hold (every unlocked session placed, locked ones
// where they are), and ends on the week owing least that every session's feasibility test
// accepts. Stops once nothing is owed, after `steps` steps, or when `stop` (may be empty, asked
// every few steps) says so. The model and the Placement list change together.
//
// Walks running side by side may share `cutoff`: each stops once it has taken as many steps as
// the first of them needed to settle everything, and lowers it when it settles sooner, so which
// walk settles first never depends on timing.
ChainWalkEnd settle_by_chains(const SearchFacts& facts, SchedulingModel& model,
                              std::vector<Placement>& placements, GenerationRandom& random,
                              const std::function<bool()>& stop,
                              std::atomic<std::uint64_t>* cutoff = nullptr,
                              std::uint64_t steps = kDefaultChainSteps);

}  // namespace vorne::scheduler
