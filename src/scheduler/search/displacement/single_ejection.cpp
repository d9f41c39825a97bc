// The single ejection: the target takes its cheapest start, and the movable sessions in its
// way there join the unplaced list.

#include <algorithm>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/rooms/room_choice.hpp"
#include "scheduler/search/displacement/displacement.hpp"

namespace vorne::scheduler::displacement {
namespace {

constexpr std::uint64_t kCheapEnough = 10;  // no idle period, no conflict, no tabu: stop looking

}  // namespace

// The room of a feasible start once the conflicts are lifted, or none when it is infeasible.
// The conflicts may gain one session there (see below).
std::optional<Index> Search::feasible_room(std::size_t target, std::uint64_t day,
                                           std::uint64_t start,
                                           std::vector<std::size_t>& conflicts) {
  const Occurrence& occurrence = occurrences_[target];
  const ActivityRef& activity = activity_of(target);
  std::vector<Placement>& lifted = lifted_;
  lifted.clear();
  for (std::size_t position : conflicts) {
    lifted.push_back(placements_[position]);
    take(placements_[position]);
  }
  const bool names_rooms = activity.fixed_room != kNone || !activity.preferred_rooms.empty();
  const Index group = model_group_[target];
  Index room = pick_preferred_room(model_, activity, day, start, occurrence.duration);
  bool feasible = !(room == kNone && names_rooms) &&
                  can_place(model_, activity, occurrence.duration, day, start, room, group);
  if (!feasible) {
    // Refused by the shape of a day (a daily limit, a run too long, a hole): one more session
    // of that day, sharing a teacher or a class, may be displaced too.
    std::vector<std::size_t>& near = near_positions_;
    near.clear();
    begin_gathering();
    append_near_on_day(activity, day, activity.preferred_rooms, near);
    sort_unique(near);
    for (std::size_t position : near) {
      if (feasible) break;
      const Placement& p = placements_[position];
      const Occurrence& other = occurrences_[p.occurrence_index];
      if (p.day != day || other.lock || other.group) continue;
      if (std::find(conflicts.begin(), conflicts.end(), position) != conflicts.end()) continue;
      const ActivityRef& other_activity = activity_of(p.occurrence_index);
      const bool holds_room =
          p.room != kNone && p.period < start + occurrence.duration &&
          start < p.period + other.duration &&
          std::find(activity.preferred_rooms.begin(), activity.preferred_rooms.end(), p.room) !=
              activity.preferred_rooms.end();
      if (!holds_room && !shares(activity.teachers, other_activity.teachers) &&
          !shares(activity.occupied_sets, other_activity.occupied_sets)) {
        continue;
      }
      take(p);
      room = pick_preferred_room(model_, activity, day, start, occurrence.duration);
      feasible = !(room == kNone && names_rooms) &&
                 can_place(model_, activity, occurrence.duration, day, start, room, group);
      if (feasible) {
        lifted.push_back(p);
        conflicts.insert(std::upper_bound(conflicts.begin(), conflicts.end(), position), position);
      } else {
        put(p);
      }
    }
  }
  if (feasible && !lifted.empty()) {
    // The sessions left beside the displaced ones are judged with U in place: U usually fills
    // the very periods they leave, so their absence alone would refuse most exchanges.
    const Placement placed{day, start, target, room};
    put(placed);
    feasible = removal_ok(lifted, conflicts);
    take(placed);
  }
  for (std::size_t position : conflicts) put(placements_[position]);
  if (!feasible) return std::nullopt;
  return room;
}

std::uint64_t Search::cost_of(std::size_t target, const SpanTable& spans, std::uint64_t day,
                              std::uint64_t start, const std::vector<std::size_t>& conflicts) {
  std::uint64_t cost = 15ULL * gap_cost(spans, day, start, occurrences_[target].duration);
  cost += random_.below(10);
  cost += 100ULL * conflicts.size();
  for (std::size_t position : conflicts) {
    // A session of an option group weighs twice: its whole group leaves with it.
    if (occurrences_[placements_[position].occurrence_index].group) cost += 100;
    cost += 10ULL * move_counts_[placements_[position].occurrence_index];
  }
  if (tabu(target, day, start)) cost += 1000;
  return cost;
}

std::optional<Candidate> Search::cheapest_candidate(std::size_t target) {
  std::vector<model::TimeSlot>& slots = candidate_slots_;
  candidates_for(target, slots);
  const SpanTable spans = day_spans_for_occurrence(model_, activity_of(target));
  std::optional<Candidate> best;
  std::vector<std::size_t>& conflicts = candidate_conflicts_;
  for (const model::TimeSlot& slot : slots) {
    if (!open_start(target, slot.day, slot.period)) continue;
    if (!movable_conflicts(target, slot.day, slot.period, conflicts)) continue;
    const auto room = feasible_room(target, slot.day, slot.period, conflicts);
    if (!room) continue;
    const std::uint64_t cost = cost_of(target, spans, slot.day, slot.period, conflicts);
    if (!best || cost < best->cost) {
      best = Candidate{cost, slot.day, slot.period, *room, conflicts};
      if (cost < kCheapEnough) break;
    }
  }
  return best;
}

void Search::move_to(std::size_t target, const Candidate& candidate) {
  for (auto position = candidate.conflicts.rbegin(); position != candidate.conflicts.rend();
       ++position) {
    const Placement displaced = placements_[*position];
    erase_at(*position);
    take(displaced);
    mark_tabu(displaced);
    ++move_counts_[displaced.occurrence_index];
    unplaced_.push_back(displaced.occurrence_index);
  }
  const Placement placed{candidate.day, candidate.period, target, candidate.room};
  put(placed);
  push(placed);
  std::erase(unplaced_, target);
  note_progress();
}

}  // namespace vorne::scheduler::displacement
