// Placed sessions moved aside, in chains of a few, for a session left without a start.

#include <algorithm>

#include "scheduler/generation/attempts/construction.hpp"
#include "scheduler/generation/generation_removal.hpp"
#include "scheduler/model/placement.hpp"

namespace vorne::scheduler {

// A session left without a start takes one where a single placed session is in its way, and
// that session moves to a free start of its own or, in turn, to a start where one other
// session is in its way, which moves to a free start (chains of kChainDepth sessions at most,
// none moved twice). A chain stands only when every session on a day it leaves, moved ones
// included, still passes the feasibility test. The first step tries up to kEjectionTries
// starts, in random order, each later step half as many. On success the session is in trial_.
bool Construction::place_by_ejection(std::uint32_t unit) {
  trial_.clear();
  if (days_ > 64 || !movable(unit)) return false;
  const std::uint32_t member = facts_.units.members[unit].front();
  if (decided_[member]) return false;
  chain_head_ = member;
  in_chain_.assign(1, unit);
  lifted_.clear();
  const bool done = relocate(unit, kChainDepth);
  in_chain_.clear();
  trial_.clear();  // the trials of the chain's sessions, all undone or recorded
  if (!done) return false;
  commit_chain();
  const Placement head = *placed_at_[member];
  placed_at_[member].reset();  // place_unit records it from trial_
  trial_.assign(1, head);
  return true;
}

// A unit an exchange may move: one unlocked session, not tied to the block beside it.
bool Construction::movable(std::uint32_t unit) const {
  const auto& members = facts_.units.members[unit];
  if (members.size() != 1 || facts_.units.fixed[unit]) return false;
  const Occurrence& o = facts_.occurrences[members.front()];
  if (o.lock || o.relation == model::BlockRelation::AdjacentSameDay) return false;
  const std::uint32_t next = builder_.next_block_[members.front()];
  return next == kNoSession ||
         facts_.occurrences[next].relation != model::BlockRelation::AdjacentSameDay;
}

// The starts of the pending unit where exactly one movable placed unit outside the chain is in
// its way.
std::vector<Construction::Ejection> Construction::ejections(std::uint32_t unit) {
  std::vector<Ejection> found;
  const Occurrence& o = facts_.occurrences[facts_.units.members[unit].front()];
  const SchedulingModel& model = week_.model;
  const ActivityRef& activity = model.activity(o.activity_index);
  gather_present(unit, activity);
  for (std::uint64_t day = 0; day < days_; ++day) {
    if (o.relation == model::BlockRelation::DifferentDay &&
        (activity_days_[o.activity_index] >> day & 1) != 0) {
      continue;
    }
    const auto closed = [&](Index teacher) { return day_closed(teacher, day); };
    if (std::any_of(activity.teachers.begin(), activity.teachers.end(), closed)) continue;
    const DayMask starts = facts_.starts[unit * days_ + day];
    if (starts == 0) continue;
    day_present_.clear();
    for (std::size_t index = 0; index < present_.size(); ++index) {
      if (present_cells_[index * days_ + day] != 0) day_present_.push_back(index);
    }
    for (DayMask rest = starts; rest != 0; rest &= rest - 1) {
      const auto period = static_cast<std::uint64_t>(std::countr_zero(rest));
      const DayMask covered = model.block_mask(day, period, o.duration);
      if (covered == 0) continue;
      std::uint32_t blocker = kNoSession;
      bool single = true;
      for (std::size_t index : day_present_) {
        if ((present_cells_[index * days_ + day] & covered) == 0) continue;
        if (blocker != kNoSession) single = false;
        blocker = present_[index];
      }
      if (single && blocker != kNoSession && movable(blocker) &&
          std::find(in_chain_.begin(), in_chain_.end(), blocker) == in_chain_.end()) {
        found.push_back({blocker, day, period});
      }
    }
  }
  return found;
}

// The placed units sharing a teacher, a class or the fixed room with the activity, each once
// with the periods it covers on each day.
void Construction::gather_present(std::uint32_t unit, const ActivityRef& activity) {
  present_.clear();
  present_cells_.clear();
  if (++present_stamp_ == 0) {
    std::fill(present_seen_.begin(), present_seen_.end(), 0);
    present_stamp_ = 1;
  }
  const auto visit = [&](const std::vector<std::uint32_t>& units) {
    for (std::uint32_t other : units) {
      if (other == unit || present_seen_[other] == present_stamp_) continue;
      present_seen_[other] = present_stamp_;
      bool placed = false;
      for (std::uint32_t member : facts_.units.members[other])
        placed = placed || placed_at_[member];
      if (!placed) continue;
      present_.push_back(other);
      present_cells_.resize(present_cells_.size() + days_, 0);
      DayMask* cells = &present_cells_[present_cells_.size() - days_];
      for (std::uint32_t member : facts_.units.members[other]) {
        const auto& at = placed_at_[member];
        if (!at) continue;
        cells[at->day] |=
            week_.model.block_mask(at->day, at->period, facts_.occurrences[member].duration);
      }
    }
  };
  for (Index teacher : activity.teachers) visit(facts_.teacher_units[teacher]);
  for (Index set : activity.occupied_sets) visit(facts_.set_units[set]);
  if (activity.fixed_room != kNone) visit(facts_.room_units[activity.fixed_room]);
}

// Places the pending single-session unit at a start where one session is in its way, moving
// that one on; answers whether the chain from the head down to here stands.
bool Construction::relocate(std::uint32_t unit, std::size_t depth) {
  const std::uint32_t member = facts_.units.members[unit].front();
  std::vector<Ejection> options = ejections(unit);
  random_.shuffle(options);
  // Fewer tries deeper down: a chain costs at most 8 + 8 * 4 + 8 * 4 * 2 landings.
  const std::size_t tries = std::min(options.size(), kEjectionTries >> (kChainDepth - depth));
  for (std::size_t index = 0; index < tries; ++index) {
    const Ejection& e = options[index];
    const std::uint32_t moved = facts_.units.members[e.blocker].front();
    const Placement old = *placed_at_[moved];
    lift(old);
    if (try_start(unit, e.day, e.period, true)) {
      set_placed(trial_.front());
      in_chain_.push_back(e.blocker);
      decided_[moved] = false;
      bool done = land(e.blocker);
      if (!done && depth > 1) done = relocate(e.blocker, depth - 1);
      decided_[moved] = true;
      in_chain_.pop_back();
      if (done) return true;
      unset_placed(member);
    }
    put_back(old);
  }
  return false;
}

// The lifted unit at a free start of its own where the chain stands.
bool Construction::land(std::uint32_t unit) {
  const std::uint32_t member = facts_.units.members[unit].front();
  gather_starts(unit);
  // Lowest rank first, equals in random order: sorted once, since most starts get tried.
  random_.shuffle(starts_);
  std::stable_sort(starts_.begin(), starts_.end(),
                   [](const Start& a, const Start& b) { return a.rank < b.rank; });
  for (const Start& s : starts_) {
    const Start* start = &s;
    if (!try_start(unit, start->day, start->period, true)) continue;
    set_placed(trial_.front());
    if (chain_stands()) return true;
    unset_placed(member);
  }
  return false;
}

void Construction::lift(const Placement& p) {
  const Occurrence& o = facts_.occurrences[p.occurrence_index];
  unplace_occurrence(week_.model, week_.model.activity(o.activity_index), o.duration, p.day,
                     p.period, p.room);
  placed_at_[p.occurrence_index].reset();
  recount_activity_days(o.activity_index);
  lifted_.push_back(p);
}

void Construction::put_back(const Placement& p) {
  const Occurrence& o = facts_.occurrences[p.occurrence_index];
  const ActivityRef& activity = week_.model.activity(o.activity_index);
  place_occurrence(week_.model, activity, o.duration, p.day, p.period, p.room, activity.group);
  placed_at_[p.occurrence_index] = p;
  note_activity_day(p);
  lifted_.pop_back();
}

// A placement made in the model (by try_start) recorded as the chain's.
void Construction::set_placed(const Placement& p) {
  placed_at_[p.occurrence_index] = p;
  note_activity_day(p);
}

void Construction::unset_placed(std::uint32_t member) {
  const Placement p = *placed_at_[member];
  const Occurrence& o = facts_.occurrences[member];
  unplace_occurrence(week_.model, week_.model.activity(o.activity_index), o.duration, p.day,
                     p.period, p.room);
  placed_at_[member].reset();
  recount_activity_days(o.activity_index);
}

// Every session on a day the chain leaves, moved ones included, still passes the feasibility
// test.
bool Construction::chain_stands() {
  chain_week_.clear();
  if (++present_stamp_ == 0) {
    std::fill(present_seen_.begin(), present_seen_.end(), 0);
    present_stamp_ = 1;
  }
  // Only the sessions sharing a teacher or a class with a lifted one on its day are judged.
  for (const Placement& old : lifted_) {
    const ActivityRef& activity =
        week_.model.activity(facts_.occurrences[old.occurrence_index].activity_index);
    const auto visit = [&](const std::vector<std::uint32_t>& units) {
      for (std::uint32_t other : units) {
        if (present_seen_[other] == present_stamp_) continue;
        present_seen_[other] = present_stamp_;
        for (std::uint32_t member : facts_.units.members[other]) {
          const auto& at = placed_at_[member];
          if (at && at->day == old.day) chain_week_.push_back(*at);
        }
      }
    };
    for (Index teacher : activity.teachers) visit(facts_.teacher_units[teacher]);
    for (Index set : activity.occupied_sets) visit(facts_.set_units[set]);
  }
  return removal_keeps_rules(week_.model, facts_.occurrences, chain_week_, lifted_);
}

// The moved sessions take their new starts in the attempt's records.
void Construction::commit_chain() {
  for (const Placement& old : lifted_) {
    const Placement now = *placed_at_[old.occurrence_index];
    for (Placement& p : week_.placements) {
      if (p.occurrence_index == old.occurrence_index) p = now;
    }
    const ActivityRef& activity =
        week_.model.activity(facts_.occurrences[old.occurrence_index].activity_index);
    note_named(now);
    renew_named(activity, old.day);
    renew_worked(activity);
    recount_people(activity);
  }
  lifted_.clear();
}

void Construction::recount_activity_days(std::uint32_t activity_index) {
  std::uint64_t days = 0;
  for (std::uint32_t session : facts_.activity_sessions[activity_index]) {
    if (placed_at_[session] && placed_at_[session]->day < 64) {
      days |= std::uint64_t{1} << placed_at_[session]->day;
    }
  }
  activity_days_[activity_index] = days;
}

// A session left `day`: the own days of the sets it names are read again from the placements.
void Construction::renew_named(const ActivityRef& activity, std::uint64_t day) {
  const SchedulingModel& model = week_.model;
  for (Index set : activity.own_sets) {
    if (set != kNone) named_[model.person_day(set, day)] = 0;
  }
  for (const Placement& p : week_.placements) {
    if (p.day != day) continue;
    const ActivityRef& other =
        model.activity(facts_.occurrences[p.occurrence_index].activity_index);
    for (Index set : activity.own_sets) {
      if (set != kNone && lists_index(other.own_sets, set)) {
        named_[model.person_day(set, day)] |=
            model.block_mask(p.day, p.period, facts_.occurrences[p.occurrence_index].duration);
      }
    }
  }
}

void Construction::renew_worked(const ActivityRef& activity) {
  const SchedulingModel& model = week_.model;
  for (Index teacher : activity.teachers) {
    if (!watched(teacher)) continue;
    std::uint64_t worked = 0;
    for (std::uint64_t day = 0; day < days_; ++day) {
      if (model.occupancy().teacher_busy[model.person_day(teacher, day)] != 0) {
        worked |= std::uint64_t{1} << day;
      }
    }
    worked_[teacher] = worked;
  }
}

// Every day of the queued units sharing a person or the fixed room with the activity is
// counted again: a session of it moved between two days.
void Construction::recount_people(const ActivityRef& activity) {
  const auto again = [&](const std::vector<std::uint32_t>& units) {
    for (std::uint32_t other : units) {
      if (!queued_[other]) continue;
      out_of_bucket(other);
      std::uint32_t total = 0;
      for (std::uint64_t day = 0; day < days_; ++day) {
        free_[other * days_ + day] =
            static_cast<std::uint32_t>(count_periods(free_starts(other, day)));
        total += free_[other * days_ + day];
      }
      total_[other] = total;
      into_bucket(other);
    }
  };
  for (Index teacher : activity.teachers) again(facts_.teacher_units[teacher]);
  for (Index set : activity.occupied_sets) again(facts_.set_units[set]);
  if (activity.fixed_room != kNone) again(facts_.room_units[activity.fixed_room]);
}

}  // namespace vorne::scheduler
