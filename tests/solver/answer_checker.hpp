#pragma once

// An answer judged against the problem by the meaning of each rule, with no part of the solver:
// where every session stands, who is busy when, and how each day of each teacher and set looks.
// It says what is wrong, in words a failing test can print, and what the week's penalty is.
//
// A student set's day is measured as the application measures it: a group's lessons occupy its
// member classes (their clashes, daily periods, runs, days and holes count them), while a set's
// shortest day and, again, its holes are measured on the lessons that name it. The tests say
// which classes are members of which group.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "exact/exact.hpp"

namespace vorne::solver::testing {

struct Verdict {
  std::vector<std::string> faults;
  std::size_t placed = 0;
  std::int64_t penalty = 0;  // avoided slots, soft limits, DifferentDay blocks on days side by side
  std::int64_t moves = 0;    // sessions placed away from their previous start, or not placed
  bool legal() const { return faults.empty(); }
};

// group set position -> its member classes
using Members = std::map<std::uint64_t, std::vector<std::uint64_t>>;

// `complete`: every session must be placed.
Verdict check_answer(const exchange::Problem& problem, const exact::SolverOutput& answer,
                     bool complete, const Members& members = {});

}  // namespace vorne::solver::testing
