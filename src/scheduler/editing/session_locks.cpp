/*
 * Sets and clears the locked slots of blocks and takes sessions off the recorded timetable. Calls
 * for one session first resolve it and its option-group partners to a list of ids that share one
 * block index. The bulk call works in two stages: it gathers a map from session to new lock, then
 * writes it over the activities, so a refusal met while gathering leaves the project as it was.
 * Locks live on the activities' blocks and placements in the last generation, so either can exist
 * without the other.
 */
#include "scheduler/editing/session_locks.hpp"

#include <algorithm>
#include <unordered_map>

#include "scheduler/editing/session_groups.hpp"

namespace vorne::scheduler::editing {
namespace {

constexpr const char* kTakenOffText = "Retiré manuellement de la grille.";

// The session's activity id and those of its partners; none when the session does not exist.
std::vector<std::string> session_and_partner_ids(const std::vector<model::Activity>& activities,
                                                 const std::string& activity_id,
                                                 std::uint64_t block_index) {
  const auto found = std::find_if(activities.begin(), activities.end(),
                                  [&](const model::Activity& a) { return a.id == activity_id; });
  // An empty list tells callers the session is missing; a session that exists yields at least its
  // own id.
  if (found == activities.end() || block_index >= found->blocks.size()) return {};
  std::vector<std::string> ids{activity_id};
  for (std::size_t partner : partner_positions(activities, *found, block_index)) {
    ids.push_back(activities[partner].id);
  }
  return ids;
}

void unlock_ids(model::Institution& project, const std::vector<std::string>& ids,
                std::uint64_t block_index) {
  for (const std::string& id : ids) {
    const auto found = std::find_if(project.activities.begin(), project.activities.end(),
                                    [&](const model::Activity& a) { return a.id == id; });
    if (found != project.activities.end() && block_index < found->blocks.size()) {
      found->blocks[block_index].locked_slot.reset();
    }
  }
}

bool contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A class chosen selects itself, the groups drawing on it and its direct subgroups.
std::unordered_set<std::string> class_set_of(const model::Institution& project,
                                             const std::unordered_set<std::string>& chosen) {
  std::unordered_set<std::string> classes;
  for (const model::StudentSet& set : project.student_sets) {
    const bool member = std::any_of(set.member_class_ids.begin(), set.member_class_ids.end(),
                                    [&](const std::string& id) { return chosen.contains(id); });
    // The parent test looks one level up. With A chosen, a group listing A and a subgroup whose
    // parent is A are selected, but a subgroup of that subgroup is not, unless it qualifies by
    // itself.
    if (chosen.contains(set.id) || member || (set.parent_id && chosen.contains(*set.parent_id))) {
      classes.insert(set.id);
    }
  }
  return classes;
}

using LockSelection =
    std::unordered_map<SessionKey, std::optional<model::TimeSlot>, SessionKeyHash>;

// Placed partners of a selected session follow it, each at its own start.
void add_placed_partners(const model::Institution& project, const ActivityIndex& index,
                         LockSelection& selection, bool lock) {
  // The groups are collected before the selection grows, because inserting into an unordered_map
  // while walking it can rehash and invalidate the iterator.
  std::vector<std::pair<std::string, std::uint64_t>> groups;  // (option group, block index)
  for (const auto& entry : selection) {
    const auto found = index.find(entry.first.activity_id);
    if (found == index.end()) continue;
    const auto& group = project.activities[found->second].option_group_id;
    if (group) groups.emplace_back(*group, entry.first.block_index);
  }
  for (const model::PlacedActivity& placed : project.last_generation->placements) {
    const auto found = index.find(placed.activity_id);
    if (found == index.end()) continue;
    const auto& group = project.activities[found->second].option_group_id;
    if (!group || std::find(groups.begin(), groups.end(), std::pair{*group, placed.block_index}) ==
                      groups.end()) {
      continue;
    }
    selection.insert_or_assign(SessionKey{placed.activity_id, placed.block_index},
                               lock ? std::optional(placed.start) : std::nullopt);
  }
}

}  // namespace

void unlock_block(model::Institution& project, const std::string& activity_id,
                  std::uint64_t block_index) {
  unlock_ids(project, session_and_partner_ids(project.activities, activity_id, block_index),
             block_index);
}

void unplace_block(model::Institution& project, const std::string& activity_id,
                   std::uint64_t block_index) {
  const std::vector<std::string> ids =
      session_and_partner_ids(project.activities, activity_id, block_index);
  if (ids.empty()) return;
  unlock_ids(project, ids, block_index);
  // The lock is cleared even when no timetable is recorded; what follows needs one.
  if (!project.last_generation) return;
  model::GenerationResult& result = *project.last_generation;
  remove_block_placements(result.placements, ids, block_index);
  for (const std::string& id : ids) {
    if (contains(result.unplaced_activity_ids, id)) continue;
    // Compared before the id is added, since that push would make equal lists differ. Lists of 3
    // and 3 both grow to 4. With 3 ids and 1 explanation only the ids grow, because a text
    // appended then would land at index 1, beside another activity's id.
    const bool aligned = result.unplaced_explanations.size() == result.unplaced_activity_ids.size();
    result.unplaced_activity_ids.push_back(id);
    if (aligned) result.unplaced_explanations.push_back(kTakenOffText);
  }
}

Result<bool> session_matches_scope(const std::string& scope,
                                   const std::unordered_set<std::string>& class_set,
                                   const std::unordered_set<std::string>& id_set,
                                   const model::Activity& activity,
                                   const std::optional<std::string>& placement_room) {
  const auto any_in = [](const std::vector<std::string>& ids,
                         const std::unordered_set<std::string>& set) {
    return std::any_of(ids.begin(), ids.end(),
                       [&](const std::string& id) { return set.contains(id); });
  };
  if (scope == "all") return true;
  if (scope == "class") return any_in(activity.student_set_ids, class_set);
  if (scope == "teacher") return any_in(activity.teacher_ids, id_set);
  if (scope == "room") {
    // The room recorded on the placement and the room set on the activity both count: an activity
    // set to R1 but placed in R2 falls in the scope of either.
    if (placement_room && id_set.contains(*placement_room)) return true;
    return activity.room_id && id_set.contains(*activity.room_id);
  }
  return Error{"Périmètre inconnu : " + scope};
}

Status set_locks_bulk(model::Institution& project, const std::string& scope,
                      const std::vector<std::string>& ids, bool lock) {
  const std::unordered_set<std::string> id_set(ids.begin(), ids.end());
  if (scope != "all" && id_set.empty()) return Error{"Choisissez au moins un élément."};
  const std::unordered_set<std::string> class_set =
      scope == "class" ? class_set_of(project, id_set) : std::unordered_set<std::string>{};
  const std::vector<model::PlacedActivity> placements = project.last_generation
                                                            ? project.last_generation->placements
                                                            : std::vector<model::PlacedActivity>{};
  // Locking copies its starts from placements, so it needs some. Unlocking goes on without them,
  // as the locks sit on the blocks.
  if (lock && placements.empty()) return Error{"Aucun emploi du temps généré à verrouiller."};
  const ActivityIndex index = index_activities_by_id(project.activities);
  // An entry holding a slot sets that lock and an entry holding nullopt clears it; sessions
  // without an entry keep what they have.
  LockSelection selection;
  for (const model::PlacedActivity& placed : placements) {
    const auto found = index.find(placed.activity_id);
    if (found == index.end()) continue;
    const auto matches = session_matches_scope(scope, class_set, id_set,
                                               project.activities[found->second], placed.room_id);
    if (!matches.ok()) return matches.error();
    if (!matches.value()) continue;
    selection.insert_or_assign(SessionKey{placed.activity_id, placed.block_index},
                               lock ? std::optional(placed.start) : std::nullopt);
  }
  // Unlocking must also reach locked blocks that have no placement, so the activities are walked
  // too. No placement room is passed, so a room scope tests just the activity's own room here.
  if (!lock) {
    for (const model::Activity& activity : project.activities) {
      const auto matches = session_matches_scope(scope, class_set, id_set, activity, std::nullopt);
      if (!matches.ok()) return matches.error();
      if (!matches.value()) continue;
      for (std::uint64_t block = 0; block < activity.blocks.size(); ++block) {
        if (activity.blocks[block].locked_slot) {
          selection.insert_or_assign(SessionKey{activity.id, block}, std::nullopt);
        }
      }
    }
  }
  // Runs after both gathering passes, so that placed partners of a locked but unplaced session are
  // followed too. The guard is needed because the function reads the last generation without
  // testing it.
  if (project.last_generation) add_placed_partners(project, index, selection, lock);
  // First write to the project, past the last point that can refuse. Entries are looked up from
  // the stored blocks, so a selected placement whose block is gone changes nothing.
  for (model::Activity& activity : project.activities) {
    for (std::uint64_t block = 0; block < activity.blocks.size(); ++block) {
      const auto entry = selection.find(SessionKey{activity.id, block});
      if (entry != selection.end()) activity.blocks[block].locked_slot = entry->second;
    }
  }
  return {};
}

void remove_block_placements(std::vector<model::PlacedActivity>& placements,
                             const std::vector<std::string>& activity_ids,
                             std::uint64_t block_index) {
  // Repeated placements of a session all go; other blocks of the same activities stay.
  std::erase_if(placements, [&](const model::PlacedActivity& placed) {
    return placed.block_index == block_index && contains(activity_ids, placed.activity_id);
  });
}

}  // namespace vorne::scheduler::editing
