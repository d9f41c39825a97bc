#pragma once

// A subject: names, the colour its sessions are drawn in, and its weekly hours per student set.

#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/codec/count_map_codec.hpp"
#include "model/codec/record.hpp"

namespace vorne::model {

struct Subject {
  std::string id;
  std::string name;
  std::string short_name;
  std::string color;  // "#2a78d6" when the system picks it; kept as read
  // Weekly hours keyed by student-set id, in ascending key order.
  CountMap hours_by_level;
  friend bool operator==(const Subject&, const Subject&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<Subject> = record("Subject",
    field("id", &Subject::id, required),
    field("name", &Subject::name, required),
    field("short_name", &Subject::short_name, required),
    field("color", &Subject::color, required),
    field("hours_by_level", &Subject::hours_by_level, defaulted, count_map));
// clang-format on

void write_subject(const Subject& subject, json::CompactWriter& out);
void write_subject_pretty(const Subject& subject, json::PrettyWriter& out);
Result<Subject> read_subject(json::TextReader& reader);
Result<Subject> read_subject_from_array(const json::Array& elements);
Result<Subject> read_subject_from_object(const json::Object& members);
Result<std::vector<Subject>> read_subject_list(json::TextReader& reader);
Result<std::vector<Subject>> read_subject_list_value(const json::Value& value);
Result<std::vector<Subject>> read_subject_list_from_value(const json::Array& elements);

// Compiled once, in subject.cpp.
extern template struct CompiledRecord<Subject>;

}  // namespace vorne::model
