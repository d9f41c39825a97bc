#include "scheduler/generation/attempt_builder.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "scheduler/generation/generation_removal.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/rooms/room_choice.hpp"
#include "scheduler/search/week_rules.hpp"

namespace vorne::scheduler {
namespace {

constexpr std::uint32_t kNoSession = SearchFacts::kNoSession;

bool names_rooms(const ActivityRef& activity) {
  return activity.fixed_room != kNone || !activity.preferred_rooms.empty();
}

// The starts of a block of `duration` periods that would cover a busy period.
DayMask starts_hitting(DayMask busy, std::uint32_t duration) {
  DayMask hit = busy;
  for (std::uint32_t offset = 1; offset < duration && offset < 64; ++offset) hit |= busy >> offset;
  return hit;
}

// Idle periods a block [start, start + duration) leaves beside a day whose lessons span
// [first, last]; 0 for an empty day.
std::uint32_t idle_beside(DayMask busy, std::uint64_t start, std::uint32_t duration) {
  if (busy == 0) return 0;
  const auto first = static_cast<std::uint64_t>(std::countr_zero(busy));
  const auto last = static_cast<std::uint64_t>(63 - std::countl_zero(busy));
  if (start > last) return static_cast<std::uint32_t>(start - last - 1);
  if (start + duration < first) return static_cast<std::uint32_t>(first - start - duration);
  return 0;
}

}  // namespace

// The working state of one attempt.
class Construction {
 public:
  Construction(const AttemptBuilder& builder, GenerationRandom& random,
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

  BuiltWeek run() {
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

 private:
  void place_locks() {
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

  bool has_pending(std::uint32_t unit) const {
    const auto& members = facts_.units.members[unit];
    return std::any_of(members.begin(), members.end(), [&](auto m) { return !decided_[m]; });
  }

  // The starts of the day where no pending member meets a busy cell of its people or its fixed
  // room, among those the cell rules allow whatever is placed.
  DayMask free_starts(std::uint32_t unit, std::uint64_t day) const {
    const SchedulingModel& model = week_.model;
    const Occupancy& o = model.occupancy();
    DayMask open = facts_.starts[unit * days_ + day];
    for (std::uint32_t member : facts_.units.members[unit]) {
      if (decided_[member]) continue;
      const Occurrence& occurrence = facts_.occurrences[member];
      // A block meant for another day than its activity's other blocks has no start on theirs.
      if (occurrence.relation == model::BlockRelation::DifferentDay &&
          (activity_days_[occurrence.activity_index] >> day & 1) != 0) {
        return 0;
      }
      const ActivityRef& activity = model.activity(occurrence.activity_index);
      DayMask busy = 0;
      for (Index teacher : activity.teachers) {
        if (day_closed(teacher, day)) return 0;
        busy |= o.teacher_busy[model.person_day(teacher, day)];
      }
      for (Index set : activity.occupied_sets) busy |= o.set_busy[model.person_day(set, day)];
      if (activity.fixed_room != kNone) {
        busy |= o.room_busy[model.person_day(activity.fixed_room, day)];
      }
      open &= ~starts_hitting(busy, facts_.occurrences[member].duration);
    }
    return open;
  }

  void note_activity_day(const Placement& p) {
    if (days_ <= 64 && p.day < days_) {
      activity_days_[facts_.occurrences[p.occurrence_index].activity_index] |= std::uint64_t{1}
                                                                               << p.day;
    }
  }

  // The days each teacher with a day budget or a daily minimum works, as the locks left them,
  // and the days of each activity's locked blocks.
  void note_worked_days() {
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

  bool watched(Index teacher) const {
    return builder_.day_budget_[teacher] != 0 || builder_.day_minimum_[teacher] != 0;
  }

  // A teacher whose day budget is spent cannot start another day: the feasibility test refuses
  // it, so its starts there are not counted as free.
  bool day_closed(Index teacher, std::uint64_t day) const {
    const std::uint32_t budget = builder_.day_budget_[teacher];
    if (budget == 0) return false;
    const std::uint64_t worked = worked_[teacher];
    return (worked >> day & 1) == 0 && static_cast<std::uint32_t>(std::popcount(worked)) >= budget;
  }

  // What taking `day` costs the teachers and the named classes of the unit's pending members, in
  // steps of the start's rank: opening a day for a teacher with a day budget, or a day that the
  // block alone leaves below a daily minimum; a day begun and still below the minimum is wanted
  // (it earns a step back).
  std::uint32_t day_steps(std::uint32_t unit, std::uint64_t day) const {
    const SchedulingModel& model = week_.model;
    std::uint32_t steps = kNeutralSteps;
    for (std::uint32_t member : facts_.units.members[unit]) {
      if (decided_[member]) continue;
      const Occurrence& o = facts_.occurrences[member];
      for (Index teacher : model.activity(o.activity_index).teachers) {
        if (!watched(teacher)) continue;
        const std::uint32_t minimum = builder_.day_minimum_[teacher];
        if ((worked_[teacher] >> day & 1) == 0) {
          if (builder_.day_budget_[teacher] != 0) steps += kNewDaySteps;
          if (o.duration < minimum) steps += kShortDaySteps;
          continue;
        }
        const DayMask busy = model.occupancy().teacher_busy[model.person_day(teacher, day)];
        if (minimum != 0 && static_cast<std::uint32_t>(count_periods(busy)) < minimum && steps > 0)
          --steps;
      }
      // The classes the lesson names, measured by their own lessons as the report does.
      for (Index set : model.activity(o.activity_index).own_sets) {
        if (set == kNone || builder_.set_minimum_[set] == 0) continue;
        const auto own =
            static_cast<std::uint32_t>(count_periods(named_[model.person_day(set, day)]));
        if (own == 0) {
          if (o.duration < builder_.set_minimum_[set]) steps += kShortDaySteps;
        } else if (own < builder_.set_minimum_[set] && steps > 0) {
          --steps;
        }
      }
    }
    return steps;
  }

  void enqueue(std::uint32_t unit) {
    std::uint32_t total = 0;
    for (std::uint64_t day = 0; day < days_; ++day) {
      free_[unit * days_ + day] = static_cast<std::uint32_t>(count_periods(free_starts(unit, day)));
      total += free_[unit * days_ + day];
    }
    total_[unit] = total;
    queued_[unit] = true;
    into_bucket(unit);
  }

  void into_bucket(std::uint32_t unit) {
    auto& bucket = buckets_[total_[unit]];
    where_[unit] = static_cast<std::uint32_t>(bucket.size());
    bucket.push_back(unit);
    lowest_ = std::min<std::size_t>(lowest_, total_[unit]);
  }

  void out_of_bucket(std::uint32_t unit) {
    auto& bucket = buckets_[total_[unit]];
    const std::uint32_t moved = bucket.back();
    bucket[where_[unit]] = moved;
    where_[moved] = where_[unit];
    bucket.pop_back();
  }

  // The queued unit with the fewest free starts, drawn at random among equals.
  std::optional<std::uint32_t> pop() {
    while (lowest_ < buckets_.size() && buckets_[lowest_].empty()) ++lowest_;
    if (lowest_ == buckets_.size()) return std::nullopt;
    auto& bucket = buckets_[lowest_];
    const std::uint32_t unit = bucket[random_.below(bucket.size())];
    out_of_bucket(unit);
    queued_[unit] = false;
    return unit;
  }

  // After a unit took a start on `day`, the queued units sharing one of its people or its fixed
  // room count that day's free starts again.
  void recount(std::uint32_t placed_unit, std::uint64_t day) {
    if (++seen_generation_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      seen_generation_ = 1;
    }
    const auto visit = [&](const std::vector<std::uint32_t>& units) {
      for (std::uint32_t unit : units) {
        if (!queued_[unit] || seen_[unit] == seen_generation_) continue;
        seen_[unit] = seen_generation_;
        const auto now = static_cast<std::uint32_t>(count_periods(free_starts(unit, day)));
        std::uint32_t& before = free_[unit * days_ + day];
        if (now == before) continue;
        out_of_bucket(unit);
        total_[unit] = total_[unit] - before + now;
        before = now;
        into_bucket(unit);
      }
    };
    const SchedulingModel& model = week_.model;
    for (std::uint32_t member : facts_.units.members[placed_unit]) {
      const ActivityRef& activity = model.activity(facts_.occurrences[member].activity_index);
      for (Index teacher : activity.teachers) {
        visit(facts_.teacher_units[teacher]);
        if (!watched(teacher) || (worked_[teacher] >> day & 1) != 0) continue;
        worked_[teacher] |= std::uint64_t{1} << day;
        if (builder_.day_budget_[teacher] != 0 &&
            static_cast<std::uint32_t>(std::popcount(worked_[teacher])) ==
                builder_.day_budget_[teacher]) {
          closing_.push_back(teacher);
        }
      }
      for (Index set : activity.occupied_sets) visit(facts_.set_units[set]);
      if (activity.fixed_room != kNone) visit(facts_.room_units[activity.fixed_room]);
    }
    for (Index teacher : closing_) recount_week(facts_.teacher_units[teacher]);
    closing_.clear();
  }

  // The queued units among `units` count the free starts of every day again: a teacher of
  // theirs just spent the day budget, which closes the days not worked.
  void recount_week(const std::vector<std::uint32_t>& units) {
    for (std::uint32_t unit : units) {
      if (!queued_[unit]) continue;
      std::uint32_t total = 0;
      for (std::uint64_t day = 0; day < days_; ++day) {
        if (day_closed_for(unit, day)) free_[unit * days_ + day] = 0;
        total += free_[unit * days_ + day];
      }
      if (total == total_[unit]) continue;
      out_of_bucket(unit);
      total_[unit] = total;
      into_bucket(unit);
    }
  }

  bool day_closed_for(std::uint32_t unit, std::uint64_t day) const {
    const SchedulingModel& model = week_.model;
    for (std::uint32_t member : facts_.units.members[unit]) {
      if (decided_[member]) continue;
      for (Index teacher : model.activity(facts_.occurrences[member].activity_index).teachers) {
        if (day_closed(teacher, day)) return true;
      }
    }
    return false;
  }

  // A start's rank: the tier of its day (beside a day the activity uses), then the day's steps
  // for the day budgets and daily minimums (day_steps), then the idle periods it leaves.
  static constexpr std::uint32_t kDayStep = 1u << 8;
  static constexpr std::uint32_t kNeutralSteps = 16;
  static constexpr std::uint32_t kNewDaySteps = 2;
  static constexpr std::uint32_t kShortDaySteps = 1;

  // Starts where the unit fits compared by squeeze; queued units with fewer free starts than
  // kTightStarts count as squeezed.
  static constexpr std::size_t kLookahead = 6;
  static constexpr std::uint32_t kTightStarts = 16;
  static constexpr std::uint32_t kNoStartWeight = 256;
  // Exchanges tried for a session left without a start.
  static constexpr std::size_t kEjectionTries = 8;
  static constexpr std::size_t kChainDepth = 3;

  struct Start {
    std::uint32_t rank;  // tier, then day steps, then idle periods
    std::uint64_t day, period;
  };
  static constexpr std::uint32_t kTried = std::numeric_limits<std::uint32_t>::max();

  // The unit's candidate starts, each with its rank: tried lowest rank first (next_start).
  void gather_starts(std::uint32_t unit) {
    starts_.clear();
    const SchedulingModel& model = week_.model;
    const auto& members = facts_.units.members[unit];
    if (facts_.units.fixed[unit]) {
      for (std::uint64_t day = 0; day < days_; ++day) {
        for (DayMask rest = facts_.starts[unit * days_ + day]; rest != 0; rest &= rest - 1) {
          starts_.push_back({0, day, static_cast<std::uint64_t>(std::countr_zero(rest))});
        }
      }
      return;
    }
    const std::uint32_t lead = members.front();
    const Occurrence& o = facts_.occurrences[lead];
    if (members.size() == 1 && o.relation == model::BlockRelation::AdjacentSameDay &&
        facts_.previous_block[lead] != kNoSession && placed_at_[facts_.previous_block[lead]]) {
      const Placement& before = *placed_at_[facts_.previous_block[lead]];
      const std::uint32_t length = facts_.occurrences[before.occurrence_index].duration;
      starts_.push_back({0, before.day, before.period + length});
      if (before.period >= o.duration) starts_.push_back({0, before.day, before.period - o.duration});
      return;
    }
    // Days of the activity's placed blocks, for blocks meant for other days, and their
    // neighbours; grids of more than 64 days offer every day.
    std::uint64_t used = 0, beside = 0;
    for (std::uint32_t member : members) {
      const Occurrence& m = facts_.occurrences[member];
      if (m.relation == model::BlockRelation::DifferentDay)
        used |= activity_days_[m.activity_index];
    }
    beside = ((used << 1) | (used >> 1)) & ~used;
    const Occupancy& occupancy = model.occupancy();
    for (std::uint64_t day = 0; day < days_; ++day) {
      const bool day_used = day < 64 && (used >> day & 1) != 0;
      if (day_used) continue;
      const std::uint32_t tier = day < 64 && (beside >> day & 1) != 0 ? 1u << 16 : 0;
      DayMask open = free_starts(unit, day);
      if (open == 0) continue;
      const std::uint32_t steps = days_ <= 64 ? day_steps(unit, day) : kNeutralSteps;
      busy_.clear();
      named_busy_.clear();
      for (std::uint32_t member : members) {
        const ActivityRef& a = model.activity(facts_.occurrences[member].activity_index);
        note_named_days(a, day, facts_.occurrences[member].duration);
        for (Index teacher : a.teachers) {
          busy_.push_back({occupancy.teacher_busy[model.person_day(teacher, day)],
                           facts_.occurrences[member].duration});
        }
        for (Index set : a.occupied_sets) {
          busy_.push_back({occupancy.set_busy[model.person_day(set, day)],
                           facts_.occurrences[member].duration});
        }
      }
      for (; open != 0; open &= open - 1) {
        const auto period = static_cast<std::uint64_t>(std::countr_zero(open));
        std::uint32_t idle = 0;
        for (const auto& [mask, duration] : busy_) idle += idle_beside(mask, period, duration);
        for (const auto& [mask, duration] : named_busy_) {
          idle += mask.second ? idle_beside(mask.first, period, duration)
                              : inside_span(mask.first, period, duration);
        }
        starts_.push_back({tier + steps * kDayStep + idle, day, period});
      }
    }
  }

  // The untried start of lowest rank, drawn at random among equals; none when all were tried.
  std::optional<Start> next_start() {
    std::uint32_t lowest = std::numeric_limits<std::uint32_t>::max();
    std::size_t ties = 0;
    for (const Start& start : starts_) {
      if (start.rank < lowest) {
        lowest = start.rank;
        ties = 1;
      } else if (start.rank == lowest) {
        ++ties;
      }
    }
    if (ties == 0 || lowest == kTried) return std::nullopt;
    std::size_t pick = ties == 1 ? 0 : random_.below(ties);
    for (Start& start : starts_) {
      if (start.rank != lowest) continue;
      if (pick-- == 0) {
        const Start chosen = start;
        start.rank = kTried;
        return chosen;
      }
    }
    return std::nullopt;
  }

  // Places every pending member at the start, or none of them.
  bool try_start(std::uint32_t unit, std::uint64_t day, std::uint64_t period, bool all) {
    SchedulingModel& model = week_.model;
    trial_.clear();
    for (std::uint32_t member : facts_.units.members[unit]) {
      if (decided_[member]) continue;
      const Occurrence& o = facts_.occurrences[member];
      const ActivityRef& activity = model.activity(o.activity_index);
      const Index room = pick_preferred_room(model, activity, day, period, o.duration);
      const bool fits = !(room == kNone && names_rooms(activity)) &&
                        can_place(model, activity, o.duration, day, period, room, activity.group);
      if (!fits) {
        if (!all) continue;
        undo_trial();
        return false;
      }
      place_occurrence(model, activity, o.duration, day, period, room, activity.group);
      trial_.push_back({day, period, member, room});
    }
    return !trial_.empty();
  }

  void undo_trial() {
    SchedulingModel& model = week_.model;
    for (auto p = trial_.rbegin(); p != trial_.rend(); ++p) {
      const Occurrence& o = facts_.occurrences[p->occurrence_index];
      unplace_occurrence(model, model.activity(o.activity_index), o.duration, p->day, p->period,
                         p->room);
    }
    trial_.clear();
  }

  void place_unit(std::uint32_t unit) {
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

  // A session left without a start takes one where a single placed session is in its way, and
  // that session moves to a free start of its own or, in turn, to a start where one other
  // session is in its way, which moves to a free start (chains of kChainDepth sessions at most,
  // none moved twice). A chain stands only when every session on a day it leaves, moved ones
  // included, still passes the feasibility test. The first step tries up to kEjectionTries
  // starts, in random order, each later step half as many. On success the session is in trial_.
  bool place_by_ejection(std::uint32_t unit) {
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
  bool movable(std::uint32_t unit) const {
    const auto& members = facts_.units.members[unit];
    if (members.size() != 1 || facts_.units.fixed[unit]) return false;
    const Occurrence& o = facts_.occurrences[members.front()];
    if (o.lock || o.relation == model::BlockRelation::AdjacentSameDay) return false;
    const std::uint32_t next = builder_.next_block_[members.front()];
    return next == kNoSession ||
           facts_.occurrences[next].relation != model::BlockRelation::AdjacentSameDay;
  }

  struct Ejection {
    std::uint32_t blocker;
    std::uint64_t day, period;
  };

  // The starts of the pending unit where exactly one movable placed unit outside the chain is in
  // its way.
  std::vector<Ejection> ejections(std::uint32_t unit) {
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
  void gather_present(std::uint32_t unit, const ActivityRef& activity) {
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
  bool relocate(std::uint32_t unit, std::size_t depth) {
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
  bool land(std::uint32_t unit) {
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

  void lift(const Placement& p) {
    const Occurrence& o = facts_.occurrences[p.occurrence_index];
    unplace_occurrence(week_.model, week_.model.activity(o.activity_index), o.duration, p.day,
                       p.period, p.room);
    placed_at_[p.occurrence_index].reset();
    recount_activity_days(o.activity_index);
    lifted_.push_back(p);
  }

  void put_back(const Placement& p) {
    const Occurrence& o = facts_.occurrences[p.occurrence_index];
    const ActivityRef& activity = week_.model.activity(o.activity_index);
    place_occurrence(week_.model, activity, o.duration, p.day, p.period, p.room, activity.group);
    placed_at_[p.occurrence_index] = p;
    note_activity_day(p);
    lifted_.pop_back();
  }

  // A placement made in the model (by try_start) recorded as the chain's.
  void set_placed(const Placement& p) {
    placed_at_[p.occurrence_index] = p;
    note_activity_day(p);
  }

  void unset_placed(std::uint32_t member) {
    const Placement p = *placed_at_[member];
    const Occurrence& o = facts_.occurrences[member];
    unplace_occurrence(week_.model, week_.model.activity(o.activity_index), o.duration, p.day,
                       p.period, p.room);
    placed_at_[member].reset();
    recount_activity_days(o.activity_index);
  }

  // Every session on a day the chain leaves, moved ones included, still passes the feasibility
  // test.
  bool chain_stands() {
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
  void commit_chain() {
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

  void recount_activity_days(std::uint32_t activity_index) {
    std::uint64_t days = 0;
    for (std::uint32_t session : facts_.activity_sessions[activity_index]) {
      if (placed_at_[session] && placed_at_[session]->day < 64) {
        days |= std::uint64_t{1} << placed_at_[session]->day;
      }
    }
    activity_days_[activity_index] = days;
  }

  // A session left `day`: the own days of the sets it names are read again from the placements.
  void renew_named(const ActivityRef& activity, std::uint64_t day) {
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

  void renew_worked(const ActivityRef& activity) {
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
  void recount_people(const ActivityRef& activity) {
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

  // How much the unit's trial placement on `day` (in the model) takes from the queued units that
  // share a teacher, a class or a fixed room with it: a unit left without a free start weighs
  // most, one left with a few weighs more than one left with many.
  std::uint32_t squeeze(std::uint32_t unit, std::uint64_t day) {
    // The days the trial opens, as if kept.
    opened_.clear();
    for (const Placement& p : trial_) {
      for (Index teacher :
           week_.model.activity(facts_.occurrences[p.occurrence_index].activity_index).teachers) {
        if (!watched(teacher) || (worked_[teacher] >> day & 1) != 0) continue;
        worked_[teacher] |= std::uint64_t{1} << day;
        opened_.push_back(teacher);
      }
    }
    if (++seen_generation_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      seen_generation_ = 1;
    }
    seen_[unit] = seen_generation_;
    std::uint32_t taken = 0;
    const auto visit = [&](const std::vector<std::uint32_t>& units) {
      for (std::uint32_t other : units) {
        if (!queued_[other] || seen_[other] == seen_generation_) continue;
        seen_[other] = seen_generation_;
        // Only the trial's day changes, unless the trial spends a teacher's day budget.
        std::uint32_t now = total_[other] - free_[other * days_ + day] +
                            static_cast<std::uint32_t>(count_periods(free_starts(other, day)));
        if (!opened_.empty()) {
          for (std::uint64_t d = 0; d < days_; ++d) {
            if (d != day && day_closed_for(other, d)) now -= free_[other * days_ + d];
          }
        }
        taken += weight(now) - std::min(weight(now), weight(total_[other]));
      }
    };
    for (const Placement& p : trial_) {
      const ActivityRef& activity =
          week_.model.activity(facts_.occurrences[p.occurrence_index].activity_index);
      for (Index teacher : activity.teachers) visit(facts_.teacher_units[teacher]);
      for (Index set : activity.occupied_sets) visit(facts_.set_units[set]);
      if (activity.fixed_room != kNone) visit(facts_.room_units[activity.fixed_room]);
    }
    for (Index teacher : opened_) worked_[teacher] &= ~(std::uint64_t{1} << day);
    return taken;
  }

  // What a queued unit with `free` starts left weighs in squeeze.
  static std::uint32_t weight(std::uint32_t free) {
    if (free == 0) return kNoStartWeight;
    return free < kTightStarts ? kTightStarts / free : 0;
  }

  // Classes whose holes are limited are measured, as the report measures them, by the lessons
  // that name them. A class lesson should sit beside those (not only beside an option-group
  // block of the class), and an option-group block at the edge of its classes' own day: inside
  // it, the block is a hole of the class's own lessons.
  void note_named_days(const ActivityRef& a, std::uint64_t day, std::uint32_t duration) {
    if (days_ > 64) return;
    const auto& sets = week_.model.rules().student_sets;
    for (Index set : a.occupied_sets) {
      if (!sets[set].max_holes_per_day) continue;
      const bool named = lists_index(a.own_sets, set);
      named_busy_.push_back({{named_[week_.model.person_day(set, day)], named}, duration});
    }
  }

  static std::uint32_t inside_span(DayMask named, std::uint64_t start, std::uint32_t duration) {
    if (named == 0) return 0;
    const auto first = static_cast<std::uint64_t>(std::countr_zero(named));
    const auto last = static_cast<std::uint64_t>(63 - std::countl_zero(named));
    return start > first && start + duration <= last ? duration : 0;
  }

  void note_named(const Placement& p) {
    if (days_ > 64) return;
    const Occurrence& o = facts_.occurrences[p.occurrence_index];
    const ActivityRef& a = week_.model.activity(o.activity_index);
    const DayMask covered = week_.model.block_mask(p.day, p.period, o.duration);
    for (Index set : a.own_sets) {
      if (set != kNone) named_[week_.model.person_day(set, p.day)] |= covered;
    }
  }

  // A unit that fits nowhere whole: the start where most of its members fit.
  bool place_most(std::uint32_t unit) {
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

  void release_next(std::uint32_t member) {
    const std::uint32_t next = builder_.next_block_[member];
    if (next == kNoSession || decided_[next]) return;
    const std::uint32_t unit = facts_.units.unit_of[next];
    if (--waiting_[unit] == 0 && has_pending(unit)) enqueue(unit);
  }

  bool thorough_;
  const std::function<bool()>& stop_;
  const SearchFacts& facts_;
  const AttemptBuilder& builder_;
  GenerationRandom& random_;
  BuiltWeek week_;
  std::uint64_t days_;
  std::vector<bool> decided_;
  std::vector<std::optional<Placement>> placed_at_ =
      std::vector<std::optional<Placement>>(facts_.occurrences.size());
  std::vector<std::uint32_t> waiting_, free_, total_;
  std::vector<bool> queued_;
  std::vector<std::uint32_t> where_, seen_;
  std::uint32_t seen_generation_ = 0;
  std::vector<std::vector<std::uint32_t>> buckets_;
  std::size_t lowest_ = 0;
  std::vector<Start> starts_;
  std::vector<std::pair<DayMask, std::uint32_t>> busy_;
  std::vector<Placement> trial_;
  // [teacher]: the days worked, kept for the teachers with a day budget or a daily minimum.
  std::vector<std::uint64_t> worked_ = std::vector<std::uint64_t>(builder_.day_budget_.size(), 0);
  std::vector<Index> closing_;  // teachers whose day budget the last unit spent
  std::vector<Index> opened_;   // teachers a trial start opens a day for
  // The chain being tried: its head session, its units, and the starts its moved sessions left.
  std::uint32_t chain_head_ = kNoSession;
  std::vector<std::uint32_t> in_chain_;
  std::vector<Placement> lifted_, chain_week_;
  // The placed units beside a day's starts, for ejections.
  std::vector<std::uint32_t> present_;
  std::vector<DayMask> present_cells_;  // [present index * days + day]
  std::vector<std::size_t> day_present_;
  std::vector<std::uint32_t> present_seen_ = std::vector<std::uint32_t>(facts_.units.size(), 0);
  std::uint32_t present_stamp_ = 0;
  // [set-day]: the periods of the lessons that name the set, as the report counts its holes.
  std::vector<DayMask> named_ = std::vector<DayMask>(
      builder_.empty_model_.rules().student_sets.size() * builder_.empty_model_.days(), 0);
  // Per class with limited holes: its own day and whether the unit names it, with the duration.
  std::vector<std::pair<std::pair<DayMask, bool>, std::uint32_t>> named_busy_;
  // [activity index]: the days its placed blocks take (grids of at most 64 days).
  std::vector<std::uint64_t> activity_days_ =
      std::vector<std::uint64_t>(facts_.activity_sessions.size(), 0);
};

AttemptBuilder::AttemptBuilder(const SearchFacts& facts, const SchedulingModel& empty_model,
                               PreviousRooms previous_rooms)
    : facts_(facts),
      empty_model_(empty_model),
      previous_rooms_(std::move(previous_rooms)),
      next_block_(facts.occurrences.size(), kNoSession) {
  for (std::size_t index = 0; index < facts.occurrences.size(); ++index) {
    const std::uint32_t previous = facts.previous_block[index];
    if (previous != kNoSession) next_block_[previous] = static_cast<std::uint32_t>(index);
  }
  const std::size_t teachers = empty_model.rules().teachers.size();
  day_budget_.assign(teachers, 0);
  day_minimum_.assign(teachers, 0);
  // Day masks hold 64 days: a longer grid keeps the plain order.
  if (empty_model.days() > 64) return;
  set_minimum_.assign(empty_model.rules().student_sets.size(), 0);
  for (std::size_t set = 0; set < set_minimum_.size(); ++set) {
    for (const DayRule& rule : facts.debt.week_rules_of_set(static_cast<Index>(set))) {
      if (rule.kind == DayRule::Kind::Minimum) {
        set_minimum_[set] = std::max(set_minimum_[set], rule.limit);
      }
    }
  }
  for (std::size_t teacher = 0; teacher < teachers; ++teacher) {
    const auto& budget = empty_model.rules().teachers[teacher].max_days_per_week;
    if (budget) day_budget_[teacher] = std::max<std::uint32_t>(*budget, 1);
    for (const DayRule& rule : facts.debt.week_rules_of_teacher(static_cast<Index>(teacher))) {
      if (rule.kind == DayRule::Kind::Minimum) {
        day_minimum_[teacher] = std::max(day_minimum_[teacher], rule.limit);
      }
    }
  }
}

BuiltWeek AttemptBuilder::build(GenerationRandom& random, const std::function<bool()>& stop,
                                bool thorough) const {
  return Construction(*this, random, stop, thorough).run();
}

}  // namespace vorne::scheduler
