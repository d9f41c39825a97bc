// The starts a unit may take in the week search, what each costs, and the move to the
// cheapest.

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>

#include "scheduler/generation/generation_candidates.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/rooms/room_choice.hpp"
#include "scheduler/search/ejection_search.hpp"

namespace vorne::scheduler {
namespace {

// A start's cost, in the units of the displacement search: a displaced session weighs 100, a
// unit of debt as much, an idle period left 15, a tabu start 1000, and a random term below 10
// orders starts that are otherwise alike.
constexpr std::uint64_t kDisplaced = 100;
constexpr std::int64_t kDebt = 100;
constexpr std::uint64_t kDisplacedOpen = 100;
constexpr std::uint64_t kTenure = 9;
constexpr std::uint64_t kIdle = 15;
constexpr std::uint64_t kWear = 10;
constexpr std::uint64_t kTabu = 1000;
constexpr std::uint64_t kCheapEnough = 10;
// Starts judged in full (the debt they change measured) per iteration, cheapest first.
constexpr std::size_t kFullyJudged = 12;

bool names_rooms(const ActivityRef& activity) {
  return activity.fixed_room != kNone || !activity.preferred_rooms.empty();
}

}  // namespace

std::vector<model::TimeSlot>& WeekSearch::slots_for(std::uint32_t unit) {
  slots_.clear();
  const auto& members = facts_.units.members[unit];
  const std::uint64_t days = model_.days();
  const DayMask* starts = &facts_.starts[unit * days];
  if (members.size() == 1) {
    // A block tied to the one before it, on the same day: beside it, when it stands.
    const Occurrence& o = facts_.occurrences[members.front()];
    if (o.relation == model::BlockRelation::AdjacentSameDay && o.block_index > 0) {
      for (std::uint32_t previous : facts_.activity_sessions[o.activity_index]) {
        const Occurrence& p = facts_.occurrences[previous];
        if (p.block_index != o.block_index - 1 || !week_.placed(previous)) continue;
        const Placement& at = week_.placement(previous);
        // A start before period 0 wraps round to a huge number and is left out.
        for (std::uint64_t period : {at.period + p.duration, at.period - o.duration}) {
          if (period < 64 && at.day < days && (starts[at.day] >> period & 1) != 0) {
            slots_.push_back({at.day, period});
          }
        }
        random_.shuffle(slots_);
        return slots_;
      }
    }
  }
  // Days already used by another block of an activity whose blocks are tied by day come last.
  std::uint64_t used_days = 0;
  if (days <= 64) {
    for (std::uint32_t member : members) {
      const std::uint64_t activity = facts_.occurrences[member].activity_index;
      if (!facts_.tied_days[activity]) continue;
      for (std::uint32_t other : facts_.activity_sessions[activity]) {
        if (facts_.units.unit_of[other] == unit || !week_.placed(other)) continue;
        used_days |= std::uint64_t{1} << week_.placement(other).day;
      }
    }
  }
  for (int pass = 0; pass < 2 && slots_.empty(); ++pass) {
    for (std::uint64_t day = 0; day < days; ++day) {
      if (pass == 0 && day < 64 && (used_days >> day & 1) != 0) continue;
      for (DayMask rest = starts[day]; rest != 0; rest &= rest - 1) {
        slots_.push_back({day, static_cast<std::uint64_t>(std::countr_zero(rest))});
      }
    }
  }
  random_.shuffle(slots_);
  return slots_;
}

bool WeekSearch::add_conflict(std::uint32_t unit) {
  if (seen_[unit] == seen_generation_) return true;
  if (facts_.units.fixed[unit]) return false;
  seen_[unit] = seen_generation_;
  conflicts_.push_back(unit);
  return true;
}

// The units in the way of `unit` starting at (day, period): those holding a cell of one of its
// teachers, of a class it occupies (outside its option group) or of its fixed room. False when a
// locked unit is in the way.
bool WeekSearch::gather_conflicts(std::uint32_t unit, std::uint64_t day, std::uint64_t period) {
  if (++seen_generation_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    seen_generation_ = 1;
  }
  seen_[unit] = seen_generation_;
  const auto& members = facts_.units.members[unit];
  for (std::uint32_t member : members) {
    if (!movable(member)) continue;
    const ActivityRef& activity = week_.activity_of(member);
    const std::uint64_t end = period + facts_.occurrences[member].duration;
    const auto overlaps = [&](std::uint32_t other) {
      const Placement& p = week_.placement(other);
      return p.period < end && period < p.period + facts_.occurrences[other].duration;
    };
    for (Index teacher : activity.teachers) {
      for (std::uint32_t other : week_.teacher_day(teacher, day)) {
        if (overlaps(other) && !add_conflict(facts_.units.unit_of[other])) return false;
      }
    }
    for (Index set : activity.occupied_sets) {
      for (std::uint32_t other : week_.set_day(set, day)) {
        const Index group = week_.activity_of(other).group;
        if (group != kNone && group == activity.group) continue;
        if (overlaps(other) && !add_conflict(facts_.units.unit_of[other])) return false;
      }
    }
    if (activity.fixed_room != kNone) {
      for (std::uint32_t other : week_.room_day(activity.fixed_room, day)) {
        if (overlaps(other) && !add_conflict(facts_.units.unit_of[other])) return false;
      }
    }
  }
  for (std::uint32_t member : members) {
    const ActivityRef& activity = week_.activity_of(member);
    if (!movable(member) || activity.fixed_room != kNone || activity.preferred_rooms.empty()) {
      continue;
    }
    if (!claim_room(member, day, period)) return false;
  }
  return true;
}

// A preferred room for the member: free once the units in the way are gone, or else the one
// whose occupants are fewest, which then join the units in the way.
bool WeekSearch::claim_room(std::size_t member, std::uint64_t day, std::uint64_t period) {
  const ActivityRef& activity = week_.activity_of(member);
  const std::uint32_t duration = facts_.occurrences[member].duration;
  const DayMask covered = model_.block_mask(day, period, duration);
  const std::uint64_t end = period + duration;
  Index cheapest = kNone;
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  for (Index room : activity.preferred_rooms) {
    const auto& unavailable = model_.rules().room_unavailable[room];
    if (!unavailable.empty() && (unavailable[day] & covered) != 0) continue;
    std::size_t occupants = 0;
    bool locked = false;
    for (std::uint32_t other : week_.room_day(room, day)) {
      const Placement& p = week_.placement(other);
      if (p.period >= end || period >= p.period + facts_.occurrences[other].duration) continue;
      const std::uint32_t holder = facts_.units.unit_of[other];
      if (seen_[holder] == seen_generation_) continue;
      if (facts_.units.fixed[holder]) locked = true;
      ++occupants;
    }
    if (locked) continue;
    if (occupants == 0) return true;
    if (occupants < fewest) {
      fewest = occupants;
      cheapest = room;
    }
  }
  if (cheapest == kNone) return false;
  for (std::uint32_t other : week_.room_day(cheapest, day)) {
    const Placement& p = week_.placement(other);
    if (p.period >= end || period >= p.period + facts_.occurrences[other].duration) continue;
    if (!add_conflict(facts_.units.unit_of[other])) return false;
  }
  return true;
}

// Whether a unit taken out of its start could go straight to another one where nothing is in
// its way, once `unit` stands at the candidate: then displacing it costs less, as the chain of
// ejections it starts ends at once.
bool WeekSearch::has_open_start(std::uint32_t displaced, std::uint32_t unit,
                                const Candidate& candidate) const {
  const std::uint64_t days = model_.days();
  const Occupancy& o = model_.occupancy();
  for (std::uint64_t day = 0; day < days; ++day) {
    DayMask open = facts_.starts[displaced * days + day];
    for (std::uint32_t member : facts_.units.members[displaced]) {
      if (open == 0) break;
      if (!week_.placed(member)) continue;
      const ActivityRef& activity = week_.activity_of(member);
      const Placement& at = week_.placement(member);
      const std::uint32_t duration = facts_.occurrences[member].duration;
      DayMask busy = 0;
      for (Index teacher : activity.teachers) busy |= o.teacher_busy[model_.person_day(teacher, day)];
      for (Index set : activity.occupied_sets) busy |= o.set_busy[model_.person_day(set, day)];
      if (activity.fixed_room != kNone) {
        busy |= o.room_busy[model_.person_day(activity.fixed_room, day)];
      }
      if (day == at.day) busy &= ~model_.block_mask(at.day, at.period, duration);
      if (day == candidate.day) {
        for (std::uint32_t mover : facts_.units.members[unit]) {
          busy |= model_.block_mask(candidate.day, candidate.period,
                                    facts_.occurrences[mover].duration);
        }
      }
      DayMask hit = busy;
      for (std::uint32_t offset = 1; offset < duration && offset < 64; ++offset) hit |= busy >> offset;
      open &= ~hit;
      if (day == at.day) open &= ~(DayMask{1} << at.period);
    }
    if (open != 0) return true;
  }
  return false;
}

std::uint64_t WeekSearch::first_cost(std::uint32_t unit, const Candidate& candidate) {
  std::uint64_t cost = 0;
  for (std::size_t i = candidate.conflicts_begin; i < candidate.conflicts_end; ++i) {
    const std::uint32_t other = conflicts_[i];
    const std::uint64_t each = has_open_start(other, unit, candidate) ? kDisplacedOpen : kDisplaced;
    for (std::uint32_t member : facts_.units.members[other]) {
      if (week_.placed(member)) cost += each;
    }
    cost += kWear * wear_[other];
  }
  for (std::uint32_t member : facts_.units.members[unit]) {
    if (!movable(member)) continue;
    cost += kIdle * block_gap_cost(model_, week_.activity_of(member), candidate.day,
                                   candidate.period, facts_.occurrences[member].duration);
  }
  cost += random_.below(10);
  const std::size_t slot = candidate.day * slots_per_day_ + candidate.period;
  if (tabu_[unit * model_.days() * slots_per_day_ + slot] > iteration_ + 1) cost += kTabu;
  return cost;
}

void WeekSearch::touch(std::uint32_t unit, const Candidate& candidate) {
  touched_.clear();
  for (std::uint32_t member : facts_.units.members[unit]) {
    touched_.add(model_, facts_.debt, week_.activity_of(member));
  }
  for (std::size_t i = candidate.conflicts_begin; i < candidate.conflicts_end; ++i) {
    for (std::uint32_t member : facts_.units.members[conflicts_[i]]) {
      if (week_.placed(member)) touched_.add(model_, facts_.debt, week_.activity_of(member));
    }
  }
}

// Places the unit's movable members at the start, each with its room; false when one of them
// has no room or is refused by a cell rule. A trial drops them into the model only.
bool WeekSearch::place_members(std::uint32_t unit, std::uint64_t day, std::uint64_t period,
                               bool trial) {
  trial_placed_.clear();
  for (std::uint32_t member : facts_.units.members[unit]) {
    if (!movable(member)) continue;
    const ActivityRef& activity = week_.activity_of(member);
    const std::uint32_t duration = facts_.occurrences[member].duration;
    const Index room = pick_preferred_room(model_, activity, day, period, duration);
    if ((room == kNone && names_rooms(activity)) ||
        !cells_allow(model_, activity, duration, day, period, room, activity.group)) {
      return false;
    }
    const Placement p{day, period, member, room};
    if (trial) {
      week_.drop_for_trial(p);
    } else {
      week_.place(p);
    }
    trial_placed_.push_back(p);
  }
  return true;
}

bool WeekSearch::trial(std::uint32_t unit, const Candidate& candidate, std::int64_t& debt_change) {
  lifted_.clear();
  for (std::size_t i = candidate.conflicts_begin; i < candidate.conflicts_end; ++i) {
    for (std::uint32_t member : facts_.units.members[conflicts_[i]]) {
      if (!week_.placed(member)) continue;
      lifted_.push_back(week_.placement(member));
      week_.lift_for_trial(member);
    }
  }
  for (std::uint32_t member : facts_.units.members[unit]) {
    if (!movable(member) || !week_.placed(member)) continue;
    lifted_.push_back(week_.placement(member));
    week_.lift_for_trial(member);
  }
  const bool placed = place_members(unit, candidate.day, candidate.period, true);
  if (placed) debt_change = ledger_.change(touched_);
  for (auto p = trial_placed_.rbegin(); p != trial_placed_.rend(); ++p) {
    week_.lift_for_trial(p->occurrence_index);
  }
  for (auto p = lifted_.rbegin(); p != lifted_.rend(); ++p) week_.drop_for_trial(*p);
  return placed;
}

// The cheapest start of the unit: its index in candidates_ and its cost, or none.
std::optional<std::pair<std::size_t, std::int64_t>> WeekSearch::best_move(std::uint32_t unit) {
  candidates_.clear();
  conflicts_.clear();
  for (const model::TimeSlot& slot : slots_for(unit)) {
    Candidate candidate{slot.day, slot.period};
    candidate.conflicts_begin = conflicts_.size();
    if (!gather_conflicts(unit, slot.day, slot.period)) {
      conflicts_.resize(candidate.conflicts_begin);
      continue;
    }
    candidate.conflicts_end = conflicts_.size();
    candidate.cost = first_cost(unit, candidate);
    candidates_.push_back(candidate);
  }
  std::stable_sort(candidates_.begin(), candidates_.end(),
                   [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
  const bool grouped = facts_.units.members[unit].size() > 1;
  std::optional<std::pair<std::size_t, std::int64_t>> best;
  std::size_t judged = 0;
  for (std::size_t index = 0; index < candidates_.size(); ++index) {
    const Candidate& candidate = candidates_[index];
    touch(unit, candidate);
    std::int64_t change = 0;
    const bool rated = !touched_.empty();
    // A lone session without rated people is judged by its first cost: the way is clear.
    if ((rated || grouped) && !trial(unit, candidate, change)) continue;
    const std::int64_t cost = static_cast<std::int64_t>(candidate.cost) + kDebt * change;
    if (!best || cost < best->second) best = std::pair{index, cost};
    const bool clear = candidate.conflicts_begin == candidate.conflicts_end;
    if ((clear && change <= 0 && candidate.cost < kCheapEnough) || ++judged >= kFullyJudged) break;
  }
  return best;
}

void WeekSearch::insert(std::uint32_t unit) {
  const auto best = best_move(unit);
  if (!best) {
    eject_related(unit);
    return;
  }
  commit(unit, candidates_[best->first]);
}

void WeekSearch::mark_tabu(std::uint32_t unit, const Placement& from) {
  const std::size_t slot = from.day * slots_per_day_ + from.period;
  tabu_[unit * model_.days() * slots_per_day_ + slot] = iteration_ + kTenure + random_.below(8);
}

void WeekSearch::commit(std::uint32_t unit, const Candidate& candidate) {
  touch(unit, candidate);
  for (std::size_t i = candidate.conflicts_begin; i < candidate.conflicts_end; ++i) {
    const std::uint32_t other = conflicts_[i];
    for (std::uint32_t member : facts_.units.members[other]) {
      if (!week_.placed(member)) continue;
      mark_tabu(other, week_.placement(member));
      week_.eject(member);
    }
    ++wear_[other];
  }
  for (std::uint32_t member : facts_.units.members[unit]) {
    if (movable(member) && week_.placed(member)) week_.eject(member);
  }
  if (!place_members(unit, candidate.day, candidate.period, false)) {
    // Only a unit sharing one preferred room among its members gets here: it stays out.
    for (const Placement& p : trial_placed_) week_.eject(p.occurrence_index);
  }
  ledger_.settle(touched_);
}

}  // namespace vorne::scheduler
