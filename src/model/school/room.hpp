#pragma once

// A room of the school: a classroom, a laboratory or another specialised room. Rooms of one type
// are interchangeable; a room may be the home room of one class.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"

namespace vorne::model {

struct Room {
  std::string id;
  std::string name;
  std::uint32_t capacity = 0;  // seats
  bool is_shared = false;
  std::optional<std::string> room_type;  // free text; an empty text differs from none
  std::optional<std::string> main_class_id;
  friend bool operator==(const Room&, const Room&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<Room> = record("Room",
    field("id", &Room::id, required),
    field("name", &Room::name, required),
    field("capacity", &Room::capacity, required),
    field("is_shared", &Room::is_shared, required),
    field("room_type", &Room::room_type, defaulted),
    field("main_class_id", &Room::main_class_id, defaulted));
// clang-format on

void write_room(const Room& room, json::CompactWriter& out);
void write_room_pretty(const Room& room, json::PrettyWriter& out);
Result<Room> read_room(json::TextReader& reader);
Result<Room> read_room_from_array(const json::Array& elements);
Result<Room> read_room_from_object(const json::Object& members);
Result<std::vector<Room>> read_room_list(json::TextReader& reader);
Result<std::vector<Room>> read_room_list_value(const json::Value& value);
Result<std::vector<Room>> read_room_list_from_value(const json::Array& elements);

// Compiled once, in room.cpp.
extern template struct CompiledRecord<Room>;

}  // namespace vorne::model
