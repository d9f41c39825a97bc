#pragma once

// What a finished timetable gives each teacher and student set, day by day: the periods its
// sessions cover and the sessions' intervals. The penalty scoring and the texts of broken hard
// rules read the same tables, so a rule is reported exactly where it is charged.

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/institution.hpp"
#include "model/rules/constraint_kinds.hpp"
#include "model/school/activity.hpp"
#include "model/timetable/generation.hpp"
#include "scheduler/model/day_measures.hpp"

namespace vorne::scheduler {

// One teacher's or student set's sessions on one day.
struct DayEntries {
  std::vector<std::uint64_t> periods;  // covered periods, a period taught twice listed twice
  std::vector<DayInterval> intervals;  // one per session, in timetable order
};

// Present days in grid order, so that texts come out in a stable order. A sorted list rather
// than a tree: a week has few days, and an attempt's scoring builds one per person.
using EntityDays = std::vector<std::pair<std::uint64_t, DayEntries>>;

using ActivityIndex = std::unordered_map<std::string_view, const model::Activity*>;

struct TimetableTables {
  ActivityIndex activities;           // borrowed from the project
  // The activity of each timetable entry, in timetable order; nullptr when its id is unknown.
  std::vector<const model::Activity*> placed_activities;
  std::vector<std::uint64_t> breaks;  // break period indexes
  std::unordered_map<std::string, EntityDays> teachers;
  std::unordered_map<std::string, EntityDays> student_sets;
};

// Activity id to activity; the first activity wins when two share an id.
ActivityIndex index_activities_by_id(const std::vector<model::Activity>& activities);

// The stored duration of the session's block, 1 when the activity has no such block.
std::uint32_t placed_duration(const model::Activity& activity, std::uint64_t block_index);

// The session's interval [start, start + duration), its end held at the largest period.
DayInterval placed_interval(const model::Activity& activity, const model::PlacedActivity& placed);
DayInterval placed_interval(const model::Activity& activity, std::uint64_t block_index,
                            std::uint64_t start);

// The tables of a timetable; sessions of unknown activities are left out. The result borrows the
// project's activities.
TimetableTables build_timetable_tables(const model::Institution& project,
                                       const std::vector<model::PlacedActivity>& timetable);

// The same tables without the teachers' and student sets' days (`activities`,
// `placed_activities`, `breaks`); `add_entity_days` adds those later, for a caller that may
// not need them (the scoring of a project without per-day rules).
TimetableTables build_timetable_index(const model::Institution& project,
                                      const std::vector<model::PlacedActivity>& timetable);
void add_entity_days(const model::Institution& project, TimetableTables& tables,
                     const std::vector<model::PlacedActivity>& timetable);

// The days of one teacher or set, or nullptr when it has no placed session.
const EntityDays* find_days(const std::unordered_map<std::string, EntityDays>& table,
                            const std::string& id);

bool lists_id(const std::vector<std::string>& ids, const std::string& id);

// The days on which the timetable places a session of the activity id, known or not.
std::set<std::uint64_t> days_of_activity(const std::vector<model::PlacedActivity>& timetable,
                                         const std::string& activity_id);

// The covered periods of a session on `day` over `interval` that lie on one of `slots`, each
// counted once however often `slots` lists it.
inline std::uint64_t avoided_periods_of_session(const model::Slots& slots, std::uint64_t day,
                                                const DayInterval& interval) {
  const bool touches = std::any_of(slots.begin(), slots.end(), [&](const model::TimeSlot& s) {
    return s.day == day && s.period >= interval.start && s.period < interval.end;
  });
  if (!touches) return 0;
  std::uint64_t count = 0;
  for (std::uint64_t period = interval.start; period < interval.end; ++period) {
    const bool avoided = std::any_of(slots.begin(), slots.end(), [&](const model::TimeSlot& s) {
      return s.day == day && s.period == period;
    });
    if (avoided) ++count;
  }
  return count;
}

// Calls `on_match(day)` once for each covered period, of each session whose known activity
// satisfies `matches`, that lies on one of `slots`; timetable order, then periods from the first.
// The periods are tested against `slots` before `matches` is asked, so that rules whose slots the
// session misses cost no comparison of ids.
template <class Matches, class OnMatch>
void visit_avoided_periods(const TimetableTables& tables,
                           const std::vector<model::PlacedActivity>& timetable,
                           const model::Slots& slots, Matches matches, OnMatch on_match) {
  const bool resolved = tables.placed_activities.size() == timetable.size();
  for (std::size_t i = 0; i < timetable.size(); ++i) {
    const model::PlacedActivity& placed = timetable[i];
    const model::Activity* activity = nullptr;
    if (resolved) {
      activity = tables.placed_activities[i];
    } else if (const auto found = tables.activities.find(placed.activity_id);
               found != tables.activities.end()) {
      activity = found->second;
    }
    if (activity == nullptr) continue;
    const std::uint64_t avoided =
        avoided_periods_of_session(slots, placed.start.day, placed_interval(*activity, placed));
    if (avoided == 0 || !matches(*activity)) continue;
    for (std::uint64_t hit = 0; hit < avoided; ++hit) on_match(placed.start.day);
  }
}

}  // namespace vorne::scheduler
