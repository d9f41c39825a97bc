/*
 * Looks up subjects and teachers by normalized name and answers with their positions in the
 * project's lists. The constructor sends the existing records through the same two functions that
 * later register appended ones, so a position is the number of records registered before it.
 * Registration must therefore follow the order of the project's lists; removing or reordering
 * records there would leave the stored positions stale.
 */
#include "import/name_directory.hpp"

#include <algorithm>

#include "import/name_keys.hpp"

namespace vorne::import {
namespace {

// Gives teachers_named an empty list to refer to when no teacher has the key.
const std::vector<std::size_t> kNoTeacher;

std::optional<std::size_t> find(const std::unordered_map<std::string, std::size_t>& map,
                                const std::string& key) {
  const auto found = map.find(key);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

// Whether the two keys agree over the shorter one, of at least `kPrefixMatchBytes` bytes.
bool prefix_match(const std::string& a, const std::string& b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  return shorter >= kPrefixMatchBytes && a.compare(0, shorter, b, 0, shorter) == 0;
}

}  // namespace

NameDirectory::NameDirectory(const model::Institution& project) {
  for (const model::Subject& subject : project.subjects) subject_added(subject);
  for (const model::Teacher& teacher : project.teachers) teacher_added(teacher);
}

std::optional<std::size_t> NameDirectory::find_subject(const std::string& key) const {
  const std::optional<std::size_t> by_name = find(first_named_, key);
  const std::optional<std::size_t> by_short_name = find(first_short_named_, key);
  // Each map holds the first position for its key, so the smaller is the first subject matching
  // either way: name at 5 and short name at 2 give 2.
  if (by_name && by_short_name) return std::min(*by_name, *by_short_name);
  if (by_name || by_short_name) return by_name ? by_name : by_short_name;
  std::optional<std::size_t> only;
  for (std::size_t position = 0; position < subject_name_keys_.size(); ++position) {
    if (!prefix_match(subject_name_keys_[position], key)) continue;
    // A second prefix match makes the key ambiguous, and no subject is preferred to a guess.
    if (only) return std::nullopt;
    only = position;
  }
  return only;
}

const std::vector<std::size_t>& NameDirectory::teachers_named(const std::string& key) const {
  const auto found = teachers_.find(key);
  return found == teachers_.end() ? kNoTeacher : found->second;
}

void NameDirectory::subject_added(const model::Subject& subject) {
  const std::size_t position = subject_name_keys_.size();
  std::string name_key = normalize_name(subject.name);
  // try_emplace keeps the earlier position when a key repeats. The key is copied here and moved
  // only into the list below.
  first_named_.try_emplace(name_key, position);
  first_short_named_.try_emplace(normalize_name(subject.short_name), position);
  subject_name_keys_.push_back(std::move(name_key));
}

void NameDirectory::teacher_added(const model::Teacher& teacher) {
  teachers_[normalize_name(teacher.name)].push_back(teacher_count_++);
}

}  // namespace vorne::import
