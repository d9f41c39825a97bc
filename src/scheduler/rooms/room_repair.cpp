/*
 * Settles double-booked rooms in a finished list of placements, then finds rooms for class lessons
 * that have none. The shared state is a map from room, day and period to the placements held
 * there: it is built once, read by the clash tests and updated with each room change. The model
 * supplies rules and candidate rooms, but its occupancy is not consulted, since it does not follow
 * these moves. Clashes are settled before pool rooms are handed out, and the model is rebuilt last
 * so that it matches the final rooms.
 */
#include "scheduler/rooms/room_repair.hpp"

#include <algorithm>

#include "scheduler/model/placement.hpp"
#include "scheduler/rooms/room_choice.hpp"
#include "scheduler/rooms/room_repair_pool.hpp"

namespace vorne::scheduler {
namespace {

using Slot = std::pair<std::uint64_t, std::uint64_t>;  // (day, period)

// Working state of one repair run. Apart from the holder map it only refers to the caller's data,
// so those objects must outlive it, and room changes write straight into the caller's placements.
struct Repair {
  const model::Institution& project;
  const std::vector<Occurrence>& occurrences;
  const SchedulingModel& model;
  std::vector<Placement>& placements;
  const std::unordered_set<std::string>& pool;
  RoomHolders holders;

  std::vector<Index> eligible(std::size_t index) const {
    return eligible_rooms(project, occurrences, model, pool, index, placements);
  }
};

// The periods a placement covers, taken as they are.
std::vector<Slot> periods_of(const Repair& r, std::size_t index) {
  const Placement& p = r.placements[index];
  std::vector<Slot> periods;
  // Nothing is clipped to the grid: a block of duration 2 at period 3 gives periods 3 and 4 even
  // if the day ends at 3. Readers of these slots must check their own bounds.
  for (std::uint32_t k = 0; k < r.occurrences[p.occurrence_index].duration; ++k) {
    periods.emplace_back(p.day, p.period + k);
  }
  return periods;
}

// A room, day or period outside the rule tables counts as available. The period bound also keeps
// the shift within the width of the mask.
bool unavailable(const SchedulingModel& model, Index room, const Slot& slot) {
  if (room >= model.rules().room_unavailable.size()) return false;
  const auto& per_day = model.rules().room_unavailable[room];
  return !per_day.empty() && slot.first < per_day.size() && slot.second < kMaxPeriods &&
         (per_day[slot.first] >> slot.second & 1) != 0;
}

// Not unavailable, and held by no other placement, at any of the periods.
bool room_free_for_placement(const Repair& r, Index room, std::size_t index) {
  for (const Slot& slot : periods_of(r, index)) {
    if (unavailable(r.model, room, slot)) return false;
    const auto found = r.holders.find({room, slot.first, slot.second});
    // A missing key means that nobody holds the room at that period. Looking it up with find keeps
    // the test from adding empty entries.
    if (found == r.holders.end()) continue;
    for (std::size_t holder : found->second) {
      // The placement's own entry is ignored, so its current room can be tested without clashing
      // with itself.
      if (holder != index) return false;
    }
  }
  return true;
}

// Moves a placement to another room (or none), keeping the holder lists current.
void set_placement_room(Repair& r, std::size_t index, Index room) {
  // The old room is read before it is overwritten, because its holder entries are found by it. Day
  // and period never change here, so the same slots serve both the removal and the insertion.
  // Going through this function is what keeps the map and the placements in agreement.
  const Index old = r.placements[index].room;
  for (const Slot& slot : periods_of(r, index)) {
    if (old != kNone) std::erase(r.holders[{old, slot.first, slot.second}], index);
    if (room != kNone) r.holders[{room, slot.first, slot.second}].push_back(index);
  }
  r.placements[index].room = room;
}

// Indices are visited in ascending order, so each list starts with the earliest placement. The
// conflict list relies on this to decide who keeps the room.
RoomHolders build_holders(const Repair& r) {
  RoomHolders holders;
  for (std::size_t index = 0; index < r.placements.size(); ++index) {
    const Index room = r.placements[index].room;
    if (room == kNone) continue;
    for (const Slot& slot : periods_of(r, index))
      holders[{room, slot.first, slot.second}].push_back(index);
  }
  return holders;
}

// Every holder but the first of a shared room, ascending, once each.
std::vector<std::size_t> conflict_list(const RoomHolders& holders) {
  std::vector<std::size_t> conflicts;
  for (const auto& [key, list] : holders) {
    // With holders 0 and 3 at one period and 3 and 4 at the next, placements 3 and 4 are listed. A
    // long block may be collected once per period, hence the removal of duplicates below.
    if (list.size() >= 2) conflicts.insert(conflicts.end(), list.begin() + 1, list.end());
  }
  std::sort(conflicts.begin(), conflicts.end());
  conflicts.erase(std::unique(conflicts.begin(), conflicts.end()), conflicts.end());
  return conflicts;
}

// The other placements holding `room` at any period of `index`.
std::vector<std::size_t> blockers(const Repair& r, Index room, std::size_t index) {
  std::vector<std::size_t> found;
  for (const Slot& slot : periods_of(r, index)) {
    const auto it = r.holders.find({room, slot.first, slot.second});
    if (it == r.holders.end()) continue;
    for (std::size_t holder : it->second) {
      // A blocker that overlaps for several periods is recorded once; otherwise a single
      // two-period lesson would count as two blockers and displacement would be refused.
      if (holder != index && std::find(found.begin(), found.end(), holder) == found.end()) {
        found.push_back(holder);
      }
    }
  }
  return found;
}

// Frees room `room` for `index` by moving its single blocker to another of the blocker's rooms.
bool displace(Repair& r, std::size_t index, Index room) {
  const auto in_the_way = blockers(r, room, index);
  // With no blocker there is nothing to move, and with several, moving one would not free the
  // room.
  if (in_the_way.size() != 1) return false;
  // Moving the blocker cannot help if the room is itself unavailable, so this is settled before
  // anything changes.
  for (const Slot& slot : periods_of(r, index)) {
    if (unavailable(r.model, room, slot)) return false;
  }
  const std::size_t blocker = in_the_way.front();
  for (Index other : r.eligible(blocker)) {
    // The placement asking for the room still holds its current one during this test, so the
    // blocker cannot take that room at overlapping periods. Both moves happen only once a new room
    // is known, so a failed attempt leaves everything as it was.
    if (other == room || !room_free_for_placement(r, other, blocker)) continue;
    set_placement_room(r, blocker, other);
    set_placement_room(r, index, room);
    return true;
  }
  return false;
}

// A later holder of a shared room moves, directly or by one displacement; else keeps its room.
void resolve_conflict(Repair& r, std::size_t index) {
  const Index current = r.placements[index].room;
  // The conflict list was taken before any move. If 3 clashed with 4 and has since moved away, 4
  // passes here and stays put.
  if (room_free_for_placement(r, current, index)) return;  // an earlier move ended the clash
  const auto eligible = r.eligible(index);
  for (Index room : eligible) {
    if (room != current && room_free_for_placement(r, room, index)) {
      set_placement_room(r, index, room);
      return;
    }
  }
  // Displacement is tried only after every direct move has failed, so another lesson is disturbed
  // only when needed.
  for (Index room : eligible) {
    if (room != current && displace(r, index, room)) return;
  }
}

// A class lesson whose activity names no room and that has none.
bool roomless_class_lesson(const Repair& r, std::size_t index) {
  const Placement& p = r.placements[index];
  const model::Activity& a = r.project.activities[r.occurrences[p.occurrence_index].activity_index];
  return p.room == kNone && !a.room_id && a.preferred_room_ids.empty() &&
         !a.student_set_ids.empty();
}

// Pool rooms for roomless class lessons in slot order; answers how many found none.
std::int32_t assign_pool_rooms(Repair& r) {
  std::vector<std::size_t> roomless;
  for (std::size_t index = 0; index < r.placements.size(); ++index) {
    if (roomless_class_lesson(r, index)) roomless.push_back(index);
  }
  // Earlier slots choose first, and lessons at the same slot keep their placement order, which
  // makes the result repeatable.
  std::stable_sort(roomless.begin(), roomless.end(), [&](std::size_t a, std::size_t b) {
    const Placement& pa = r.placements[a];
    const Placement& pb = r.placements[b];
    return std::tie(pa.day, pa.period) < std::tie(pb.day, pb.period);
  });
  std::map<std::vector<std::string>, Index> remembered;  // a class list keeps its first room
  std::int32_t shortage = 0;
  for (std::size_t index : roomless) {
    const auto& sets =
        r.project.activities[r.occurrences[r.placements[index].occurrence_index].activity_index]
            .student_set_ids;
    auto eligible = r.eligible(index);
    // The remembered room moves to the front without appearing twice. It is a preference only: if
    // it is taken, the search goes on through the other rooms.
    if (const auto known = remembered.find(sets); known != remembered.end()) {
      std::erase(eligible, known->second);
      eligible.insert(eligible.begin(), known->second);
    }
    const auto room = std::find_if(eligible.begin(), eligible.end(), [&](Index candidate) {
      return room_free_for_placement(r, candidate, index);
    });
    if (room == eligible.end()) {
      ++shortage;
      continue;
    }
    // emplace leaves an existing entry alone. A class list first given room 4 and later room 5,
    // because 4 was busy, still tries 4 first the next time. The key is the id list in stored
    // order.
    remembered.emplace(sets, *room);
    set_placement_room(r, index, *room);
  }
  return shortage;
}

// A fresh model holding exactly the final placements.
SchedulingModel rebuilt_model(const model::Institution& project,
                              const std::vector<Occurrence>& occurrences,
                              const std::vector<Placement>& placements) {
  // Starting from the project alone leaves no trace of the rooms held before the repair.
  SchedulingModel model = build_scheduling_model(project);
  for (const Placement& p : placements) {
    const Occurrence& o = occurrences[p.occurrence_index];
    place_occurrence(model, model.activity(o.activity_index), o.duration, p.day, p.period, p.room,
                     model.group_index(o.group));
  }
  return model;
}

}  // namespace

std::vector<Index> eligible_rooms(const model::Institution& project,
                                  const std::vector<Occurrence>& occurrences,
                                  const SchedulingModel& model,
                                  const std::unordered_set<std::string>& pool,
                                  std::size_t placement_index,
                                  const std::vector<Placement>& placements) {
  const Occurrence& o = occurrences[placements[placement_index].occurrence_index];
  const model::Activity& activity = project.activities[o.activity_index];
  // These come from the compiled activity, and repeats among them are kept. When there are any,
  // the pool is not considered.
  std::vector<Index> rooms = room_candidates(model.activity(o.activity_index));
  if (!rooms.empty()) {
    // Rooms sharing a short label with a named room stand in for it.
    std::vector<std::string_view> labels;
    for (const ProjectRoom& room : model.rules().project_rooms) {
      if (std::find(rooms.begin(), rooms.end(), room.room) != rooms.end())
        labels.push_back(room.short_label);
    }
    if (labels.empty()) return rooms;
    for (const ProjectRoom& room : model.rules().project_rooms) {
      const bool same_kind =
          std::find(labels.begin(), labels.end(), room.short_label) != labels.end();
      // The list being extended is also the one searched, so a room already named or already added
      // is not appended again. The labels were fixed beforehand, so additions do not widen the
      // kinds accepted.
      if (same_kind && std::find(rooms.begin(), rooms.end(), room.room) == rooms.end()) {
        rooms.push_back(room.room);
      }
    }
    return rooms;
  }
  // With neither a named room nor a class, the empty list means that the placement cannot be
  // moved.
  if (activity.student_set_ids.empty()) return rooms;
  std::vector<const model::Room*> shared;
  for (const auto& room : project.rooms) {
    if (pool.contains(room.id)) shared.push_back(&room);
  }
  // Names compare character by character, so "Salle 10" comes before "Salle 2"; equal names keep
  // the project's order.
  std::stable_sort(shared.begin(), shared.end(),
                   [](const model::Room* a, const model::Room* b) { return a->name < b->name; });
  for (const model::Room* room : shared) rooms.push_back(model.room_index(room->id));  // interned
  return rooms;
}

std::vector<std::string> repair_rooms(const model::Institution& project,
                                      const std::vector<Occurrence>& occurrences,
                                      SchedulingModel& model, std::vector<Placement>& placements) {
  const auto pool = shared_room_pool(project);
  // The holder map starts empty because building it reads the placements through this same object.
  Repair r{project, occurrences, model, placements, pool, {}};
  r.holders = build_holders(r);
  // The list is computed in full before the loop, so the moves can change the holder map without
  // disturbing the iteration.
  for (std::size_t index : conflict_list(r.holders)) resolve_conflict(r, index);
  // An empty pool skips the assignment and counts no shortage, so a project without shared rooms
  // gets no note. Otherwise pool rooms come after the clashes, so that they do not take rooms a
  // clashing lesson could move to.
  const std::int32_t shortage = pool.empty() ? 0 : assign_pool_rooms(r);
  model = rebuilt_model(project, occurrences, placements);
  if (shortage <= 0) return {};
  return {"Salles : " + std::to_string(shortage) +
          " séance(s) de classes sans salle attitrée n'ont pas trouvé de salle de classe libre "
          "(pas assez de salles à ces heures)."};
}

}  // namespace vorne::scheduler
