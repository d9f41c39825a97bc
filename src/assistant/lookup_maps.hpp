#pragma once

// What every reading of the assistant looks records up by: five indexes from an id to the
// record, built from the locked project at the start of a reading and dropped with it. Of two
// records of one list that share an id, the later one is found.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/institution.hpp"

namespace vorne::assistant {

template <class Record>
using IdIndex = std::unordered_map<std::string_view, const Record*>;

struct LookupMaps {
  const model::Institution& project;
  IdIndex<model::Subject> subjects;
  IdIndex<model::Teacher> teachers;
  IdIndex<model::StudentSet> student_sets;
  IdIndex<model::Room> rooms;
  IdIndex<model::Activity> activities;
};

LookupMaps build_lookup_maps(const model::Institution& project);

// The record of that id, or null.
template <class Record>
const Record* find_record(const IdIndex<Record>& index, std::string_view id) {
  const auto found = index.find(id);
  return found == index.end() ? nullptr : found->second;
}

// The teachers' names in the order of the ids, joined with ", "; an unknown id stands for
// itself; "-" for no id.
std::string join_teacher_names(const LookupMaps& maps, const std::vector<std::string>& ids);
// The same over the student sets; the empty text for no id.
std::string join_class_names(const LookupMaps& maps, const std::vector<std::string>& ids);

}  // namespace vorne::assistant
