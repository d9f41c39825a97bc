/*
 * Maps record ids to names in four tables filled by the constructor, and turns lists of ids into
 * lists of names and joined text. Lookups return views, while the list functions copy the names
 * into strings of their own.
 */
#include "precheck/name_index.hpp"

namespace vorne::precheck {
namespace {

template <class Records>
void add_names(const Records& records, std::unordered_map<std::string_view, std::string_view>& to) {
  // Keys and values are views into the records' strings, so editing or reallocating those records
  // while the index is in use would leave the views dangling.
  to.reserve(records.size());
  for (const auto& record : records) to.emplace(record.id, record.name);  // the first one wins
}

}  // namespace

NameIndex::NameIndex(const model::Institution& project) : project_(project) {
  add_names(project.teachers, teachers_);
  add_names(project.student_sets, student_sets_);
  add_names(project.subjects, subjects_);
  add_names(project.rooms, rooms_);
}

std::string_view NameIndex::name_in(const Names& names, std::string_view id) {
  const auto found = names.find(id);
  // An empty stored name is returned as it is; "?" only means that the id was not found.
  return found == names.end() ? std::string_view("?") : found->second;
}

NameIndex build_name_index(const model::Institution& project) { return NameIndex(project); }

std::vector<std::string> names_for_activity_label(const std::vector<std::string>& teacher_ids,
                                                  const NameIndex& names) {
  std::vector<std::string> out;
  out.reserve(teacher_ids.size());
  for (const auto& id : teacher_ids) out.emplace_back(names.teacher(id));
  return out;
}

std::vector<std::string> names_for_issue_refs(const std::vector<std::string>& student_set_ids,
                                              const NameIndex& names) {
  std::vector<std::string> out;
  out.reserve(student_set_ids.size());
  for (const auto& id : student_set_ids) out.emplace_back(names.student_set(id));
  return out;
}

std::string join_names(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t index = 0; index < parts.size(); ++index) {
    // The separator goes before each part but the first, so an empty list gives an empty text and
    // one name stands alone.
    if (index > 0) out += ", ";
    out += parts[index];
  }
  return out;
}

}  // namespace vorne::precheck
