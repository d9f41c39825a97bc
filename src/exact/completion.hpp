#pragma once

// The solver's answer is a proposal, not a timetable. The completion replays it on a fresh model
// of the project: locked sessions and synchronised option groups first, then each proposed start
// in day and period order, accepted only where every hard rule holds (what is refused is retried
// in passes that go through each day backward and forward in turn), then the heuristic repair for
// what is still missing, and last the same report as a heuristic run, with the solver's notes ahead
// of it. Whatever the solver proposed, a timetable comes out: positions outside the problem are
// skipped, rooms outside it count as none.

#include <string>
#include <vector>

#include "exact/solver_exchange.hpp"
#include "model/institution.hpp"
#include "model/timetable/generation.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::exact {

inline constexpr std::size_t kVerificationPasses = 6;

// `notes` open the diagnostics (the interruption note already first when `cancelled`). A
// cancelled run gets no repair and no quality breakdown.
model::GenerationResult complete_from_solver_result(const model::Institution& project,
                                                    const std::vector<SolverPlacement>& proposal,
                                                    bool cancelled, std::vector<std::string> notes,
                                                    scheduler::GenerationRandom& random,
                                                    const scheduler::GenerationScoring& scoring);

// How many proposed starts the completion refused (and repaired around), read from its note: 0
// without one.
std::size_t refused_starts(const model::GenerationResult& completed);

}  // namespace vorne::exact
