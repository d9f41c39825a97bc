/*
 * Gathers sessions that share an option group and block index into one numbered unit, gives every
 * other session its own, and counts the units behind a list of sessions. units_among reads the
 * unit_of table that group_session_units fills, so its indexes must come from the same
 * occurrences.
 */
#include "scheduler/model/session_units.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace vorne::scheduler {

SessionUnits group_session_units(const std::vector<Occurrence>& occurrences) {
  SessionUnits units;
  units.unit_of.resize(occurrences.size());
  std::map<std::pair<std::string, std::uint64_t>, std::uint32_t> group_units;
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    const Occurrence& occurrence = occurrences[index];
    auto unit = static_cast<std::uint32_t>(units.members.size());
    if (occurrence.group) {
      // The first session of a pair fixes the number. With group G, block 0, at indexes 0 and 2
      // and an ungrouped session at 1, the units are {0, 2} and {1}.
      const auto [found, added] =
          group_units.try_emplace({*occurrence.group, occurrence.block_index}, unit);
      unit = found->second;
      if (!added) {
        units.members[unit].push_back(static_cast<std::uint32_t>(index));
        units.fixed[unit] = units.fixed[unit] || occurrence.lock.has_value();
        units.unit_of[index] = unit;
        continue;
      }
    }
    units.members.push_back({static_cast<std::uint32_t>(index)});
    units.fixed.push_back(occurrence.lock.has_value());
    units.unit_of[index] = unit;
  }
  return units;
}

std::size_t units_among(const SessionUnits& units, const std::vector<std::size_t>& sessions) {
  std::vector<std::uint32_t> seen;
  seen.reserve(sessions.size());
  for (std::size_t session : sessions) seen.push_back(units.unit_of[session]);
  // unique drops adjacent repeats only, hence the sort.
  std::sort(seen.begin(), seen.end());
  return static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

}  // namespace vorne::scheduler
