#pragma once

// The reading "cours_non_places": the sessions that the last generation left unplaced, one line
// per entry of its unplaced list (at most 40), in that list's order: "a7#2 | Anglais | 5e B, 5e C
// | Enseignant 2 | 2h | X ; Y.", the cause being the generation's explanation without its words
// "Cause principale : ". The k-th entry of an activity goes with its k-th unplaced block.

#include <cstddef>
#include <string>
#include <vector>

#include "assistant/lookup_maps.hpp"

namespace vorne::assistant {

inline constexpr std::size_t kMaxUnplacedLines = 40;

std::vector<std::string> list_unplaced_courses(const model::Institution& project,
                                               const LookupMaps& maps);

}  // namespace vorne::assistant
