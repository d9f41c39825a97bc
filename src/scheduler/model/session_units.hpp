#pragma once

// Sessions that always meet together. The sessions of one option group with one block index share
// their start: the classes of the group split between them at that hour. Every other session is a
// unit of its own. Construction and search place and move whole units.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scheduler/model/occurrence.hpp"

namespace vorne::scheduler {

struct SessionUnits {
  std::vector<std::uint32_t> unit_of;              // [occurrence]
  std::vector<std::vector<std::uint32_t>> members;  // [unit]: occurrence indices, ascending
  std::vector<bool> fixed;                          // [unit]: holds a locked session

  std::size_t size() const { return members.size(); }
};

// Units numbered in the order of their first session.
SessionUnits group_session_units(const std::vector<Occurrence>& occurrences);

// How many units the sessions belong to: an option group's block left out with its partners
// counts once, as the search places it.
std::size_t units_among(const SessionUnits& units, const std::vector<std::size_t>& sessions);

}  // namespace vorne::scheduler
