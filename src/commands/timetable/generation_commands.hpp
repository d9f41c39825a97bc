#pragma once
// Generating the timetable, completing it, stopping a run, and going back to a past timetable.

#include <cstdint>
#include <string>

#include "commands/services.hpp"
#include "json/result.hpp"
#include "model/institution.hpp"
#include "state/app_state.hpp"

namespace vorne::commands {

// Every generation command is refused with "Une génération est déjà en cours." while another
// runs: it would otherwise wait for the project and run after it, its answer arriving a whole
// run later. A run that a cancel met anywhere (attempts, search, solver) is marked cancelled.

// A new timetable from `max_iterations` construction attempts (0 counts as 1) and the search.
// The project stays locked for the whole run; the result enters the history and becomes the
// current timetable, unless it was stopped and is worse than the current one: that one then
// stays, and the answer is the stopped run, for the user to take from the history. A cancel that
// lands before the first attempt makes no timetable: the current one stays and is the answer
// (see scheduler::keep_generation_result).
Result<model::GenerationResult> generate_timetable(AppHandle* app, state::AppState* state,
                                                   GenerationCancelFlag* flag,
                                                   std::uint32_t max_iterations);

// Keeps the current timetable's placements where they still fit and searches for the rest.
Result<model::GenerationResult> complete_timetable(AppHandle* app, state::AppState* state,
                                                   GenerationCancelFlag* flag);

// The exact mode: a heuristic warm start, then the outside solver for `seconds` (kept between 20
// and 1800), its progress relayed as "generation-progress". The project stays locked for the
// whole run. Its result is kept as generate_timetable's is. A failure changes nothing.
Result<model::GenerationResult> generate_exact(AppHandle* app, state::AppState* state,
                                               GenerationCancelFlag* flag, std::uint32_t seconds,
                                               bool minimal_change);

// Asks a running generation to stop: one atomic store, no lock, answered at once.
Status cancel_generation(GenerationCancelFlag* flag);

// Makes a timetable of the history the current one, fitted to the project as it is now, and
// answers the project; an unknown id changes nothing.
// The restored timetable applies from today; the one it replaces keeps the days before.
Result<model::Institution> restore_generation(AppHandle* app, state::AppState* state,
                                              std::string history_id);

}  // namespace vorne::commands
