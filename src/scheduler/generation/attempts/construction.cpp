#include "scheduler/generation/attempts/construction.hpp"

#include <algorithm>
#include <bit>

#include "scheduler/model/locked_placement.hpp"

namespace vorne::scheduler {

Construction::Construction(const AttemptBuilder& builder, GenerationRandom& random,
                           const std::function<bool()>& stop, bool thorough)
    : thorough_(thorough),
      stop_(stop),
      facts_(builder.facts_),
      builder_(builder),
      random_(random),
      week_{builder.empty_model_, {}, {}},
      days_(week_.model.days()),
      decided_(facts_.occurrences.size(), false),
      waiting_(facts_.units.size(), 0),
      free_(facts_.units.size() * days_, 0),
      total_(facts_.units.size(), 0),
      queued_(facts_.units.size(), false),
      where_(facts_.units.size(), 0),
      seen_(facts_.units.size(), 0),
      buckets_(days_ * 64 + 1) {}

BuiltWeek Construction::run() {
  place_locks();
  note_worked_days();
  for (std::uint32_t unit = 0; unit < facts_.units.size(); ++unit) {
    for (std::uint32_t member : facts_.units.members[unit]) {
      if (decided_[member]) continue;
      const std::uint32_t previous = facts_.previous_block[member];
      if (previous != kNoSession && !decided_[previous]) ++waiting_[unit];
    }
  }
  for (std::uint32_t unit = 0; unit < facts_.units.size(); ++unit) {
    if (waiting_[unit] == 0 && has_pending(unit)) enqueue(unit);
  }
  std::size_t placed = 0;
  while (auto unit = pop()) {
    if (stop_ && ++placed % kStopCheckUnits == 0 && stop_()) {
      week_.stopped = true;
      break;
    }
    place_unit(*unit);
  }
  if (week_.stopped) {
    for (std::size_t index = 0; index < decided_.size(); ++index) {
      if (!decided_[index]) week_.unplaced.push_back(index);
    }
  }
  return std::move(week_);
}

void Construction::place_locks() {
  std::vector<bool> placed(facts_.occurrences.size(), false);
  place_locked_and_groups(facts_.occurrences, week_.model, week_.placements, placed,
                          builder_.previous_rooms_);
  for (std::size_t index = 0; index < facts_.occurrences.size(); ++index) {
    if (!facts_.occurrences[index].lock) continue;
    decided_[index] = true;
    // A lock left out fits nowhere in the grid.
    if (!placed[index]) week_.unplaced.push_back(index);
  }
}

bool Construction::has_pending(std::uint32_t unit) const {
  const auto& members = facts_.units.members[unit];
  return std::any_of(members.begin(), members.end(), [&](auto m) { return !decided_[m]; });
}

void Construction::note_activity_day(const Placement& p) {
  if (days_ <= 64 && p.day < days_) {
    activity_days_[facts_.occurrences[p.occurrence_index].activity_index] |= std::uint64_t{1}
                                                                             << p.day;
  }
}

// The days each teacher with a day budget or a daily minimum works, as the locks left them,
// and the days of each activity's locked blocks.
void Construction::note_worked_days() {
  for (const Placement& p : week_.placements) {
    note_activity_day(p);
    note_named(p);
  }
  const SchedulingModel& model = week_.model;
  for (std::size_t teacher = 0; teacher < worked_.size(); ++teacher) {
    if (!watched(static_cast<Index>(teacher))) continue;
    for (std::uint64_t day = 0; day < days_; ++day) {
      if (model.occupancy().teacher_busy[model.person_day(static_cast<Index>(teacher), day)]) {
        worked_[teacher] |= std::uint64_t{1} << day;
      }
    }
  }
}

bool Construction::watched(Index teacher) const {
  return builder_.day_budget_[teacher] != 0 || builder_.day_minimum_[teacher] != 0;
}

// A teacher whose day budget is spent cannot start another day: the feasibility test refuses
// it, so its starts there are not counted as free.
bool Construction::day_closed(Index teacher, std::uint64_t day) const {
  const std::uint32_t budget = builder_.day_budget_[teacher];
  if (budget == 0) return false;
  const std::uint64_t worked = worked_[teacher];
  return (worked >> day & 1) == 0 && static_cast<std::uint32_t>(std::popcount(worked)) >= budget;
}

void Construction::place_unit(std::uint32_t unit) {
  gather_starts(unit);
  trial_.clear();
  bool placed = false;
  // Of the first few starts where the unit fits, the one that takes least from the queued
  // units sharing its people: a start that leaves one of them nowhere to go comes last.
  std::optional<Start> chosen;
  std::uint32_t least = 0;
  const std::size_t compared = thorough_ ? kLookahead : 1;
  for (std::size_t fitted = 0; fitted < compared;) {
    const auto start = next_start();
    if (!start) break;
    if (!try_start(unit, start->day, start->period, true)) continue;
    ++fitted;
    const std::uint32_t taken = squeeze(unit, start->day);
    undo_trial();
    if (!chosen || taken < least) {
      chosen = start;
      least = taken;
    }
    if (taken == 0) break;
  }
  if (chosen) placed = try_start(unit, chosen->day, chosen->period, true);
  if (!placed && thorough_) placed = place_by_ejection(unit);
  if (!placed && facts_.units.members[unit].size() > 1) placed = place_most(unit);
  for (const Placement& p : trial_) {
    week_.placements.push_back(p);
    placed_at_[p.occurrence_index] = p;
    note_activity_day(p);
    note_named(p);
  }
  const std::uint64_t day = trial_.empty() ? 0 : trial_.front().day;
  for (std::uint32_t member : facts_.units.members[unit]) {
    if (decided_[member]) continue;
    decided_[member] = true;
    if (!placed_at_[member]) week_.unplaced.push_back(member);
    release_next(member);
  }
  if (placed) recount(unit, day);
}

// A unit that fits nowhere whole: the start where most of its members fit.
bool Construction::place_most(std::uint32_t unit) {
  std::size_t most = 0;
  const Start* chosen = nullptr;
  for (const Start& start : starts_) {  // every start was tried whole: each is marked tried
    try_start(unit, start.day, start.period, false);
    if (trial_.size() > most) {
      most = trial_.size();
      chosen = &start;
    }
    undo_trial();
  }
  return chosen != nullptr && try_start(unit, chosen->day, chosen->period, false);
}

void Construction::release_next(std::uint32_t member) {
  const std::uint32_t next = builder_.next_block_[member];
  if (next == kNoSession || decided_[next]) return;
  const std::uint32_t unit = facts_.units.unit_of[next];
  if (--waiting_[unit] == 0 && has_pending(unit)) enqueue(unit);
}

}  // namespace vorne::scheduler
