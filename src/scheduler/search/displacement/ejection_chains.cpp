// An ejection chain, tried before the single ejection: the target goes to a start where one
// or two movable lessons are in its way, each of them to a start where one or two more are,
// and so on, until every lesson displaced finds a start that is free; or the whole option group
// in the way meets again at a start free for all its members. Nobody is left out, and the
// chain is judged once made: a lesson whose absence alone breaks a rule (a hole in its class's
// day) may still leave when a later lesson of the chain fills its place, where the single
// ejection is refused. No session of a chain goes back to a start it left lately (the tabu
// marks) and none moves twice in one chain; a target of an option group is left to regroup.

#include <algorithm>
#include <functional>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/rooms/room_choice.hpp"
#include "scheduler/search/displacement/displacement.hpp"
#include "scheduler/search/displacement/way_walk.hpp"

namespace vorne::scheduler::displacement {

bool Search::place_by_chain(std::size_t target) {
  if (occurrences_[target].group) return false;
  std::size_t budget = kChainBudget;
  std::vector<ChainStep>& steps = chain_steps_;
  steps.clear();
  if (!extend_chain(target, kChainDepth, budget, steps)) return false;
  commit_chain(target, steps);
  return true;
}

// The Placement list ends as the single ejections would leave it: the moved lessons leave
// their positions and come back after the target, in the chain's order.
void Search::commit_chain(std::size_t target, const std::vector<ChainStep>& steps) {
  std::vector<std::size_t> positions;
  for (const ChainStep& step : steps) positions.push_back(position_of_[step.occurrence]);
  std::sort(positions.begin(), positions.end(), std::greater<>());
  for (std::size_t position : positions) erase_at(position);
  for (const ChainStep& step : steps) {
    push(step.to);
    if (!step.from) continue;
    mark_tabu(*step.from);
    ++move_counts_[step.occurrence];
  }
  std::erase(unplaced_, target);
  note_progress();
}

// With `session` out of the model, places it by a chain of at most `depth` sessions; on
// success the model and the list hold the chain, else they are as they were.
bool Search::extend_chain(std::size_t session, std::size_t depth, std::size_t& budget,
                          std::vector<ChainStep>& steps) {
  const std::size_t own = position_of_[session];
  std::optional<Placement> from;
  if (own != kOut) from = placements_[own];
  ChainFrame& frame = chain_frames_[depth];
  frame.clear();
  auto& [slots, conflicts, in_the_way, two_in_the_way, refused_by_day, group_in_the_way] = frame;
  candidates_for(session, slots);
  // Sessions the chain holds out of the model (this one, those still to be placed) are in
  // nobody's way.
  const auto held_out = [&](std::size_t other) {
    const bool moved = std::any_of(steps.begin(), steps.end(),
                                   [&](const ChainStep& step) { return step.occurrence == other; });
    return other == session ||
           (!moved && std::find(held_.begin(), held_.end(), other) != held_.end());
  };
  for (const model::TimeSlot& slot : slots) {
    if (budget == 0) return false;
    --budget;
    if (from && slot.day == from->day && slot.period == from->period) continue;
    if (tabu(session, slot.day, slot.period)) continue;
    if (!open_start(session, slot.day, slot.period)) continue;
    if (depth < 2) {
      // The chain's last lesson displaces nobody: whether anyone stays in its way is enough.
      if (!way_clear(session, slot.day, slot.period, held_out)) continue;
      if (!chain_step(session, from, slot, steps)) continue;
      if (chain_holds(steps)) return true;
      undo_chain_step(steps);
      continue;
    }
    if (!movable_conflicts(session, slot.day, slot.period, conflicts)) continue;
    std::erase_if(conflicts, [&](std::size_t position) {
      return held_out(placements_[position].occurrence_index);
    });
    if (conflicts.empty()) {
      if (!chain_step(session, from, slot, steps)) {
        // Refused by the shape of a day: a lesson of that day may make room (below).
        refused_by_day.emplace_back(slot, Others{});
        continue;
      }
      if (chain_holds(steps)) return true;
      undo_chain_step(steps);
      continue;
    }
    const bool group_moved = std::any_of(steps.begin(), steps.end(), [&](const ChainStep& step) {
      return std::any_of(conflicts.begin(), conflicts.end(), [&](std::size_t position) {
        return placements_[position].occurrence_index == step.occurrence;
      });
    });
    if (group_moved) continue;
    if (is_one_group_block(conflicts)) {
      group_in_the_way.emplace_back(slot, conflicts);
      continue;
    }
    if (conflicts.size() > kChainWidth) continue;
    Others others;
    for (std::size_t position : conflicts) {
      const std::size_t other = placements_[position].occurrence_index;
      const bool moved = std::any_of(steps.begin(), steps.end(), [&](const ChainStep& step) {
        return step.occurrence == other;
      });
      if (moved || occurrences_[other].group) break;
      others.push_back(other);
    }
    if (others.size() != conflicts.size()) continue;
    (others.size() == 1 ? in_the_way : two_in_the_way).emplace_back(slot, others);
  }
  in_the_way.insert(in_the_way.end(), two_in_the_way.begin(), two_in_the_way.end());
  in_the_way.insert(in_the_way.end(), refused_by_day.begin(), refused_by_day.end());
  for (auto& [slot, others] : in_the_way) {
    if (budget == 0) return false;
    ShortList<Placement> held;
    for (std::size_t other : others) held.push_back(placements_[position_of_[other]]);
    for (const Placement& p : held) take(p);
    const std::size_t before = steps.size();
    const std::size_t held_before = held_.size();
    held_.insert(held_.end(), others.begin(), others.end());
    bool placed = chain_step(session, from, slot, steps);
    if (!placed && others.size() < kChainWidth) {
      // Refused by the shape of a day (a daily limit, a hole, a run too long): one more
      // lesson of that day, sharing a teacher or a class, may be displaced too.
      if (auto extra = make_room(session, from, slot, steps, budget)) {
        held.push_back(*extra);
        others.push_back(extra->occurrence_index);
        held_.push_back(extra->occurrence_index);
        placed = true;
      }
    }
    if (placed) {
      for (std::size_t other : others) {
        if (!extend_chain(other, depth - 1, budget, steps)) {
          placed = false;
          break;
        }
      }
      // The lessons the chains of the first ones displaced (their frames have returned) go
      // back to their starts here; the session and the lessons it displaced are this frame's.
      while (!placed && steps.size() > before) {
        const ChainStep step = steps.back();
        undo_chain_step(steps);
        const bool own = step.occurrence == session ||
                         std::find(others.begin(), others.end(), step.occurrence) != others.end();
        if (!own && step.from) put(*step.from);
      }
    }
    held_.resize(held_before);
    if (placed) return true;
    for (const Placement& p : held) put(p);
  }
  for (const auto& [slot, positions] : group_in_the_way) {
    if (budget == 0) return false;
    std::vector<Placement> held;
    for (std::size_t position : positions) held.push_back(placements_[position]);
    for (const Placement& p : held) take(p);
    if (chain_step(session, from, slot, steps)) {
      if (move_group_in_chain(held, budget, steps)) return true;
      undo_chain_step(steps);
    }
    for (const Placement& p : held) put(p);
  }
  return false;
}

// A lesson of the slot's day whose absence lets the session in: on success it is out of the
// model and the session placed. Either one sharing a teacher or a class with the session (the
// day's shape refused it), or, when every room the session may take is held over the slot, a
// lesson holding one of them: the chain then goes on through the room. On the tight lycée a
// sports ground alone stays open on one afternoon, the only half-day a PE teacher has left, and
// the lesson of another teacher there was never moved, the chains seeing teachers and classes
// only.
std::optional<Placement> Search::make_room(std::size_t session,
                                           const std::optional<Placement>& from,
                                           model::TimeSlot slot, std::vector<ChainStep>& steps,
                                           std::size_t& budget) {
  const ActivityRef& activity = activity_of(session);
  std::vector<std::size_t> positions = near_on_day(activity, slot.day);
  const std::uint32_t duration = occurrences_[session].duration;
  if (!activity.preferred_rooms.empty() &&
      pick_preferred_room(model_, activity, slot.day, slot.period, duration) == kNone) {
    for (Index room : activity.preferred_rooms) {
      for (const DayEntry& entry : room_day_[room * model_.days() + slot.day]) {
        const std::size_t position = position_of_[entry.occurrence];
        const bool overlaps = entry.start < slot.period + duration && slot.period < entry.end;
        if (overlaps &&
            std::find(positions.begin(), positions.end(), position) == positions.end()) {
          positions.push_back(position);
        }
      }
    }
  }
  for (std::size_t position : positions) {
    if (budget == 0) return std::nullopt;
    const Placement p = placements_[position];
    const std::size_t other = p.occurrence_index;
    if (other == session || occurrences_[other].lock || occurrences_[other].group) continue;
    if (std::find(held_.begin(), held_.end(), other) != held_.end()) continue;
    if (std::any_of(steps.begin(), steps.end(),
                    [&](const ChainStep& step) { return step.occurrence == other; })) {
      continue;
    }
    --budget;
    take(p);
    if (chain_step(session, from, slot, steps)) return p;
    put(p);
  }
  return std::nullopt;
}

// Whether the positions are every placed partner of one option-group block.
// `positions` is ascending with no repeat, as are a block's placed partners: the two lists are
// equal when they are as long and each partner is among the positions.
bool Search::is_one_group_block(const std::vector<std::size_t>& positions) const {
  const std::size_t first = placements_[positions.front()].occurrence_index;
  if (!occurrences_[first].group) return false;
  std::size_t placed = 0;
  for (std::size_t mate : mates_[first]) {
    const std::size_t position = position_of_[mate];
    if (position == kOut) continue;
    if (occurrences_[mate].lock) return false;
    if (!std::binary_search(positions.begin(), positions.end(), position)) return false;
    ++placed;
  }
  return placed == positions.size();
}

// The option group `held` (out of the model) meets whole at a start where every member fits
// with nobody in its way; on success the chain holds the group's steps.
bool Search::move_group_in_chain(const std::vector<Placement>& held, std::size_t& budget,
                                 std::vector<ChainStep>& steps) {
  std::vector<model::TimeSlot> slots = non_break_slots(model_);
  random_.shuffle(slots);
  const std::size_t before = steps.size();
  const auto in_group = [&](std::size_t other) {
    return std::any_of(held.begin(), held.end(),
                       [&](const Placement& p) { return p.occurrence_index == other; });
  };
  for (const model::TimeSlot& slot : slots) {
    if (budget == 0) return false;
    --budget;
    if (slot.day == held.front().day && slot.period == held.front().period) continue;
    bool placed = true;
    for (const Placement& member : held) {
      const std::size_t session = member.occurrence_index;
      if (tabu(session, slot.day, slot.period) || !open_start(session, slot.day, slot.period)) {
        placed = false;
        break;
      }
      if (!way_clear(session, slot.day, slot.period, in_group) ||
          !chain_step(session, member, slot, steps)) {
        placed = false;
        break;
      }
    }
    if (placed && chain_holds(steps)) return true;
    while (steps.size() > before) undo_chain_step(steps);
  }
  return false;
}

// The room the session (out of the model) takes at the slot when the feasibility test accepts
// it there, kNone for a session that names no room; none when it is refused.
std::optional<Index> Search::room_to_place(std::size_t session, model::TimeSlot slot) {
  const ActivityRef& activity = activity_of(session);
  const std::uint32_t duration = occurrences_[session].duration;
  const Index room = pick_preferred_room(model_, activity, slot.day, slot.period, duration);
  const bool names_rooms = activity.fixed_room != kNone || !activity.preferred_rooms.empty();
  if (room == kNone && names_rooms) return std::nullopt;
  const Index group = model_group_[session];
  if (!can_place(model_, activity, duration, slot.day, slot.period, room, group)) {
    return std::nullopt;
  }
  return room;
}

// Puts the session (out of the model) at the slot when the feasibility test accepts it there.
bool Search::chain_step(std::size_t session, const std::optional<Placement>& from,
                        model::TimeSlot slot, std::vector<ChainStep>& steps) {
  const std::optional<Index> room = room_to_place(session, slot);
  if (!room) return false;
  const Placement to{slot.day, slot.period, session, *room};
  put(to);
  if (from) {
    replace_at(position_of_[session], to);
  } else {
    push(to);
  }
  steps.push_back({session, from, to});
  return true;
}

// Takes the last step back; its session is out of the model again.
void Search::undo_chain_step(std::vector<ChainStep>& steps) {
  const ChainStep step = steps.back();
  steps.pop_back();
  take(step.to);
  if (step.from) {
    replace_at(position_of_[step.occurrence], *step.from);
  } else {
    index_remove(placements_.back());
    placements_.pop_back();
  }
}

// The sessions beside the places the chain's lessons left still pass the feasibility test.
bool Search::chain_holds(const std::vector<ChainStep>& steps) {
  std::vector<Placement> removed;
  for (const ChainStep& step : steps) {
    if (step.from) removed.push_back(*step.from);
  }
  if (removed.empty()) return true;
  // The sessions still held out of the model are judged once they are placed again.
  std::vector<std::size_t> waiting;
  for (std::size_t session : held_) {
    const bool moved = std::any_of(steps.begin(), steps.end(), [&](const ChainStep& step) {
      return step.occurrence == session;
    });
    if (!moved) waiting.push_back(position_of_[session]);
  }
  return removal_ok(removed, waiting);
}

}  // namespace vorne::scheduler::displacement
