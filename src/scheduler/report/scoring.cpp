/*
 * Adds up the penalty of a timetable into four saturating counters. penalty_totals first counts
 * blocks set on neighbouring days, then builds the lookup tables and passes each compiled rule to
 * charge, which picks the way to measure it and returns a counter with an unweighted excess. The
 * weight for hard or soft is applied afterwards, in that one loop. The rules share a Context,
 * whose per-person days are filled in at most once, when a person rule first needs them.
 */
#include "scheduler/report/scoring.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <variant>

#include "scheduler/model/constraint_compilation.hpp"
#include "scheduler/report/rule_charges.hpp"
#include "scheduler/report/scoring_tables.hpp"

namespace vorne::scheduler {
namespace {

using model::PlacedActivity;

using Counter = PenaltyCounter;

// The teachers' and sets' days are added to the tables the first time a rule asks for them.
struct Context {
  const model::Institution& project;
  const std::vector<PlacedActivity>& timetable;
  TimetableTables& tables;
  // Must stay in step with `tables`: add_entity_days appends sessions, so running it a second time
  // on the same tables would double the periods and intervals.
  bool days_added = false;
};

std::uint32_t saturated(std::uint64_t value) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

void add(std::uint32_t& counter, std::uint64_t amount) {
  // The sum is made in 64 bits before it is cut back; added in 32 bits it would wrap first. A
  // counter at 4,294,967,000 plus 1,000 ends at 4,294,967,295.
  counter = saturated(std::uint64_t{counter} + amount);
}

// Covered periods of the matching sessions that fall on avoided slots.
std::uint64_t avoided_periods(const Context& ctx, const model::ConstraintKind& kind,
                              const model::Slots& slots) {
  std::uint64_t count = 0;
  visit_avoided_periods(
      ctx.tables, ctx.timetable, slots,
      [&](const model::Activity& activity) { return slot_rule_matches(kind, activity); },
      [&](std::uint64_t) { ++count; });
  return count;
}

// Single-period blocks that start before the allowed period.
std::uint64_t early_single_periods(const Context& ctx, std::uint64_t from_period) {
  std::uint64_t count = 0;
  for (std::size_t i = 0; i < ctx.timetable.size(); ++i) {
    const PlacedActivity& placed = ctx.timetable[i];
    // placed_activities runs parallel to the timetable, so the same index serves both; null marks
    // an activity id the project does not know.
    const model::Activity* activity = ctx.tables.placed_activities[i];
    if (activity == nullptr) continue;
    if (early_single_period(*activity, placed.block_index, placed.start.period, from_period)) {
      ++count;
    }
  }
  return count;
}

const EntityDays* days_of(Context& ctx, const RulePerson& person) {
  // Filling the days walks the timetable once for all people, so the first person rule pays for it
  // and later ones just look up.
  if (!ctx.days_added) {
    add_entity_days(ctx.project, ctx.tables, ctx.timetable);
    ctx.days_added = true;
  }
  return find_days(person.kind == RulePerson::Kind::Teacher ? ctx.tables.teachers
                                                           : ctx.tables.student_sets,
                   *person.id);
}

// The counter and excess of one compiled rule; kinds that the model forbids outright charge none.
RuleCharge charge(Context& ctx, const model::ConstraintKind& kind) {
  if (const RulePerson person = person_of_rule(kind); person.kind != RulePerson::Kind::None) {
    return person_rule_charge(kind, days_of(ctx, person), ctx.tables.breaks);
  }
  if (const model::Slots* slots = avoided_slots_of(kind)) {
    return {Counter::Preferences, avoided_periods(ctx, kind, *slots)};
  }
  if (const auto* apart = std::get_if<model::ActivitiesNotSameDay>(&kind)) {
    // Counts shared days, not pairs of sessions: if one activity sits on days 0 and 2 and the
    // other twice on day 0 and once on day 2, the excess is 2. An id that is never placed gives an
    // empty set and no charge.
    return {Counter::Preferences,
            count_in_set(days_of_activity(ctx.timetable, apart->activity_id_a),
                         days_of_activity(ctx.timetable, apart->activity_id_b))};
  }
  if (std::holds_alternative<model::TeacherSameClassOncePerDay>(kind)) {
    return {Counter::Teachers, count_same_class_twice(ctx.project.activities, ctx.timetable)};
  }
  if (const auto* single = std::get_if<model::OneHourBlocksFromPeriod>(&kind)) {
    return {Counter::Preferences, early_single_periods(ctx, single->period)};
  }
  return {};  // unavailability and subject slots: the model forbids them outright
}

// Later blocks that must lie on other days but sit the day after or before an earlier block.
// Each later block looks only at the occurrences of its own activity (bucketed once), so the
// count costs a pass over the placements, not placements × occurrences.
std::uint64_t neighbouring_day_blocks(const std::vector<Occurrence>& occurrences,
                                      const std::vector<Placement>& placements) {
  std::vector<const Placement*> first_placement(occurrences.size(), nullptr);
  for (const auto& placement : placements) {
    // Indexes by occurrence without a bounds test, so each placement must refer to an entry of
    // `occurrences`. When an occurrence is placed more than once, its first placement stands for
    // it as the earlier block.
    auto& first = first_placement[placement.occurrence_index];
    if (first == nullptr) first = &placement;
  }
  // Occurrence indexes grouped by activity, in index order: by_activity[begin[a] .. begin[a+1]).
  std::size_t activities = 0;
  for (const Occurrence& o : occurrences) {
    activities = std::max<std::size_t>(activities, std::size_t{o.activity_index} + 1);
  }
  // A counting sort. Counts are stored one place to the right, so that the running sum turns them
  // into start offsets: activity indexes 0, 2, 0 give [0, 2, 0, 1], then [0, 2, 2, 3], and
  // by_activity becomes [0, 2, 1]. The extra last entry closes the final group.
  std::vector<std::size_t> begin(activities + 1, 0);
  for (const Occurrence& o : occurrences) ++begin[o.activity_index + 1];
  for (std::size_t a = 0; a < activities; ++a) begin[a + 1] += begin[a];
  std::vector<std::size_t> by_activity(occurrences.size());
  // A separate copy of the offsets moves forward while filling, because `begin` is still needed
  // intact to bound the groups below.
  std::vector<std::size_t> fill(begin.begin(), begin.end() - 1);
  for (std::size_t i = 0; i < occurrences.size(); ++i) {
    by_activity[fill[occurrences[i].activity_index]++] = i;
  }
  std::uint64_t count = 0;
  for (const auto& placement : placements) {
    const Occurrence& later = occurrences[placement.occurrence_index];
    if (later.relation != model::BlockRelation::DifferentDay || later.block_index == 0) continue;
    for (std::size_t k = begin[later.activity_index]; k < begin[later.activity_index + 1]; ++k) {
      const std::size_t other = by_activity[k];
      const Occurrence& earlier = occurrences[other];
      // Looking at lower block indexes alone counts a pair once, from its later block. Blocks 0, 1
      // and 2 on days 1, 2 and 3 give 2: the pairs 0-1 and 1-2, but not 0-2.
      if (earlier.block_index >= later.block_index || first_placement[other] == nullptr) continue;
      const std::uint64_t day = first_placement[other]->day;
      // Adding 1 on either side avoids subtracting unsigned days, which would wrap when the later
      // block sits on the smaller day.
      if (day + 1 == placement.day || placement.day + 1 == day) ++count;
    }
  }
  return count;
}

std::uint32_t& counter_of(PenaltyTotals& totals, Counter counter) {
  switch (counter) {
    case Counter::Teachers:
      return totals.teachers;
    case Counter::Classes:
      return totals.classes;
    case Counter::Gaps:
      return totals.gaps;
    // Counter::None would also land here, so the caller has to drop such charges beforehand.
    default:
      return totals.preferences;
  }
}

}  // namespace

PenaltyTotals penalty_totals(const model::Institution& project,
                             const std::vector<Occurrence>& occurrences,
                             const std::vector<Placement>& placements,
                             const std::vector<PlacedActivity>& timetable) {
  PenaltyTotals totals;
  add(totals.preferences, neighbouring_day_blocks(occurrences, placements));
  TimetableTables tables = build_timetable_index(project, timetable);
  Context ctx{project, timetable, tables};
  for (const auto& constraint : compile_constraints(project)) {
    const RuleCharge c = charge(ctx, constraint.kind);
    if (c.counter == Counter::None || c.excess == 0) continue;
    const std::uint64_t weight = constraint.is_hard ? kHardWeight : kSoftWeight;
    // Cutting the excess to 32 bits before weighting keeps the product well inside 64 bits, even
    // times 1000. An excess of 3 adds 3000 for a hard rule and 3 for a soft one.
    add(counter_of(totals, c.counter), saturated(c.excess) * weight);
  }
  return totals;
}

std::uint32_t count_same_class_twice(const std::vector<model::Activity>& activities,
                                     const std::vector<PlacedActivity>& timetable) {
  const ActivityIndex index = index_activities_by_id(activities);
  // The value is a set of activity ids, so two sessions of the same activity on one day count as
  // one meeting. Three distinct activities for the same teacher, day and set give an excess of 2.
  std::map<std::tuple<std::string, std::uint64_t, std::string>, std::set<std::string>> meetings;
  for (const auto& placed : timetable) {
    const auto found = index.find(placed.activity_id);
    if (found == index.end()) continue;
    const model::Activity& activity = *found->second;
    for (const auto& teacher_id : activity.teacher_ids) {
      for (const auto& set_id : activity.student_set_ids) {
        meetings[{teacher_id, placed.start.day, set_id}].insert(activity.id);
      }
    }
  }
  std::uint64_t count = 0;
  // An entry is created only together with its first id, so no set is empty and the subtraction
  // cannot wrap.
  for (const auto& [key, ids] : meetings) count += ids.size() - 1;
  return saturated(count);
}

std::uint32_t count_in_set(const std::set<std::uint64_t>& a, const std::set<std::uint64_t>& b) {
  // Walking the smaller set keeps the number of lookups low; the result is the same whichever way
  // round the sets are given.
  const auto& walked = a.size() <= b.size() ? a : b;
  const auto& other = a.size() <= b.size() ? b : a;
  std::uint32_t count = 0;
  for (std::uint64_t day : walked) count += other.contains(day) ? 1 : 0;
  return count;
}

}  // namespace vorne::scheduler
