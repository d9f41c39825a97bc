/*
 * Converts rooms, singly or as lists, between C++ values and JSON by binding the shared codec
 * templates to Room. Reading can start from text, from a parsed value, or from the contents of a
 * parsed array or object.
 */
#include "model/school/room.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_room(const Room& room, json::CompactWriter& out) { write(out, room); }
void write_room_pretty(const Room& room, json::PrettyWriter& out) { write(out, room); }
Result<Room> read_room(json::TextReader& reader) { return read_text<Room>(reader); }
Result<Room> read_room_from_array(const json::Array& elements) {
  return read_record_from_array<Room>(elements);
}
Result<Room> read_room_from_object(const json::Object& members) {
  return read_record_from_object<Room>(members);
}
Result<std::vector<Room>> read_room_list(json::TextReader& reader) {
  return read_text<std::vector<Room>>(reader);
}
Result<std::vector<Room>> read_room_list_value(const json::Value& value) {
  return read_from_value<std::vector<Room>>(value);
}
// Takes the elements of an array already unwrapped, where read_room_list_value takes a whole JSON
// value.
Result<std::vector<Room>> read_room_list_from_value(const json::Array& elements) {
  return read_elements<Room>(elements);
}

template struct CompiledRecord<Room>;

}  // namespace vorne::model
