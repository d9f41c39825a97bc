#pragma once

// Which displaced weeks get rounds of rebuild around their debt, and which rebuilt week takes
// the place of the one it came from.
//
// A complete week that owes something to the hard day and week rules gets them; so does a week
// with one session (or one option group's block) out that owes and whose displacement has stopped
// placing. On cem-tight-large seed 6 (three threads) a teacher with four lessons of four blocks on
// different days, four days at most, worked five days, and one lesson of one of his classes stayed
// out: the displacement cannot take a day from him (it moves one session at a time and each of his
// lessons needs one block on each of his days), so the week never came complete and never reached
// the round that keeps him off a day, and the run ended at its budget with the session out. The
// first such round placed everything and settled the week.
//
// A rebuilt week replaces the kept one when it has fewer sessions out, or as many and owes no
// more; one with more sessions out never does.

#include <cstddef>
#include <cstdint>

namespace vorne::scheduler {

// A displaced week with this many units out or fewer (an option group's block counting once: its
// lessons are placed together) is rebuilt around its debt once the displacement has gone flat on
// it. At two, cem-tight-large seed 6 (two threads) had a week of two out rebuilt to one owing
// nothing with the same two out, and ended there at its budget (clean in 28.6 s before, the two
// threads on one core). Counted in sessions, cem-tight-medium seed 3 (one thread) kept the second
// block of an English group of two lessons out, two sessions, for 90 slices and 58 s, and never
// reached a round; counted in units, its sixth round settled the week at 5.5 s.
inline constexpr std::size_t kRebuiltWhileOut = 1;

struct RebuildStanding {
  std::size_t unplaced = 0;
  std::uint64_t debt = 0;  // week_rule_debt
};

bool rebuilds_around_debt(const RebuildStanding& week, bool displacement_flat);

bool rebuilt_week_replaces(const RebuildStanding& rebuilt, const RebuildStanding& kept);

}  // namespace vorne::scheduler
