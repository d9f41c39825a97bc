/*
 * Gives each distinct text the position it holds in the list of names, so an index from `intern`
 * stays valid while later texts are added.
 */
#include "scheduler/model/id_table.hpp"

namespace vorne::scheduler {

Index IdTable::intern(std::string_view id) {
  if (const auto found = indexes_.find(id); found != indexes_.end()) return found->second;
  const auto index = static_cast<Index>(names_.size());
  names_.emplace_back(id);
  indexes_.emplace(names_.back(), index);
  return index;
}

Index IdTable::find(std::string_view id) const {
  const auto found = indexes_.find(id);
  return found == indexes_.end() ? kNone : found->second;
}

}  // namespace vorne::scheduler
