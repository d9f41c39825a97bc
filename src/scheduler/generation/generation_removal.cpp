#include "scheduler/generation/generation_removal.hpp"

#include <algorithm>
#include <cstdint>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"

namespace vorne::scheduler {
namespace {

bool shares(const std::vector<Index>& a, const std::vector<Index>& b) {
  return std::any_of(a.begin(), a.end(),
                     [&](Index x) { return std::find(b.begin(), b.end(), x) != b.end(); });
}

bool touches(const SchedulingModel& model, const std::vector<Occurrence>& occurrences,
             const Placement& kept, const Placement& removed) {
  if (kept.day != removed.day) return false;
  const ActivityRef& a = model.activity(occurrences[kept.occurrence_index].activity_index);
  const ActivityRef& b = model.activity(occurrences[removed.occurrence_index].activity_index);
  return shares(a.teachers, b.teachers) || shares(a.occupied_sets, b.occupied_sets);
}

// Takes the Placement out, asks the feasibility test, and puts it back.
bool still_fits(SchedulingModel& model, const std::vector<Occurrence>& occurrences,
                const Placement& p) {
  const Occurrence& o = occurrences[p.occurrence_index];
  const ActivityRef& activity = model.activity(o.activity_index);
  const Index group = model.group_index(o.group);
  unplace_occurrence(model, activity, o.duration, p.day, p.period, p.room);
  const bool fits = can_place(model, activity, o.duration, p.day, p.period, p.room, group);
  place_occurrence(model, activity, o.duration, p.day, p.period, p.room, group);
  return fits;
}

}  // namespace

bool removal_keeps_rules(SchedulingModel& model, const std::vector<Occurrence>& occurrences,
                         const std::vector<Placement>& placements,
                         const std::vector<Placement>& removed,
                         const std::vector<std::size_t>& skipped) {
  // Only the days the removed sessions leave matter: most Placements are passed over on that
  // word alone (a grid of more days than it holds looks at every day).
  std::uint64_t days_left = 0;
  bool every_day = false;
  for (const Placement& r : removed) {
    if (r.day < 64) {
      days_left |= std::uint64_t{1} << r.day;
    } else {
      every_day = true;
    }
  }
  for (std::size_t position = 0; position < placements.size(); ++position) {
    const Placement& kept = placements[position];
    if (!every_day && (kept.day >= 64 || ((days_left >> kept.day) & 1) == 0)) continue;
    // Locks are placed without the test; whether they clash is the report's matter.
    if (occurrences[kept.occurrence_index].lock) continue;
    if (std::find(skipped.begin(), skipped.end(), position) != skipped.end()) continue;
    const bool near = std::any_of(removed.begin(), removed.end(), [&](const Placement& r) {
      return touches(model, occurrences, kept, r);
    });
    if (near && !still_fits(model, occurrences, kept)) return false;
  }
  return true;
}

}  // namespace vorne::scheduler
