/*
 * Builds the lookup tables that the scoring reads. The work has two stages that must run in order:
 * build_timetable_index resolves each timetable entry to its activity, then add_entity_days uses
 * those resolved pointers to spread each session over the days of its teachers and student sets.
 * The tables hold pointers and string views into the project, so its activities must stay in place
 * and unchanged while the tables are in use.
 */
#include "scheduler/report/scoring_tables.hpp"

#include <limits>

namespace vorne::scheduler {
namespace {

void add_session(EntityDays& days, std::uint64_t day, const DayInterval& interval,
                 std::size_t day_periods) {
  auto at = std::lower_bound(days.begin(), days.end(), day,
                             [](const auto& present, std::uint64_t d) { return present.first < d; });
  // Inserting at the lower bound keeps the days sorted and distinct, which the measure of days in
  // a row depends on. The insertion can move the storage, so the iterator is taken afresh from its
  // result.
  if (at == days.end() || at->first != day) at = days.insert(at, {day, DayEntries{}});
  DayEntries& entries = at->second;  // a session of 0 periods still makes its day present
  // The test looks at intervals, not periods, because a session of 0 periods adds an interval but
  // no period.
  if (entries.intervals.empty()) {  // a day's own size at once, not a few growths
    entries.periods.reserve(day_periods);
    entries.intervals.reserve(day_periods);
  }
  for (std::uint64_t period = interval.start; period < interval.end; ++period) {
    entries.periods.push_back(period);
  }
  entries.intervals.push_back(interval);
}

}  // namespace

ActivityIndex index_activities_by_id(const std::vector<model::Activity>& activities) {
  ActivityIndex index;
  // emplace leaves an existing key alone, which is what makes the first of two equal ids win. The
  // key is a view of the activity's own id, not a copy.
  for (const auto& activity : activities) index.emplace(activity.id, &activity);
  return index;
}

std::uint32_t placed_duration(const model::Activity& activity, std::uint64_t block_index) {
  if (block_index >= activity.blocks.size()) return 1;
  return activity.blocks[block_index].duration;
}

DayInterval placed_interval(const model::Activity& activity, const model::PlacedActivity& placed) {
  return placed_interval(activity, placed.block_index, placed.start.period);
}

DayInterval placed_interval(const model::Activity& activity, std::uint64_t block_index,
                            std::uint64_t start) {
  const std::uint64_t duration = placed_duration(activity, block_index);
  constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
  // The room left is tested before adding, since the sum itself could wrap and put the end before
  // the start. A start one below the largest value with a duration of 3 ends at the largest value.
  const std::uint64_t end = start > kLast - duration ? kLast : start + duration;
  return {start, end};
}

TimetableTables build_timetable_index(const model::Institution& project,
                                      const std::vector<model::PlacedActivity>& timetable) {
  TimetableTables tables;
  tables.activities = index_activities_by_id(project.activities);
  const auto& periods = project.time_grid.periods;
  for (std::uint64_t period = 0; period < periods.size(); ++period) {
    if (periods[period].is_break) tables.breaks.push_back(period);
  }
  tables.placed_activities.reserve(timetable.size());
  for (const auto& placed : timetable) {
    const auto found = tables.activities.find(placed.activity_id);
    // Unknown ids get a null entry instead of being skipped, so that position i here still matches
    // position i of the timetable.
    tables.placed_activities.push_back(found == tables.activities.end() ? nullptr : found->second);
  }
  return tables;
}

// Expects `tables` to come from build_timetable_index on this same project and timetable, as it
// reads placed_activities by timetable position and works out each activity's index from its
// address.
void add_entity_days(const model::Institution& project, TimetableTables& tables,
                     const std::vector<model::PlacedActivity>& timetable) {
  tables.teachers.reserve(project.teachers.size());
  tables.student_sets.reserve(project.student_sets.size());
  const std::size_t day_periods = project.time_grid.periods.size();
  // The days of each activity's teachers and sets, looked up once per activity rather than
  // once per session: people[first[a] ..) in teacher_ids then student_set_ids order.
  const model::Activity* base = project.activities.data();
  constexpr std::size_t kUnset = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> first(project.activities.size(), kUnset);
  std::vector<EntityDays*> people;
  for (std::size_t i = 0; i < timetable.size(); ++i) {
    const model::Activity* activity = tables.placed_activities[i];
    if (activity == nullptr) continue;
    const std::size_t a = static_cast<std::size_t>(activity - base);
    if (first[a] == kUnset) {
      first[a] = people.size();
      // Keeping these pointers is sound because growing an unordered_map does not move its
      // elements. An activity with two teachers and one set, met first, takes positions 0 to 2,
      // and the next new activity starts at 3. The entry that [] creates receives its first
      // session in this same pass, so no person is left with an empty list.
      for (const auto& teacher : activity->teacher_ids) people.push_back(&tables.teachers[teacher]);
      for (const auto& set : activity->student_set_ids) {
        people.push_back(&tables.student_sets[set]);
      }
    }
    const model::PlacedActivity& placed = timetable[i];
    const DayInterval interval = placed_interval(*activity, placed);
    const std::size_t count = activity->teacher_ids.size() + activity->student_set_ids.size();
    for (std::size_t k = 0; k < count; ++k) {
      add_session(*people[first[a] + k], placed.start.day, interval, day_periods);
    }
  }
}

TimetableTables build_timetable_tables(const model::Institution& project,
                                       const std::vector<model::PlacedActivity>& timetable) {
  TimetableTables tables = build_timetable_index(project, timetable);
  add_entity_days(project, tables, timetable);
  return tables;
}

const EntityDays* find_days(const std::unordered_map<std::string, EntityDays>& table,
                            const std::string& id) {
  const auto found = table.find(id);
  return found == table.end() ? nullptr : &found->second;
}

bool lists_id(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::set<std::uint64_t> days_of_activity(const std::vector<model::PlacedActivity>& timetable,
                                         const std::string& activity_id) {
  std::set<std::uint64_t> days;
  for (const auto& placed : timetable) {
    // The set merges several sessions on one day into a single entry.
    if (placed.activity_id == activity_id) days.insert(placed.start.day);
  }
  return days;
}

}  // namespace vorne::scheduler
