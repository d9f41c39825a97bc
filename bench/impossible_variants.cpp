/*
 * Adds hard constraints to a project that cut down the time of its busiest teachers, in one of
 * three ways chosen by name. Each way first ranks the teachers by lesson hours, then works out
 * which days or slots remain and appends the rules to the project's constraints. An error is
 * returned before anything is added, so a refused variant leaves the project as it was.
 */
#include "bench/impossible_variants.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vorne::bench {
namespace {

// The teachers with a lesson and their hours, the most hours first (the file's order among
// equals).
std::vector<std::pair<std::string, std::uint64_t>> teachers_by_hours(
    const model::Institution& project) {
  // A lesson given by two teachers counts in full for both.
  std::map<std::string, std::uint64_t> hours;
  for (const model::Activity& activity : project.activities) {
    for (const std::string& teacher : activity.teacher_ids) {
      for (const model::ActivityBlock& block : activity.blocks) hours[teacher] += block.duration;
    }
  }
  std::vector<std::pair<std::string, std::uint64_t>> busiest;
  // Walks the project's list and not the map, whose order is by id; the stable sort below then
  // keeps the project's order among equal hours.
  for (const model::Teacher& teacher : project.teachers) {
    const auto found = hours.find(teacher.id);
    if (found != hours.end() && found->second > 0) busiest.push_back(*found);
  }
  std::stable_sort(busiest.begin(), busiest.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return busiest;
}

// The two busiest teachers may teach only in the first half of the first day's periods.
Status leave_monday_mornings(model::Institution& project) {
  const auto busiest = teachers_by_hours(project);
  if (busiest.size() < 2) return Error{"the school has fewer than two teachers with a lesson"};
  const std::uint64_t days = project.time_grid.days.size();
  const std::uint64_t periods = project.time_grid.periods.size();
  for (std::size_t rank = 0; rank < 2; ++rank) {
    model::TeacherNotAvailable absent{busiest[rank].first, {}};
    for (std::uint64_t day = 0; day < days; ++day) {
      // With 10 periods, the first day loses periods 5 to 9 and keeps 0 to 4, and the other days
      // lose all ten. With 9, only 0 to 3 stay. Breaks count as periods here.
      for (std::uint64_t period = day == 0 ? periods / 2 : 0; period < periods; ++period) {
        absent.slots.push_back({day, period});
      }
    }
    project.constraints.push_back({.id = "bench-monday-mornings-" + std::to_string(rank + 1),
                                   .kind = std::move(absent),
                                   .is_hard = true});
  }
  return {};
}

}  // namespace

Status make_impossible(model::Institution& project, std::string_view variant) {
  if (variant == "monday-mornings") return leave_monday_mornings(project);
  if (variant != "days" && variant != "unavailable") {
    return Error{"--impossible wants " + std::string(kImpossibleVariants) + ", not `" +
                 std::string(variant) + "`"};
  }
  const auto busiest = teachers_by_hours(project);
  if (busiest.empty()) return Error{"the school has no teacher with a lesson"};
  const auto& [teacher, hours] = busiest.front();
  std::uint64_t periods = 0;
  // Only periods that can hold a lesson count; at least one must exist, as the number divides
  // below.
  for (const model::Period& period : project.time_grid.periods) periods += !period.is_break;
  const std::uint64_t days = project.time_grid.days.size();
  // Full days of lessons still leave some hours out.
  const std::uint64_t kept = std::min(days, (hours + periods - 1) / periods - 1);
  model::Constraint rule{.id = "bench-impossible", .kind = {}, .is_hard = true};
  if (variant == "days") {
    rule.kind = model::TeacherMaxDaysPerWeek{teacher, static_cast<std::uint32_t>(kept)};
  } else {
    model::TeacherNotAvailable absent{teacher, {}};
    // Closes the days from index kept onwards: with 2 kept out of 5, days 2, 3 and 4 are closed in
    // every period, breaks included. The other variant limits the number of days but leaves open
    // which ones.
    for (std::uint64_t day = kept; day < days; ++day) {
      for (std::uint64_t period = 0; period < project.time_grid.periods.size(); ++period) {
        absent.slots.push_back({day, period});
      }
    }
    rule.kind = std::move(absent);
  }
  project.constraints.push_back(std::move(rule));
  return {};
}

}  // namespace vorne::bench
