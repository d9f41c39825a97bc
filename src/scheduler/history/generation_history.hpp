#pragma once

// The project's past timetables, kept so the user can go back to one. Every kind of generation
// settles its outcome here, so the history is written in one place.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/institution.hpp"
#include "model/timetable/generation.hpp"

namespace vorne::scheduler {

inline constexpr std::size_t kGenerationHistoryLimit = 15;

// Appends {id, generated_at, result} to the history, oldest first, then drops the oldest entries
// past the limit. A stopped run's result is recorded like any other: when it becomes the
// timetable in use, the timetable it replaced can still be restored from the entry before; when
// it does not, it can be taken from its own entry.
void record_generation_history(model::Institution& project, const model::GenerationResult& result,
                               std::string id, std::uint64_t generated_at);

// Whether a stopped run's result is worse than the timetable it would replace: fewer sessions
// placed, or as many with more soft violations.
bool worse_than_current(const model::GenerationResult& made,
                        const model::GenerationResult& current);

// Records a run's result and makes it the current timetable; answers what the command answers.
// A stopped run that is worse than the current timetable is recorded but does not replace it:
// taking it is the user's choice (from the history), and a run stopped by the program's end never
// puts a worse timetable in place. The answer is then the stopped run, so the interface can offer
// it.
// A run that made no timetable (`made` empty: cancelled before its first attempt) changes
// nothing, so the user's timetable survives: the answer is that timetable, or an empty result
// marked cancelled when there is none.
model::GenerationResult keep_generation_result(model::Institution& project,
                                               std::optional<model::GenerationResult> made,
                                               std::string id, std::uint64_t generated_at);

}  // namespace vorne::scheduler
