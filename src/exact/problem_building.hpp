#pragma once

// Building the exact solver's problem from the project. The feasibility test decides which starts
// a session may take, on a model in which nothing is placed, so every hard rule that can judge a
// session alone is already applied; the rules that need the whole week travel as limits. The
// build only reads the project and never fails: whatever it cannot resolve (an id that names no
// record, a kind the problem does not carry) is left out.

#include <optional>
#include <vector>

#include "exact/exact_problem.hpp"
#include "model/institution.hpp"
#include "model/timetable/generation.hpp"

namespace vorne::exact {

// `previous`: the current timetable's placements (none without one); `warm_start`: the
// heuristic timetable computed just before, given to the solver as hints.
exchange::Problem build_exact_problem(
    const model::Institution& project,
    const std::optional<std::vector<model::PlacedActivity>>& previous,
    const std::vector<model::PlacedActivity>& warm_start, bool minimal_change);

}  // namespace vorne::exact
