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
// past the limit. A stopped run's result is recorded like any other: it is the timetable in use
// from then on, and the history's newest entry must be that one, so that the timetable it
// replaced can still be restored from the entry before.
void record_generation_history(model::Institution& project, const model::GenerationResult& result,
                               std::string id, std::uint64_t generated_at);

// Makes a run's result the current timetable and records it, stopped or not; answers what the
// command answers.
// A run that made no timetable (`made` empty: cancelled before its first attempt) changes
// nothing, so the user's timetable survives: the answer is that timetable, or an empty result
// marked cancelled when there is none.
model::GenerationResult keep_generation_result(model::Institution& project,
                                               std::optional<model::GenerationResult> made,
                                               std::string id, std::uint64_t generated_at);

}  // namespace vorne::scheduler
