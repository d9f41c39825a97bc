/*
 * Moves the grid, its periods and its slots between C++ values and JSON. Writing and reading from
 * text go straight to the codec templates, while a single record already parsed as an array or
 * object passes through one of two local helpers that give back either a whole value or an error.
 */
#include "model/school/time_grid.hpp"

namespace vorne::model {

namespace {

// Fields are matched by position: a slot given as [2, 3] gets day 2 and period 3. The elements
// carry no field names, so the record's naming is passed along with them.
template <class T>
Result<T> from_array(const json::Array& elements) {
  T out{};
  // A failure may come after some fields were filled; `out` is then dropped and the caller gets
  // the error alone.
  if (Status read = read_record_array_value(elements, out, RecordCodec<T>::naming()); !read.ok()) {
    return read.error();
  }
  return out;
}

template <class T>
Result<T> from_object(const json::Object& members) {
  // Fields are matched by name here, so {"period": 3, "day": 2} gives the same slot as the array
  // [2, 3].
  T out{};
  if (Status read = read_record_object_value(members, out); !read.ok()) return read.error();
  return out;
}

}  // namespace

void write_time_grid(const TimeGrid& grid, json::CompactWriter& out) { write(out, grid); }
void write_time_grid_pretty(const TimeGrid& grid, json::PrettyWriter& out) { write(out, grid); }
Result<TimeGrid> read_time_grid(json::TextReader& reader) { return read_text<TimeGrid>(reader); }
Result<TimeGrid> read_time_grid_from_array(const json::Array& elements) {
  return from_array<TimeGrid>(elements);
}
Result<TimeGrid> read_time_grid_from_object(const json::Object& members) {
  return from_object<TimeGrid>(members);
}

void write_period(const Period& period, json::CompactWriter& out) { write(out, period); }
void write_period_pretty(const Period& period, json::PrettyWriter& out) { write(out, period); }
Result<Period> read_period(json::TextReader& reader) { return read_text<Period>(reader); }
Result<Period> read_period_from_array(const json::Array& elements) {
  return from_array<Period>(elements);
}
Result<Period> read_period_from_object(const json::Object& members) {
  return from_object<Period>(members);
}
Result<std::vector<Period>> read_period_list(json::TextReader& reader) {
  return read_text<std::vector<Period>>(reader);
}
Result<std::vector<Period>> read_period_list_value(const json::Value& value) {
  return read_from_value<std::vector<Period>>(value);
}
Result<std::vector<Period>> read_period_list_from_value(const json::Array& elements) {
  return read_elements<Period>(elements);
}

void write_time_slot(const TimeSlot& slot, json::CompactWriter& out) { write(out, slot); }
void write_time_slot_pretty(const TimeSlot& slot, json::PrettyWriter& out) { write(out, slot); }
Result<TimeSlot> read_time_slot(json::TextReader& reader) { return read_text<TimeSlot>(reader); }
Result<TimeSlot> read_time_slot_from_array(const json::Array& elements) {
  return from_array<TimeSlot>(elements);
}
Result<TimeSlot> read_time_slot_from_object(const json::Object& members) {
  return from_object<TimeSlot>(members);
}
Result<std::vector<TimeSlot>> read_time_slot_list(json::TextReader& reader) {
  return read_text<std::vector<TimeSlot>>(reader);
}
Result<std::vector<TimeSlot>> read_time_slot_list_value(const json::Value& value) {
  return read_from_value<std::vector<TimeSlot>>(value);
}
Result<std::vector<TimeSlot>> read_time_slot_list_from_value(const json::Array& elements) {
  return read_elements<TimeSlot>(elements);
}
// Keeps three outcomes apart: an error, no slot, and a slot. Test the Result before looking into
// the optional.
Result<std::optional<TimeSlot>> read_time_slot_option(json::TextReader& reader) {
  return read_text<std::optional<TimeSlot>>(reader);
}

// One definition for each record the header declares extern; a record added there needs its line
// here too.
template struct CompiledRecord<Period>;
template struct CompiledRecord<TimeGrid>;
template struct CompiledRecord<TimeSlot>;

}  // namespace vorne::model
