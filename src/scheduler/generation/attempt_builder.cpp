#include "scheduler/generation/attempt_builder.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/rooms/room_choice.hpp"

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
               const std::function<bool()>& stop)
      : stop_(stop),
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
      const ActivityRef& activity = model.activity(facts_.occurrences[member].activity_index);
      DayMask busy = 0;
      for (Index teacher : activity.teachers) busy |= o.teacher_busy[model.person_day(teacher, day)];
      for (Index set : activity.occupied_sets) busy |= o.set_busy[model.person_day(set, day)];
      if (activity.fixed_room != kNone) {
        busy |= o.room_busy[model.person_day(activity.fixed_room, day)];
      }
      open &= ~starts_hitting(busy, facts_.occurrences[member].duration);
    }
    return open;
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
      for (Index teacher : activity.teachers) visit(facts_.teacher_units[teacher]);
      for (Index set : activity.occupied_sets) visit(facts_.set_units[set]);
      if (activity.fixed_room != kNone) visit(facts_.room_units[activity.fixed_room]);
    }
  }

  struct Start {
    std::uint32_t rank;  // tier, then idle periods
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
      if (m.relation != model::BlockRelation::DifferentDay || days_ > 64) continue;
      for (std::uint32_t other : facts_.activity_sessions[m.activity_index]) {
        if (other != member && placed_at_[other]) used |= std::uint64_t{1} << placed_at_[other]->day;
      }
    }
    beside = ((used << 1) | (used >> 1)) & ~used;
    const Occupancy& occupancy = model.occupancy();
    for (std::uint64_t day = 0; day < days_; ++day) {
      const bool day_used = day < 64 && (used >> day & 1) != 0;
      if (day_used) continue;
      const std::uint32_t tier = day < 64 && (beside >> day & 1) != 0 ? 1u << 16 : 0;
      DayMask open = free_starts(unit, day);
      if (open == 0) continue;
      busy_.clear();
      for (std::uint32_t member : members) {
        const ActivityRef& a = model.activity(facts_.occurrences[member].activity_index);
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
        starts_.push_back({tier + idle, day, period});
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
    while (!placed) {
      const auto start = next_start();
      if (!start) break;
      placed = try_start(unit, start->day, start->period, true);
    }
    if (!placed && facts_.units.members[unit].size() > 1) placed = place_most(unit);
    for (const Placement& p : trial_) {
      week_.placements.push_back(p);
      placed_at_[p.occurrence_index] = p;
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
}

BuiltWeek AttemptBuilder::build(GenerationRandom& random,
                                const std::function<bool()>& stop) const {
  return Construction(*this, random, stop).run();
}

}  // namespace vorne::scheduler
