/*
 * Converts subjects and lists of subjects between C++ values and JSON through the shared codec
 * templates. The weekly hours need no code of their own here, because the header's table attaches
 * the count_map codec to that field.
 */
#include "model/school/subject.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_subject(const Subject& subject, json::CompactWriter& out) { write(out, subject); }
void write_subject_pretty(const Subject& subject, json::PrettyWriter& out) { write(out, subject); }
Result<Subject> read_subject(json::TextReader& reader) { return read_text<Subject>(reader); }
Result<Subject> read_subject_from_array(const json::Array& elements) {
  return read_record_from_array<Subject>(elements);
}
Result<Subject> read_subject_from_object(const json::Object& members) {
  return read_record_from_object<Subject>(members);
}
Result<std::vector<Subject>> read_subject_list(json::TextReader& reader) {
  return read_text<std::vector<Subject>>(reader);
}
Result<std::vector<Subject>> read_subject_list_value(const json::Value& value) {
  return read_from_value<std::vector<Subject>>(value);
}
// Each element is read as one whole Subject, so an empty array is simply an empty list.
Result<std::vector<Subject>> read_subject_list_from_value(const json::Array& elements) {
  return read_elements<Subject>(elements);
}

template struct CompiledRecord<Subject>;

}  // namespace vorne::model
