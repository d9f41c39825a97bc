/*
 * Plain functions through which activities, blocks, block relations and activity inputs pass to
 * and from JSON. Each forwards to a generic template picked by its type argument, while the tables
 * in the header decide field names, order and which fields may be missing. Readers hand back a
 * Result, so a failed read reaches the caller as a value. Only activity_with_id works on the data
 * itself, turning an input into an activity.
 */
#include "model/school/activity.hpp"

#include <utility>

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_activity(const Activity& activity, json::CompactWriter& out) { write(out, activity); }
void write_activity_pretty(const Activity& activity, json::PrettyWriter& out) {
  write(out, activity);
}
Result<Activity> read_activity(json::TextReader& reader) { return read_text<Activity>(reader); }
// Elements are matched by place with the header's table, so reordering its fields changes what an
// existing array means.
Result<Activity> read_activity_from_array(const json::Array& elements) {
  return read_record_from_array<Activity>(elements);
}
Result<Activity> read_activity_from_object(const json::Object& members) {
  return read_record_from_object<Activity>(members);
}
Result<std::vector<Activity>> read_activity_list(json::TextReader& reader) {
  return read_text<std::vector<Activity>>(reader);
}
// Takes a value of whatever JSON kind, whereas read_activity_list_from_value starts from an array
// already taken out of its value.
Result<std::vector<Activity>> read_activity_list_value(const json::Value& value) {
  return read_from_value<std::vector<Activity>>(value);
}
Result<std::vector<Activity>> read_activity_list_from_value(const json::Array& elements) {
  return read_elements<Activity>(elements);
}

void write_activity_block(const ActivityBlock& block, json::CompactWriter& out) {
  write(out, block);
}
void write_activity_block_pretty(const ActivityBlock& block, json::PrettyWriter& out) {
  write(out, block);
}
Result<ActivityBlock> read_activity_block(json::TextReader& reader) {
  return read_text<ActivityBlock>(reader);
}
Result<ActivityBlock> read_activity_block_from_array(const json::Array& elements) {
  return read_record_from_array<ActivityBlock>(elements);
}
Result<ActivityBlock> read_activity_block_from_object(const json::Object& members) {
  return read_record_from_object<ActivityBlock>(members);
}
Result<std::vector<ActivityBlock>> read_activity_block_list(json::TextReader& reader) {
  return read_text<std::vector<ActivityBlock>>(reader);
}
Result<std::vector<ActivityBlock>> read_activity_block_list_value(const json::Value& value) {
  return read_from_value<std::vector<ActivityBlock>>(value);
}
Result<std::vector<ActivityBlock>> read_activity_block_list_from_value(
    const json::Array& elements) {
  return read_elements<ActivityBlock>(elements);
}

// An enum is read by the names in enum_of, so it has no record table and no CompiledRecord line
// below.
Result<BlockRelation> read_block_relation(json::TextReader& reader) {
  return read_text<BlockRelation>(reader);
}
Result<BlockRelation> read_block_relation_value(const json::Value& value) {
  return read_from_value<BlockRelation>(value);
}

// The input's table has no id: place 0 holds subject_id, where an Activity array holds id.
Result<ActivityInput> read_activity_input_from_array(const json::Array& elements) {
  return read_record_from_array<ActivityInput>(elements);
}
Result<ActivityInput> read_activity_input_from_object(const json::Object& members) {
  return read_record_from_object<ActivityInput>(members);
}

// Both arguments are taken by value and moved from, so a caller that moves its input in copies no
// lists. The id is stored as given. A field added to both structs must also be listed here, or it
// silently keeps its default.
Activity activity_with_id(std::string id, ActivityInput input) {
  return Activity{.id = std::move(id),
                  .subject_id = std::move(input.subject_id),
                  .teacher_ids = std::move(input.teacher_ids),
                  .student_set_ids = std::move(input.student_set_ids),
                  .room_id = std::move(input.room_id),
                  .preferred_room_ids = std::move(input.preferred_room_ids),
                  .blocks = std::move(input.blocks),
                  .option_group_id = std::move(input.option_group_id)};
}

// These match the extern template lines in the header, which stop other sources from instantiating
// the same records. Dropping one can leave them with undefined symbols at link time.
template struct CompiledRecord<ActivityBlock>;
template struct CompiledRecord<Activity>;
template struct CompiledRecord<ActivityInput>;

}  // namespace vorne::model
