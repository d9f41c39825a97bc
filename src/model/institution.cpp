/*
 * Gives callers ordinary functions for reading and writing the project document, each handing
 * `Institution` to the generic record code. Text, a reader, a parsed value, and a bare object or
 * array each have their own entry point, so a caller starts from whatever it already holds.
 */
#include "model/institution.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_institution(const Institution& project, json::CompactWriter& out) {
  write(out, project);
}

std::string write_institution_pretty(const Institution& project) { return to_pretty_json(project); }

std::string write_institution_answer(const Institution& project) {
  return to_compact_json(project);
}

// Passes the optional itself on, so the empty case is settled by the generic writer.
std::string write_optional_institution_answer(const std::optional<Institution>& project) {
  return to_compact_json(project);
}

Result<Institution> read_institution_json(std::string_view text) {
  return read_json<Institution>(text);
}

Result<Institution> read_institution(json::TextReader& reader) {
  return read_text<Institution>(reader);
}

Result<Institution> read_institution_arg(const json::Value& value) {
  return read_from_value<Institution>(value);
}

Result<Institution> read_institution_from_object(const json::Object& members) {
  return read_record_from_object<Institution>(members);
}

Result<Institution> read_institution_from_array(const json::Array& elements) {
  return read_record_from_array<Institution>(elements);
}

// The elements stay `json::Value`, so no template is checked for particular members.
Result<std::vector<json::Value>> read_template_list(json::TextReader& reader) {
  return read_text<std::vector<json::Value>>(reader);
}

Result<std::vector<json::Value>> read_template_list_value(const json::Value& value) {
  return read_from_value<std::vector<json::Value>>(value);
}

// Supplies the definition promised by the header's `extern template`; removing it would leave
// other users with unresolved symbols.
template struct CompiledRecord<Institution>;

}  // namespace vorne::model
