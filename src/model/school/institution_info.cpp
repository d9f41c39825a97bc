/*
 * Converts the school's identity and its type between C++ values and JSON. Each function fixes one
 * concrete type and passes the work to the shared codec templates, which follow the tables in the
 * header.
 */
#include "model/school/institution_info.hpp"

#include "model/codec/record_readers.hpp"

namespace vorne::model {

void write_institution_info(const InstitutionInfo& info, json::CompactWriter& out) {
  write(out, info);
}
void write_institution_info_pretty(const InstitutionInfo& info, json::PrettyWriter& out) {
  write(out, info);
}
Result<InstitutionInfo> read_institution_info(json::TextReader& reader) {
  return read_text<InstitutionInfo>(reader);
}
Result<InstitutionInfo> read_institution_info_from_array(const json::Array& elements) {
  return read_record_from_array<InstitutionInfo>(elements);
}
Result<InstitutionInfo> read_institution_info_from_object(const json::Object& members) {
  return read_record_from_object<InstitutionInfo>(members);
}

Result<SchoolType> read_school_type(json::TextReader& reader) {
  return read_text<SchoolType>(reader);
}
Result<SchoolType> read_school_type_value(const json::Value& value) {
  return read_from_value<SchoolType>(value);
}

// Supplies the one definition behind the header's extern declaration; without it, code relying on
// that declaration may fail to link.
template struct CompiledRecord<InstitutionInfo>;

}  // namespace vorne::model
