#pragma once

// Finding and removing records by their id. Ids compare as exact byte strings; a list keeps the
// order of what stays.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vorne::records {

// The first record whose id is `id`, or null.
template <class Record>
Record* find_by_id(std::vector<Record>& list, std::string_view id) {
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const Record& each) { return each.id == id; });
  return found == list.end() ? nullptr : &*found;
}

// Removes every record whose id is `id`; the id is copied first, since it may be one of theirs.
template <class Record>
void erase_by_id(std::vector<Record>& list, std::string id) {
  std::erase_if(list, [&](const Record& each) { return each.id == id; });
}

// Removes every element equal to `id`, which must not view an element of `ids`.
inline void erase_id(std::vector<std::string>& ids, std::string_view id) {
  std::erase_if(ids, [&](const std::string& each) { return each == id; });
}

}  // namespace vorne::records
