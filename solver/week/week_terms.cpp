// What each term of the week's measure costs: an entity's day and week, an activity, a pair of
// activities kept apart, a teacher and set met once a day, a unit's own start.

#include <algorithm>
#include <bit>
#include <map>

#include "solver/week/week.hpp"

namespace vorne::solver {
namespace {

// A missing limit costs nothing. With a limit of 4, a value of 6 gives 2 and a value of 3 gives 0.
std::int64_t excess(std::int64_t value, std::optional<std::uint32_t> limit) {
  return limit && value > *limit ? value - *limit : 0;
}

// Free periods that are not breaks, between the first and the last busy one.
std::int64_t count_holes(std::uint64_t busy, std::uint64_t breaks) {
  // The shifts below need a set bit: for an empty mask countr_zero gives 64, and shifting a 64-bit
  // value by that much is undefined.
  if (busy == 0) return 0;
  const int first = std::countr_zero(busy);
  const int last = 63 - std::countl_zero(busy);
  const std::uint64_t below_last = last == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << last) - 1;
  // The span covers the bits from first to last. Busy periods 1 and 4 give the span 1 to 4; taking
  // out the busy ones leaves 2 and 3, so two holes, or one if period 3 is a break.
  const std::uint64_t span = below_last & ~((std::uint64_t{1} << first) - 1);
  return std::popcount(span & ~busy & ~breaks);
}

// Each pass keeps a bit only if the one below it is also set, so each run loses one period and the
// number of passes is the longest run. Busy periods 0, 2 and 3 shrink to period 3, then to
// nothing: 2.
std::int64_t longest_run(std::uint64_t busy) {
  std::int64_t longest = 0;
  for (; busy != 0; busy &= busy << 1) ++longest;
  return longest;
}

}  // namespace

Cost Week::day_term(std::uint32_t entity, std::uint32_t view, std::uint32_t day,
                    bool locks_only) const {
  const Instance& in = *instance_;
  const bool merged = !in.views_differ(entity);
  // When the two views agree, view 0 also takes the charges of view 1, and view 1 must cost
  // nothing or they would count twice.
  if (view == 1 && merged) return {};
  const std::size_t at = (static_cast<std::size_t>(entity) * days_ + day) * periods_;
  const std::uint8_t* count = &(locks_only ? lock_counts_ : counts_)[view][at];
  std::uint64_t busy = 0;
  std::int64_t clashes = 0;
  for (std::uint32_t p = 0; p < periods_; ++p) {
    if (count[p] == 0) continue;
    busy |= std::uint64_t{1} << p;
    // Three lessons in one period make two clashes but set a single busy bit, so a clash does not
    // also raise the taught total.
    clashes += count[p] - 1;
  }
  const Limits& limits = in.limits(entity);
  const std::int64_t taught = std::popcount(busy);
  const std::int64_t holes = count_holes(busy, breaks_);
  Cost cost;
  if (view == 0) {
    cost.hard += clashes;
    cost.hard += excess(taught, limits.max_per_day);
    cost.hard += excess(longest_run(busy), limits.max_consecutive);
    cost.hard += excess(holes, limits.max_holes);
    // min_gaps_ has one entry per teacher, so is_teacher is tested before the entity is used as
    // its index.
    if (in.is_teacher(entity) && min_gaps_[entity] > 0) {
      // Each lesson against the one that starts before it.
      const std::uint8_t* starts = &(locks_only ? lock_lesson_starts_ : lesson_starts_)[at];
      const std::uint8_t* ends = &(locks_only ? lock_lesson_ends_ : lesson_ends_)[at];
      std::int64_t last_end = -1;
      for (std::uint32_t p = 0; p < periods_; ++p) {
        // A second lesson starting in the same period is measured against the first: no free
        // period lies between them, so the whole minimum gap is charged.
        for (std::uint8_t n = 0; n < starts[p]; ++n) {
          if (last_end >= 0) {
            std::int64_t free = 0;
            // Ends are exclusive. If the last lesson ends at 3 and the next starts at 5, periods 3
            // and 4 count, less any break; with a minimum gap of 3 and no break, one unit of
            // breach is added.
            for (std::int64_t q = last_end; q < p; ++q)
              free += !in.is_break(static_cast<std::uint32_t>(q));
            cost.hard += std::max<std::int64_t>(0, std::int64_t{min_gaps_[entity]} - free);
          }
          last_end = ends[p];
        }
      }
    }
  }
  if (view == 1 || merged) {
    // Locks alone may leave a day short, but lessons placed beside them mend it: a short day
    // is never kept as given.
    if (busy != 0 && limits.min_per_day && !locks_only) {
      // A day with no lesson is not short. With a minimum of 3, one taught period costs 2 and an
      // empty day costs 0.
      cost.hard += std::max<std::int64_t>(0, std::int64_t{*limits.min_per_day} - taught);
    }
    // For merged views the view 0 branch has already charged this limit.
    if (view == 1) cost.hard += excess(holes, limits.max_holes);
    cost.penalty += excess(taught, limits.soft_max_per_day);
    if (busy != 0 && limits.soft_min_per_day) {
      cost.penalty += std::max<std::int64_t>(0, std::int64_t{*limits.soft_min_per_day} - taught);
    }
    cost.penalty += excess(holes, limits.soft_max_holes);
  }
  return cost;
}

Cost Week::week_term(std::uint32_t entity, std::uint32_t view, bool locks_only) const {
  const Instance& in = *instance_;
  const bool merged = !in.views_differ(entity);
  if (view == 1 && merged) return {};
  std::uint64_t present = 0;
  for (std::uint32_t day = 0; day < days_; ++day) {
    const std::size_t at = (static_cast<std::size_t>(entity) * days_ + day) * periods_;
    const std::uint8_t* count = &(locks_only ? lock_counts_ : counts_)[view][at];
    for (std::uint32_t p = 0; p < periods_; ++p) {
      if (count[p] != 0) {
        // One lesson is enough to mark the day as worked, so the scan moves on to the next day.
        present |= std::uint64_t{1} << day;
        break;
      }
    }
  }
  const Limits& limits = in.limits(entity);
  const std::int64_t days = std::popcount(present);
  Cost cost;
  if (view == 0) {
    cost.hard += excess(days, limits.max_days);
    // An empty week has to be skipped: its span would come out negative and lower the cost.
    if (in.is_teacher(entity) && present != 0) {
      const std::int64_t span = (63 - std::countl_zero(present)) - std::countr_zero(present) + 1;
      for (std::uint32_t longest : consecutive_days_[entity]) {
        // Worked days must form one block no longer than the limit. Days 0, 2 and 3 span 4 with 3
        // worked: a limit of 3 costs 1 for the length and 1 for the empty day inside.
        cost.hard += std::max<std::int64_t>(0, span - longest) + (span - days);
      }
    }
  }
  if (view == 1 || merged) cost.penalty += excess(days, limits.soft_max_days);
  return cost;
}

Cost Week::activity_term(std::uint32_t activity, bool locks_only) const {
  const Instance& in = *instance_;
  const auto& sessions = in.activity_sessions()[activity];
  Cost cost;
  for (std::uint32_t later : sessions) {
    const Session& s = in.session(later);
    if (!s.different_day && !s.adjacent_same_day) continue;
    std::uint32_t day = 0;
    std::uint32_t period = 0;
    // A session without a place costs nothing here, whether it is the later or the earlier of a
    // pair.
    if (!placed_on(later, locks_only, day, period)) continue;
    for (std::uint32_t earlier : sessions) {
      const Session& o = in.session(earlier);
      std::uint32_t other_day = 0;
      std::uint32_t other_period = 0;
      // Pairs are taken from the higher block to the lower, so each is charged once, by the flags
      // of the later session. Sessions of the same block are not compared.
      if (o.block >= s.block || !placed_on(earlier, locks_only, other_day, other_period)) continue;
      if (s.different_day) {
        if (other_day == day) ++cost.hard;
        // Different days that are neighbours are legal but cost one penalty.
        if (other_day + 1 == day || day + 1 == other_day) ++cost.penalty;
      }
      // Only the block just before counts, and either session may come first in the day. A session
      // at period 2 lasting 2 touches one that starts at period 4.
      if (s.adjacent_same_day && o.block + 1 == s.block) {
        const bool adjacent = other_day == day && (other_period + o.duration == period ||
                                                   period + s.duration == other_period);
        if (!adjacent) ++cost.hard;
      }
    }
  }
  return cost;
}

// One bit per day, however many sessions of the activity fall on it.
std::uint64_t Week::activity_days(std::uint32_t activity, bool locks_only) const {
  std::uint64_t days = 0;
  for (std::uint32_t session : instance_->activity_sessions()[activity]) {
    std::uint32_t day = 0;
    std::uint32_t period = 0;
    if (placed_on(session, locks_only, day, period)) days |= std::uint64_t{1} << day;
  }
  return days;
}

Cost Week::apart_term(std::uint32_t rule, bool locks_only) const {
  const auto [a, b] = instance_->problem().not_same_day[rule];
  const auto& activities = instance_->activity_sessions();
  Cost cost;
  if (a >= activities.size() || b >= activities.size()) return cost;
  if (a != b) {
    // Two activities cost one for each day they share, whatever the number of sessions there.
    cost.hard = std::popcount(activity_days(a, locks_only) & activity_days(b, locks_only));
    return cost;
  }
  // An activity paired with itself must spread its own sessions: three on one day cost 2. The 64
  // slots match the 64-bit day masks used elsewhere.
  std::uint32_t per_day[64] = {};
  for (std::uint32_t session : activities[a]) {
    std::uint32_t day = 0;
    std::uint32_t period = 0;
    if (placed_on(session, locks_only, day, period)) ++per_day[day];
  }
  for (std::uint32_t count : per_day) cost.hard += count > 1 ? count - 1 : 0;
  return cost;
}

Cost Week::meeting_term(std::uint32_t meeting, bool locks_only) const {
  std::uint32_t per_day[64] = {};
  for (std::uint32_t activity : meetings_[meeting]) {
    // Clearing the lowest set bit walks the days. An activity adds one to a day even with several
    // sessions on it, so the excess counts activities, not sessions.
    for (std::uint64_t days = activity_days(activity, locks_only); days != 0; days &= days - 1) {
      ++per_day[std::countr_zero(days)];
    }
  }
  Cost cost;
  for (std::uint32_t count : per_day) cost.hard += count > 1 ? count - 1 : 0;
  return cost;
}

Cost Week::unit_term(std::uint32_t unit) const {
  const Unit& u = instance_->units()[unit];
  const std::int32_t choice = choices_[unit];
  Cost cost;
  if (choice != kUnplaced) cost.penalty = u.starts[choice].cost;
  for (std::uint32_t session : u.sessions) {
    const auto& previous = instance_->session(session).previous;
    if (!previous) continue;
    // The test for kUnplaced must come first, since -1 would index outside the starts. An unplaced
    // unit counts as moved for each session that had a previous start.
    const bool kept = choice != kUnplaced && previous->day == u.starts[choice].day &&
                      previous->period == u.starts[choice].period;
    if (!kept) ++cost.moves;
  }
  return cost;
}

Cost Week::term(std::uint32_t id, bool locks_only) const {
  std::uint32_t index = 0;
  std::uint32_t view = 0;
  std::uint32_t day = 0;
  switch (kind_of(id, index, view, day)) {
    case kDay:
      return day_term(index, view, day, locks_only);
    case kWeekOf:
      return week_term(index, view, locks_only);
    case kActivity:
      return activity_term(index, locks_only);
    case kApart:
      return apart_term(index, locks_only);
    case kMeeting:
      return meeting_term(index, locks_only);
    case kUnit:
      // A unit's cost reads its chosen start rather than the locks, so it has no share in the
      // locks-only measure.
      return locks_only ? Cost{} : unit_term(index);
  }
  return {};
}

}  // namespace vorne::solver
