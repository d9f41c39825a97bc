/*
 * Converts shifts and lists of shifts between C++ values and JSON through the shared codec
 * templates. The allowed slots travel inside the shift as a nested list, read with the TimeSlot
 * table from the grid's header.
 */
#include "model/school/vacation.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_vacation(const Vacation& vacation, json::CompactWriter& out) { write(out, vacation); }
void write_vacation_pretty(const Vacation& vacation, json::PrettyWriter& out) {
  write(out, vacation);
}
Result<Vacation> read_vacation(json::TextReader& reader) { return read_text<Vacation>(reader); }
Result<Vacation> read_vacation_from_array(const json::Array& elements) {
  return read_record_from_array<Vacation>(elements);
}
// `allowed_slots` is marked required, so a shift that restricts nothing has to say so with an
// empty list.
Result<Vacation> read_vacation_from_object(const json::Object& members) {
  return read_record_from_object<Vacation>(members);
}
Result<std::vector<Vacation>> read_vacation_list(json::TextReader& reader) {
  return read_text<std::vector<Vacation>>(reader);
}
Result<std::vector<Vacation>> read_vacation_list_value(const json::Value& value) {
  return read_from_value<std::vector<Vacation>>(value);
}
Result<std::vector<Vacation>> read_vacation_list_from_value(const json::Array& elements) {
  return read_elements<Vacation>(elements);
}

template struct CompiledRecord<Vacation>;

}  // namespace vorne::model
