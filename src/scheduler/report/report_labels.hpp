#pragma once

// Names and day labels of the generation report's French texts. A record is named by its name;
// an identifier that no record carries is written "?".

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/institution.hpp"

namespace vorne::scheduler {

// Identifier to name, for one kind of record.
class NameLookup {
 public:
  template <class Records>
  explicit NameLookup(const Records& records) {
    for (const auto& record : records)
      names_.emplace(record.id, record.name);  // the first record wins
  }
  // The record's name, or "?" when no record has the id.
  std::string operator()(std::string_view id) const;

 private:
  std::unordered_map<std::string_view, std::string_view> names_;  // borrowed from the project
};

// The day's name, or "jour " and the one-based number beyond the grid's day names.
std::string day_label(const std::vector<std::string>& day_names, std::uint64_t day);

// The period's label, or the empty text beyond the grid.
std::string period_text(const model::TimeGrid& grid, std::uint64_t period);

}  // namespace vorne::scheduler
