#pragma once

// A school shift: in a school that works in two shifts, the named set of grid slots in which the
// student sets of that shift may be taught. Teachers are not tied to a shift.

#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"
#include "model/school/time_grid.hpp"

namespace vorne::model {

struct Vacation {
  std::string id;
  std::string name;
  // In the order given; an empty list restricts nothing.
  std::vector<TimeSlot> allowed_slots;
  friend bool operator==(const Vacation&, const Vacation&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<Vacation> = record("Vacation",
    field("id", &Vacation::id, required),
    field("name", &Vacation::name, required),
    field("allowed_slots", &Vacation::allowed_slots, required));
// clang-format on

void write_vacation(const Vacation& vacation, json::CompactWriter& out);
void write_vacation_pretty(const Vacation& vacation, json::PrettyWriter& out);
Result<Vacation> read_vacation(json::TextReader& reader);
Result<Vacation> read_vacation_from_array(const json::Array& elements);
Result<Vacation> read_vacation_from_object(const json::Object& members);
Result<std::vector<Vacation>> read_vacation_list(json::TextReader& reader);
Result<std::vector<Vacation>> read_vacation_list_value(const json::Value& value);
Result<std::vector<Vacation>> read_vacation_list_from_value(const json::Array& elements);

// Compiled once, in vacation.cpp.
extern template struct CompiledRecord<Vacation>;

}  // namespace vorne::model
