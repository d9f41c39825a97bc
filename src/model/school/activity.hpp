#pragma once

// A course of the weekly timetable: one subject taught by one or more teachers to one or more
// student sets, cut into blocks. A session is named by its activity's id and the block's
// position in `blocks` (counted from 0), so the order of `blocks` is part of the data.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/codec/record.hpp"
#include "model/school/time_grid.hpp"

namespace vorne::model {

// Where a block may go with respect to the earlier blocks of its activity.
enum class BlockRelation {
  Free,            // any day and period
  DifferentDay,    // a day without an earlier block
  AdjacentSameDay  // the day of the block before it, touching that block
};

struct ActivityBlock {
  std::uint32_t duration = 0;  // consecutive periods; 0 is kept as read
  BlockRelation relation = BlockRelation::DifferentDay;
  std::optional<TimeSlot> locked_slot;  // where the session starts when locked
  friend bool operator==(const ActivityBlock&, const ActivityBlock&) = default;
};

struct Activity {
  std::string id;
  std::string subject_id;
  std::vector<std::string> teacher_ids;
  std::vector<std::string> student_set_ids;
  std::optional<std::string> room_id;           // takes precedence over the preferred rooms
  std::vector<std::string> preferred_room_ids;  // in order of preference
  std::vector<ActivityBlock> blocks;
  // Activities with the same key have their blocks of equal index placed together.
  std::optional<std::string> option_group_id;
  friend bool operator==(const Activity&, const Activity&) = default;
};

// An activity without its id, as the interface sends it to be added or updated.
struct ActivityInput {
  std::string subject_id;
  std::vector<std::string> teacher_ids;
  std::vector<std::string> student_set_ids;
  std::optional<std::string> room_id;
  std::vector<std::string> preferred_room_ids;
  std::vector<ActivityBlock> blocks;
  std::optional<std::string> option_group_id;
  friend bool operator==(const ActivityInput&, const ActivityInput&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto enum_of<BlockRelation> =
    unit_enum<BlockRelation>("BlockRelation", "Free", "DifferentDay", "AdjacentSameDay");

template <>
inline constexpr auto record_of<ActivityBlock> = record("ActivityBlock",
    field("duration", &ActivityBlock::duration, required),
    field("relation", &ActivityBlock::relation, defaulted),
    field("locked_slot", &ActivityBlock::locked_slot, defaulted));

// `room_id` has no default: the array form must fill its place, with null for no room.
template <>
inline constexpr auto record_of<Activity> = record("Activity",
    field("id", &Activity::id, required),
    field("subject_id", &Activity::subject_id, required),
    field("teacher_ids", &Activity::teacher_ids, required),
    field("student_set_ids", &Activity::student_set_ids, required),
    field("room_id", &Activity::room_id, optional),
    field("preferred_room_ids", &Activity::preferred_room_ids, defaulted),
    field("blocks", &Activity::blocks, required),
    field("option_group_id", &Activity::option_group_id, defaulted));

template <>
inline constexpr auto record_of<ActivityInput> = record("ActivityInput",
    field("subject_id", &ActivityInput::subject_id, required),
    field("teacher_ids", &ActivityInput::teacher_ids, required),
    field("student_set_ids", &ActivityInput::student_set_ids, required),
    field("room_id", &ActivityInput::room_id, optional),
    field("preferred_room_ids", &ActivityInput::preferred_room_ids, defaulted),
    field("blocks", &ActivityInput::blocks, required),
    field("option_group_id", &ActivityInput::option_group_id, defaulted));
// clang-format on

// The activity that an input becomes once it has its id.
Activity activity_with_id(std::string id, ActivityInput input);

void write_activity(const Activity& activity, json::CompactWriter& out);
void write_activity_pretty(const Activity& activity, json::PrettyWriter& out);
Result<Activity> read_activity(json::TextReader& reader);
Result<Activity> read_activity_from_array(const json::Array& elements);
Result<Activity> read_activity_from_object(const json::Object& members);
Result<std::vector<Activity>> read_activity_list(json::TextReader& reader);
Result<std::vector<Activity>> read_activity_list_value(const json::Value& value);
Result<std::vector<Activity>> read_activity_list_from_value(const json::Array& elements);

void write_activity_block(const ActivityBlock& block, json::CompactWriter& out);
void write_activity_block_pretty(const ActivityBlock& block, json::PrettyWriter& out);
Result<ActivityBlock> read_activity_block(json::TextReader& reader);
Result<ActivityBlock> read_activity_block_from_array(const json::Array& elements);
Result<ActivityBlock> read_activity_block_from_object(const json::Object& members);
Result<std::vector<ActivityBlock>> read_activity_block_list(json::TextReader& reader);
Result<std::vector<ActivityBlock>> read_activity_block_list_value(const json::Value& value);
Result<std::vector<ActivityBlock>> read_activity_block_list_from_value(const json::Array& elements);

Result<BlockRelation> read_block_relation(json::TextReader& reader);
Result<BlockRelation> read_block_relation_value(const json::Value& value);

Result<ActivityInput> read_activity_input_from_array(const json::Array& elements);
Result<ActivityInput> read_activity_input_from_object(const json::Object& members);

// Compiled once, in activity.cpp.
extern template struct CompiledRecord<ActivityBlock>;
extern template struct CompiledRecord<Activity>;
extern template struct CompiledRecord<ActivityInput>;

}  // namespace vorne::model
