#pragma once

// Locks and taking sessions off the grid. A lock (the block's locked slot) makes later
// generations place the session there first; unlocking leaves the session where it is. A session
// of an option group is locked, unlocked and taken off together with its partners.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "json/result.hpp"
#include "model/institution.hpp"

namespace vorne::scheduler::editing {

// Unlocks the session and its partners. An unknown activity, or a block its activity lacks,
// changes nothing.
void unlock_block(model::Institution& project, const std::string& activity_id,
                  std::uint64_t block_index);

// Unlocks them, takes their placements off the timetable and lists their activities as unplaced
// ("Retiré manuellement de la grille." while the lists are aligned). An unknown activity, or a
// block its activity lacks, changes nothing.
void unplace_block(model::Institution& project, const std::string& activity_id,
                   std::uint64_t block_index);

// Locks every placed session of the scope ("all", "class", "teacher" or "room") at its current
// start, or unlocks every session of the scope, placed or not; placed partners of a chosen
// session follow it. Refuses, the project untouched, with "Choisissez au moins un élément.",
// "Aucun emploi du temps généré à verrouiller." or "Périmètre inconnu : " and the scope.
Status set_locks_bulk(model::Institution& project, const std::string& scope,
                      const std::vector<std::string>& ids, bool lock);

// Whether the session of `activity` (placed in `placement_room`, or none) falls in the scope.
Result<bool> session_matches_scope(const std::string& scope,
                                   const std::unordered_set<std::string>& class_set,
                                   const std::unordered_set<std::string>& id_set,
                                   const model::Activity& activity,
                                   const std::optional<std::string>& placement_room);

// Removes the placements of the block index whose activity is one of `activity_ids`.
void remove_block_placements(std::vector<model::PlacedActivity>& placements,
                             const std::vector<std::string>& activity_ids,
                             std::uint64_t block_index);

}  // namespace vorne::scheduler::editing
