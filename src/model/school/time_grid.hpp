#pragma once

// The weekly grid: day names (columns) and periods (rows, some of them breaks), and the slot
// that names one cell by its two indices. Slots are not checked against the grid here: whoever
// needs a real cell checks it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"

namespace vorne::model {

struct Period {
  std::string label;  // usually the clock range, "8h-9h"
  bool is_break = false;
  friend bool operator==(const Period&, const Period&) = default;
};

struct TimeGrid {
  std::vector<std::string> days;
  std::vector<Period> periods;
  friend bool operator==(const TimeGrid&, const TimeGrid&) = default;
};

struct TimeSlot {
  std::uint64_t day = 0;     // index into TimeGrid::days
  std::uint64_t period = 0;  // index into TimeGrid::periods, breaks counted
  friend bool operator==(const TimeSlot&, const TimeSlot&) = default;
};

// clang-format off: one field per line reads as the record's table.
template <>
inline constexpr auto record_of<Period> = record("Period",
    field("label", &Period::label, required),
    field("is_break", &Period::is_break, defaulted));

template <>
inline constexpr auto record_of<TimeGrid> = record("TimeGrid",
    field("days", &TimeGrid::days, required),
    field("periods", &TimeGrid::periods, required));

template <>
inline constexpr auto record_of<TimeSlot> = record("TimeSlot",
    field("day", &TimeSlot::day, required, usize),
    field("period", &TimeSlot::period, required, usize));
// clang-format on

void write_time_grid(const TimeGrid& grid, json::CompactWriter& out);
void write_time_grid_pretty(const TimeGrid& grid, json::PrettyWriter& out);
Result<TimeGrid> read_time_grid(json::TextReader& reader);
Result<TimeGrid> read_time_grid_from_array(const json::Array& elements);
Result<TimeGrid> read_time_grid_from_object(const json::Object& members);

void write_period(const Period& period, json::CompactWriter& out);
void write_period_pretty(const Period& period, json::PrettyWriter& out);
Result<Period> read_period(json::TextReader& reader);
Result<Period> read_period_from_array(const json::Array& elements);
Result<Period> read_period_from_object(const json::Object& members);
Result<std::vector<Period>> read_period_list(json::TextReader& reader);
Result<std::vector<Period>> read_period_list_value(const json::Value& value);
Result<std::vector<Period>> read_period_list_from_value(const json::Array& elements);

void write_time_slot(const TimeSlot& slot, json::CompactWriter& out);
void write_time_slot_pretty(const TimeSlot& slot, json::PrettyWriter& out);
Result<TimeSlot> read_time_slot(json::TextReader& reader);
Result<TimeSlot> read_time_slot_from_array(const json::Array& elements);
Result<TimeSlot> read_time_slot_from_object(const json::Object& members);
Result<std::vector<TimeSlot>> read_time_slot_list(json::TextReader& reader);
Result<std::vector<TimeSlot>> read_time_slot_list_value(const json::Value& value);
Result<std::vector<TimeSlot>> read_time_slot_list_from_value(const json::Array& elements);
// null gives no slot.
Result<std::optional<TimeSlot>> read_time_slot_option(json::TextReader& reader);

// Compiled once, in time_grid.cpp.
extern template struct CompiledRecord<Period>;
extern template struct CompiledRecord<TimeGrid>;
extern template struct CompiledRecord<TimeSlot>;

}  // namespace vorne::model
