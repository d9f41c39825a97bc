/*
 * Reads the import commands' arguments, a list of sessions or of class jobs, through the record
 * tables in the header.
 */
#include "model/timetable/timetable_import.hpp"

namespace vorne::model {

Result<std::vector<ImportedSession>> read_imported_session_list_value(const json::Value& value) {
  return read_from_value<std::vector<ImportedSession>>(value);
}

Result<std::vector<ImportClassJob>> read_import_class_job_list_value(const json::Value& value) {
  return read_from_value<std::vector<ImportClassJob>>(value);
}

// The codecs that the header's extern templates promise to other sources.
template struct CompiledRecord<ImportedSession>;
template struct CompiledRecord<ImportClassJob>;

}  // namespace vorne::model
