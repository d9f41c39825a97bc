/*
 * Converts student sets, their lists and their levels between C++ values and JSON. The functions
 * are plain entry points over the shared codec templates, so callers need not name a template
 * argument, and a change of field belongs in the header's table rather than here.
 */
#include "model/school/student_set.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_student_set(const StudentSet& set, json::CompactWriter& out) { write(out, set); }
void write_student_set_pretty(const StudentSet& set, json::PrettyWriter& out) { write(out, set); }
Result<StudentSet> read_student_set(json::TextReader& reader) {
  return read_text<StudentSet>(reader);
}
Result<StudentSet> read_student_set_from_array(const json::Array& elements) {
  return read_record_from_array<StudentSet>(elements);
}
Result<StudentSet> read_student_set_from_object(const json::Object& members) {
  return read_record_from_object<StudentSet>(members);
}
Result<std::vector<StudentSet>> read_student_set_list(json::TextReader& reader) {
  return read_text<std::vector<StudentSet>>(reader);
}
Result<std::vector<StudentSet>> read_student_set_list_value(const json::Value& value) {
  return read_from_value<std::vector<StudentSet>>(value);
}
Result<std::vector<StudentSet>> read_student_set_list_from_value(const json::Array& elements) {
  return read_elements<StudentSet>(elements);
}

// Reads a level standing alone, outside a student set; the accepted names are those listed in the
// header's enum_of table.
Result<StudentSetLevel> read_student_set_level(json::TextReader& reader) {
  return read_text<StudentSetLevel>(reader);
}
Result<StudentSetLevel> read_student_set_level_value(const json::Value& value) {
  return read_from_value<StudentSetLevel>(value);
}

template struct CompiledRecord<StudentSet>;

}  // namespace vorne::model
