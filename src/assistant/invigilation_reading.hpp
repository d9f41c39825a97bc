#pragma once

// The reading "surveillances": the exam sessions of one evaluation period and who invigilates
// them, with the invigilation settings. The period is the one asked for ("periode_id"), else the
// last one in the list that has sessions; "classe_id", "personne_id" and "date" narrow the
// sessions. At most 20 lines, in date and time order, and a count of the others:
// "s1 | 2025-06-10 08:00 2h | Mathématiques | 3e A | Salle 4 | requis 2 | Enseignant 1 (t1)".

#include <cstddef>
#include <string>

#include "assistant/lookup_maps.hpp"
#include "json/value.hpp"

namespace vorne::assistant {

inline constexpr std::size_t kMaxInvigilationLines = 20;

// Never fails; the answer's keys come in byte order ("autres_seances", "periode", "reglages",
// "seances"), "autres_seances" only when more than 20 sessions are selected.
json::Value list_invigilation_sessions(const model::Institution& project, const json::Value& args,
                                       const LookupMaps& maps);

// Hours as the lines write them: 2 gives "2", 1.5 gives "1,5", 0.75 gives "0,75" (the shortest
// decimal that reads back as the same single-precision value, with a decimal comma).
std::string format_duration_hours(float hours);

}  // namespace vorne::assistant
