/*
 * Builds the id indexes for a reading and turns lists of ids into names through them. The indexes
 * copy no record: keys are views of the ids inside the project and values point at its records, so
 * they hold only while the project stays alive and its lists are left unchanged. The two public
 * joins share one template and differ in what they give for an empty list.
 */
#include "assistant/lookup_maps.hpp"

namespace vorne::assistant {
namespace {

// Expects records that stay where they are: adding to or reordering the vector afterwards would
// leave the index with dangling pointers and keys.
template <class Record>
IdIndex<Record> index_by_id(const std::vector<Record>& records) {
  IdIndex<Record> index;
  // Room for the whole list is taken at once, so filling the index causes no rehash.
  index.reserve(records.size());
  // The loop variable must be a reference; with a copy, the address and the key's view would die
  // at the end of each turn.
  for (const Record& record : records) index[record.id] = &record;
  return index;
}

// With "t1" known as "Enseignant 1" and "t9" unknown, the ids t1, t9 give "Enseignant 1, t9".
template <class Record>
std::string join_names(const IdIndex<Record>& index, const std::vector<std::string>& ids) {
  std::string names;
  for (std::size_t position = 0; position < ids.size(); ++position) {
    // The separator goes before every name but the first, so none trails at the end.
    if (position > 0) names += ", ";
    const Record* record = find_record(index, ids[position]);
    names += record ? record->name : ids[position];
  }
  return names;
}

}  // namespace

// The values follow the member order of LookupMaps, whose first member is a reference: the project
// passed in must outlive the result, so a temporary will not do.
LookupMaps build_lookup_maps(const model::Institution& project) {
  return {project,
          index_by_id(project.subjects),
          index_by_id(project.teachers),
          index_by_id(project.student_sets),
          index_by_id(project.rooms),
          index_by_id(project.activities)};
}

std::string join_teacher_names(const LookupMaps& maps, const std::vector<std::string>& ids) {
  return ids.empty() ? "-" : join_names(maps.teachers, ids);
}

std::string join_class_names(const LookupMaps& maps, const std::vector<std::string>& ids) {
  return join_names(maps.student_sets, ids);
}

}  // namespace vorne::assistant
