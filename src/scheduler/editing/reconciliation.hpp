#pragma once

// Keeping the current timetable in line with the project while the user edits it. Every command
// that can change what the timetable rests on (activities, their blocks, rooms, the grid) runs
// this before it answers, so the timetable never names a session, a slot or a room that is gone,
// and every session without a slot is listed as unplaced.

#include <string_view>

#include "model/institution.hpp"

namespace vorne::scheduler {

// Given to a session that is unplaced and had no explanation before.
inline constexpr std::string_view kSessionAddedOrChanged =
    "Cours ajouté ou modifié depuis la dernière génération — placez-le à la main ou utilisez "
    "« Compléter ».";

// Rewrites the project's last generation, when it has one, and nothing else:
// - a placement stays when its activity exists (the first one with the id), its session exists,
//   the session fits the grid at its start without covering a break, and no earlier placement
//   holds the same session; a kept placement whose room is gone keeps its slot without a room;
// - the unplaced lists are rebuilt, one entry per session without a placement, in activity and
//   session order; each takes the explanation its activity had before (the last one recorded
//   wins), else kSessionAddedOrChanged;
// - the score becomes the percentage of sessions placed (100 when there is none).
// Sessions are counted as the scheduler expands them: a block of 0 periods takes 1, and an
// activity without blocks is one session of one period, its block 0. The penalty figures,
// diagnostics and the cancelled flag stay as recorded. Running it twice changes nothing more.
void reconcile_last_generation(model::Institution& project);

// Sets only the score of the last generation, when there is one, as reconciliation sets it: its
// placements as they stand over the project's sessions.
void rescore_last_generation(model::Institution& project);

}  // namespace vorne::scheduler
