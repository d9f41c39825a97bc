// The indexes over the Placement list, and the removal check that reads them.

#include <algorithm>
#include <bit>
#include <map>
#include <string>

#include "scheduler/generation/generation_removal.hpp"
#include "scheduler/search/displacement/displacement.hpp"

namespace vorne::scheduler::displacement {

// The indexes over the Placement list, so that no move scans every placement: where each
// session stands in the list, and the sessions each teacher, occupied set and room holds on
// each day. Every change of the list goes through push, erase_at and replace_at.
void Search::build_indexes() {
  const std::uint64_t days = std::max<std::uint64_t>(model_.days(), 1);
  std::size_t people = 0;
  for (const ActivityRef& a : model_.rules().activities) {
    for (Index t : a.teachers) {
      if (t != kNone) people = std::max<std::size_t>(people, std::size_t{t} + 1);
    }
    for (Index set : a.occupied_sets) {
      if (set != kNone) people = std::max<std::size_t>(people, std::size_t{set} + 1);
    }
  }
  people =
      std::max({people, model_.rules().teacher_ids.size(), model_.rules().student_set_ids.size()});
  teacher_day_.assign(people * days, {});
  set_day_.assign(people * days, {});
  room_day_.assign((model_.rules().room_ids.size() + 1) * days, {});
  position_of_.assign(occurrences_.size(), kOut);
  gathered_.reset(occurrences_.size());
  move_counts_.assign(occurrences_.size(), 0);
  tabu_.assign(occurrences_.size() * days * std::max<std::uint64_t>(model_.periods(), 1), 0);
  mates_.assign(occurrences_.size(), {});
  siblings_.assign(occurrences_.size(), {});
  std::map<std::pair<std::string, std::uint32_t>, std::vector<std::size_t>> blocks;
  std::map<std::size_t, std::vector<std::size_t>> activities;
  for (std::size_t index = 0; index < occurrences_.size(); ++index) {
    const Occurrence& o = occurrences_[index];
    if (o.group) blocks[{*o.group, o.block_index}].push_back(index);
    activities[o.activity_index].push_back(index);
  }
  for (const auto& [key, members] : blocks) {
    for (std::size_t member : members) mates_[member] = members;
  }
  model_group_ = occurrence_groups(model_, occurrences_);
  for (const auto& [key, members] : activities) {
    for (std::size_t member : members) siblings_[member] = members;
  }
  for (std::size_t position = 0; position < placements_.size(); ++position) {
    index_add(position);
  }
}

template <typename Fn>
void Search::for_each_list(const Placement& p, Fn&& fn) {
  if (p.day >= model_.days()) return;
  const ActivityRef& activity = activity_of(p.occurrence_index);
  for (Index t : activity.teachers) {
    if (t != kNone) fn(teacher_day_[t * model_.days() + p.day]);
  }
  for (Index set : activity.occupied_sets) {
    if (set != kNone) fn(set_day_[set * model_.days() + p.day]);
  }
  if (p.room != kNone) fn(room_day_[p.room * model_.days() + p.day]);
}

void Search::index_add(std::size_t position) {
  const Placement& p = placements_[position];
  position_of_[p.occurrence_index] = position;
  const DayEntry entry{p.occurrence_index, p.period,
                       p.period + occurrences_[p.occurrence_index].duration};
  for_each_list(p, [&](std::vector<DayEntry>& list) {
    if (std::none_of(list.begin(), list.end(),
                     [&](const DayEntry& e) { return e.occurrence == entry.occurrence; })) {
      list.push_back(entry);
    }
  });
}

void Search::index_remove(const Placement& p) {
  position_of_[p.occurrence_index] = kOut;
  for_each_list(p, [&](std::vector<DayEntry>& list) {
    std::erase_if(list, [&](const DayEntry& e) { return e.occurrence == p.occurrence_index; });
  });
}

void Search::push(const Placement& p) {
  placements_.push_back(p);
  index_add(placements_.size() - 1);
}

void Search::erase_at(std::size_t position) {
  index_remove(placements_[position]);
  placements_.erase(placements_.begin() + static_cast<std::ptrdiff_t>(position));
  for (std::size_t later = position; later < placements_.size(); ++later) {
    position_of_[placements_[later].occurrence_index] = later;
  }
}

void Search::replace_at(std::size_t position, const Placement& p) {
  index_remove(placements_[position]);
  placements_[position] = p;
  index_add(position);
}

// The positions, ascending, of the placements on `day` that share a teacher or an occupied set
// with the activity, or stand in one of `rooms`.
std::vector<std::size_t> Search::near_on_day(const ActivityRef& activity, std::uint64_t day,
                                             const std::vector<Index>& rooms) {
  std::vector<std::size_t> positions;
  begin_gathering();
  append_near_on_day(activity, day, rooms, positions);
  sort_unique(positions);
  return positions;
}

// The same positions appended to `positions` in the order the day lists hold them, each once
// since the last begin_gathering: callers that gather several lists sort once, and a session
// met in a teacher's list and its classes' lists costs no more in that sort.
void Search::append_near_on_day(const ActivityRef& activity, std::uint64_t day,
                                std::span<const Index> rooms, std::vector<std::size_t>& positions) {
  if (day >= model_.days()) return;
  const auto gather = [&](const std::vector<DayEntry>& list) {
    for (const DayEntry& entry : list) {
      if (!gathered_.insert(entry.occurrence)) continue;
      positions.push_back(position_of_[entry.occurrence]);
    }
  };
  for (Index t : activity.teachers) {
    if (t != kNone) gather(teacher_day_[t * model_.days() + day]);
  }
  for (Index set : activity.occupied_sets) {
    if (set != kNone) gather(set_day_[set * model_.days() + day]);
  }
  for (Index room : rooms) {
    if (room != kNone) gather(room_day_[room * model_.days() + day]);
  }
}

// The placed partners of the session's option-group block, ascending; a locked one makes it
// none with `locked` set.
std::vector<std::size_t> Search::placed_mates(std::size_t occurrence, bool& locked) const {
  std::vector<std::size_t> positions;
  locked = false;
  for (std::size_t mate : mates_[occurrence]) {
    if (position_of_[mate] == kOut) continue;
    if (occurrences_[mate].lock) locked = true;
    positions.push_back(position_of_[mate]);
  }
  sort_unique(positions);
  return positions;
}

// The lowest position of a placed partner of the session's option-group block, or kOut.
std::size_t Search::first_placed_mate(std::size_t occurrence) const {
  std::size_t first = kOut;
  for (std::size_t mate : mates_[occurrence]) first = std::min(first, position_of_[mate]);
  return first;
}

// removal_keeps_rules over the placements the removed sessions leave beside them only, in the
// order of the Placement list. It runs for nearly every start the search looks at: the
// positions are marked in a bit per position (each word cleared as it is read) rather than
// listed and sorted, and the list passed on is kept from one call to the next.
bool Search::removal_ok(const std::vector<Placement>& removed,
                        const std::vector<std::size_t>& skipped) {
  std::vector<std::uint64_t>& marks = removal_marks_;
  marks.resize(std::max(marks.size(), (placements_.size() + 63) / 64));
  std::size_t first_word = marks.size();
  std::size_t last_word = 0;
  const auto mark = [&](const std::vector<DayEntry>& list) {
    for (const DayEntry& entry : list) {
      const std::size_t position = position_of_[entry.occurrence];
      marks[position / 64] |= std::uint64_t{1} << (position % 64);
      first_word = std::min(first_word, position / 64);
      last_word = std::max(last_word, position / 64);
    }
  };
  const std::uint64_t days = model_.days();
  for (const Placement& r : removed) {
    if (r.day >= days) continue;
    const ActivityRef& activity = activity_of(r.occurrence_index);
    for (Index t : activity.teachers) {
      if (t != kNone) mark(teacher_day_[t * days + r.day]);
    }
    for (Index set : activity.occupied_sets) {
      if (set != kNone) mark(set_day_[set * days + r.day]);
    }
  }
  std::vector<Placement>& kept = removal_kept_;
  kept.clear();
  for (std::size_t word = first_word; word <= last_word && word < marks.size(); ++word) {
    for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
      const std::size_t position = word * 64 + std::countr_zero(bits);
      if (std::find(skipped.begin(), skipped.end(), position) != skipped.end()) continue;
      kept.push_back(placements_[position]);
    }
    marks[word] = 0;
  }
  return removal_keeps_rules(model_, occurrences_, kept, removed);
}

}  // namespace vorne::scheduler::displacement
