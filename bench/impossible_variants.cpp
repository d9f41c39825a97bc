#include "bench/impossible_variants.hpp"

#include <map>
#include <string>

namespace vorne::bench {
namespace {

// The teacher with the most hours (the first of them in the file), and those hours.
std::pair<std::string, std::uint64_t> busiest_teacher(const model::Institution& project) {
  std::map<std::string, std::uint64_t> hours;
  for (const model::Activity& activity : project.activities) {
    for (const std::string& teacher : activity.teacher_ids) {
      for (const model::ActivityBlock& block : activity.blocks) hours[teacher] += block.duration;
    }
  }
  std::pair<std::string, std::uint64_t> busiest{"", 0};
  for (const model::Teacher& teacher : project.teachers) {
    const auto found = hours.find(teacher.id);
    if (found != hours.end() && found->second > busiest.second) busiest = *found;
  }
  return busiest;
}

}  // namespace

Status make_impossible(model::Institution& project, std::string_view variant) {
  if (variant != "days" && variant != "unavailable") {
    return Error{"--impossible wants " + std::string(kImpossibleVariants) + ", not `" +
                 std::string(variant) + "`"};
  }
  const auto [teacher, hours] = busiest_teacher(project);
  if (teacher.empty()) return Error{"the school has no teacher with a lesson"};
  std::uint64_t periods = 0;
  for (const model::Period& period : project.time_grid.periods) periods += !period.is_break;
  const std::uint64_t days = project.time_grid.days.size();
  // Full days of lessons still leave some hours out.
  const std::uint64_t kept = std::min(days, (hours + periods - 1) / periods - 1);
  model::Constraint rule{.id = "bench-impossible", .kind = {}, .is_hard = true};
  if (variant == "days") {
    rule.kind = model::TeacherMaxDaysPerWeek{teacher, static_cast<std::uint32_t>(kept)};
  } else {
    model::TeacherNotAvailable absent{teacher, {}};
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
