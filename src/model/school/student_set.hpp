#pragma once

// A group of pupils that teaching is planned for: a level of study, a class, an option group
// gathering pupils of several classes, or a subgroup of a class. All kinds share one list and
// are related through `parent_id` and `member_class_ids`, which are kept as given.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"

namespace vorne::model {

enum class StudentSetLevel { Year, Class, Group, Subgroup };

struct StudentSet {
  std::string id;
  std::string name;
  // A class's level, a subgroup's class; none for levels and option groups.
  std::optional<std::string> parent_id;
  StudentSetLevel level = StudentSetLevel::Year;  // always read: there is no default level
  std::uint32_t student_count = 0;
  std::vector<std::string> member_class_ids;  // an option group's classes
  std::optional<std::string> vacation_id;     // none: the whole time grid
  friend bool operator==(const StudentSet&, const StudentSet&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto enum_of<StudentSetLevel> =
    unit_enum<StudentSetLevel>("StudentSetLevel", "Year", "Class", "Group", "Subgroup");

// `parent_id` has no default: the array form must fill its place, with null for no parent.
template <>
inline constexpr auto record_of<StudentSet> = record("StudentSet",
    field("id", &StudentSet::id, required),
    field("name", &StudentSet::name, required),
    field("parent_id", &StudentSet::parent_id, optional),
    field("level", &StudentSet::level, required),
    field("student_count", &StudentSet::student_count, required),
    field("member_class_ids", &StudentSet::member_class_ids, defaulted),
    field("vacation_id", &StudentSet::vacation_id, defaulted));
// clang-format on

void write_student_set(const StudentSet& set, json::CompactWriter& out);
void write_student_set_pretty(const StudentSet& set, json::PrettyWriter& out);
Result<StudentSet> read_student_set(json::TextReader& reader);
Result<StudentSet> read_student_set_from_array(const json::Array& elements);
Result<StudentSet> read_student_set_from_object(const json::Object& members);
Result<std::vector<StudentSet>> read_student_set_list(json::TextReader& reader);
Result<std::vector<StudentSet>> read_student_set_list_value(const json::Value& value);
Result<std::vector<StudentSet>> read_student_set_list_from_value(const json::Array& elements);

Result<StudentSetLevel> read_student_set_level(json::TextReader& reader);
Result<StudentSetLevel> read_student_set_level_value(const json::Value& value);

// Compiled once, in student_set.cpp.
extern template struct CompiledRecord<StudentSet>;

}  // namespace vorne::model
