#pragma once

// The two readings of the last generated timetable: the sessions of one class, teacher or room
// ("emploi_du_temps"), one line each in the order of the week, and the rooms free at one slot
// ("salles_libres"). Only the timetable's placements count: a course it does not hold does not
// appear.

#include "json/result.hpp"
#include "json/value.hpp"
#include "model/institution.hpp"

namespace vorne::assistant {

// Parameters "type" ("classe", "enseignant" or "salle") and "id". Each line reads
// "a1#0 j0p1 Lundi 9h-11h | Mathématiques | 6e A | Enseignant 1 | Salle 3".
Result<json::Value> read_timetable(const model::Institution& project, const json::Value& args);

// Parameters "day" and "period": the names of the rooms that no placement covers there and that
// no hard unavailability names at that very slot, in the project's order.
Result<json::Value> read_free_rooms(const model::Institution& project, const json::Value& args);

}  // namespace vorne::assistant
