/*
 * Converts teachers and lists of teachers between C++ values and JSON, binding the shared codec
 * templates to Teacher. Text goes through read_text; JSON that is already parsed enters through
 * the reader matching its shape.
 */
#include "model/school/teacher.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_teacher(const Teacher& teacher, json::CompactWriter& out) { write(out, teacher); }
void write_teacher_pretty(const Teacher& teacher, json::PrettyWriter& out) { write(out, teacher); }
Result<Teacher> read_teacher(json::TextReader& reader) { return read_text<Teacher>(reader); }
Result<Teacher> read_teacher_from_array(const json::Array& elements) {
  return read_record_from_array<Teacher>(elements);
}
// Absent optional fields are settled by the header's table, where subjects, staff number, load and
// classes are marked defaulted.
Result<Teacher> read_teacher_from_object(const json::Object& members) {
  return read_record_from_object<Teacher>(members);
}
Result<std::vector<Teacher>> read_teacher_list(json::TextReader& reader) {
  return read_text<std::vector<Teacher>>(reader);
}
Result<std::vector<Teacher>> read_teacher_list_value(const json::Value& value) {
  return read_from_value<std::vector<Teacher>>(value);
}
Result<std::vector<Teacher>> read_teacher_list_from_value(const json::Array& elements) {
  return read_elements<Teacher>(elements);
}

template struct CompiledRecord<Teacher>;

}  // namespace vorne::model
