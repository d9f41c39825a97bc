/*
 * Turns ids and grid indices into words for the report sentences, with a fallback for misses so
 * that callers need no check.
 */
#include "scheduler/report/report_labels.hpp"

namespace vorne::scheduler {

std::string NameLookup::operator()(std::string_view id) const {
  const auto found = names_.find(id);
  return found == names_.end() ? std::string("?") : std::string(found->second);
}

std::string day_label(const std::vector<std::string>& day_names, std::uint64_t day) {
  if (day < day_names.size()) return day_names[day];
  // With five names, index 5 gives "jour 6".
  return "jour " + std::to_string(day + 1);
}

std::string period_text(const model::TimeGrid& grid, std::uint64_t period) {
  return period < grid.periods.size() ? grid.periods[period].label : std::string();
}

}  // namespace vorne::scheduler
