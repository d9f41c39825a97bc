#pragma once

// The names an issue pass writes into its texts, looked up once per pass: teachers, student sets
// (every level), subjects and rooms, each from identifier to name. An identifier that no record
// carries is named "?". The index borrows the project and must not outlive it.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/institution.hpp"

namespace vorne::precheck {

class NameIndex {
 public:
  explicit NameIndex(const model::Institution& project);

  const model::Institution& project() const { return project_; }

  bool has_teacher(std::string_view id) const { return teachers_.contains(id); }
  bool has_student_set(std::string_view id) const { return student_sets_.contains(id); }
  bool has_subject(std::string_view id) const { return subjects_.contains(id); }
  bool has_room(std::string_view id) const { return rooms_.contains(id); }

  // The record's name, or "?" when no record has the id.
  std::string_view teacher(std::string_view id) const { return name_in(teachers_, id); }
  std::string_view student_set(std::string_view id) const { return name_in(student_sets_, id); }
  std::string_view subject(std::string_view id) const { return name_in(subjects_, id); }
  std::string_view room(std::string_view id) const { return name_in(rooms_, id); }

 private:
  using Names = std::unordered_map<std::string_view, std::string_view>;
  static std::string_view name_in(const Names& names, std::string_view id);

  const model::Institution& project_;
  Names teachers_, student_sets_, subjects_, rooms_;
};

NameIndex build_name_index(const model::Institution& project);

// One name per id, in order and with repeats, "?" for an unknown id.
std::vector<std::string> names_for_activity_label(const std::vector<std::string>& teacher_ids,
                                                  const NameIndex& names);
std::vector<std::string> names_for_issue_refs(const std::vector<std::string>& student_set_ids,
                                              const NameIndex& names);

// The parts joined by ", ".
std::string join_names(const std::vector<std::string>& parts);

}  // namespace vorne::precheck
