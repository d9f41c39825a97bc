#pragma once

// A teacher: names, the subjects taught, the staff number, the statutory weekly load and the
// classes given to the teacher. References to subjects and classes are ids, not checked here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"

namespace vorne::model {

struct Teacher {
  std::string id;
  std::string name;
  std::string short_name;
  std::vector<std::string> subject_ids;
  std::optional<std::string> matricule;
  // Whole hours a week; none when no load is recorded, which differs from 0.
  std::optional<std::uint32_t> official_hours;
  std::vector<std::string> assigned_class_ids;  // ids of student sets of level Class
  friend bool operator==(const Teacher&, const Teacher&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<Teacher> = record("Teacher",
    field("id", &Teacher::id, required),
    field("name", &Teacher::name, required),
    field("short_name", &Teacher::short_name, required),
    field("subject_ids", &Teacher::subject_ids, defaulted),
    field("matricule", &Teacher::matricule, defaulted),
    field("official_hours", &Teacher::official_hours, defaulted),
    field("assigned_class_ids", &Teacher::assigned_class_ids, defaulted));
// clang-format on

void write_teacher(const Teacher& teacher, json::CompactWriter& out);
void write_teacher_pretty(const Teacher& teacher, json::PrettyWriter& out);
Result<Teacher> read_teacher(json::TextReader& reader);
Result<Teacher> read_teacher_from_array(const json::Array& elements);
Result<Teacher> read_teacher_from_object(const json::Object& members);
Result<std::vector<Teacher>> read_teacher_list(json::TextReader& reader);
Result<std::vector<Teacher>> read_teacher_list_value(const json::Value& value);
Result<std::vector<Teacher>> read_teacher_list_from_value(const json::Array& elements);

// Compiled once, in teacher.cpp.
extern template struct CompiledRecord<Teacher>;

}  // namespace vorne::model
