#pragma once

// The project's subjects and teachers by name key, for the rows of one class. Keys are made once
// per import instead of once per row and record, and records the import creates are added as
// they are appended to the project, so a later row finds them.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/institution.hpp"

namespace vorne::import {

// Keys of at least this many bytes may match a subject's by prefix.
inline constexpr std::size_t kPrefixMatchBytes = 12;

class NameDirectory {
 public:
  explicit NameDirectory(const model::Institution& project);

  // The position of the subject that the key names: the first whose name or short name has the
  // key, else the only subject whose name key and the key agree over the shorter of the two,
  // when that is at least 12 bytes long. None otherwise.
  std::optional<std::size_t> find_subject(const std::string& key) const;
  // The teachers whose name has the key, in list order; empty for none.
  const std::vector<std::size_t>& teachers_named(const std::string& key) const;

  // A record appended at the end of the project's list.
  void subject_added(const model::Subject& subject);
  void teacher_added(const model::Teacher& teacher);

 private:
  std::vector<std::string> subject_name_keys_;  // [subject position]
  std::unordered_map<std::string, std::size_t> first_named_, first_short_named_;
  std::unordered_map<std::string, std::vector<std::size_t>> teachers_;
  std::size_t teacher_count_ = 0;
};

}  // namespace vorne::import
