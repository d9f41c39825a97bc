#pragma once

// The answers of the two import commands: the project after the import with what became of each
// imported course. Every key is always written, empty lists and zero counts included.

#include <cstdint>
#include <string>
#include <vector>

#include "model/codec/record.hpp"
#include "model/institution.hpp"

namespace vorne::import {

// One class's import. `import_class_sessions` leaves `institution` empty: the one-class command
// copies the project into it once the import is done, and the batch keeps no per-class copy.
struct ClassImportResult {
  model::Institution institution;
  std::uint64_t sessions_imported = 0;          // courses created or joined
  std::vector<std::string> skip_reasons;        // one note per course left out, in row order
  std::vector<std::string> teachers_created;    // names, in creation order
  std::vector<std::string> subjects_created;    // names, in creation order
  std::vector<std::string> created_activity_ids;
  std::vector<std::string> joined_activity_ids;
  std::vector<std::string> not_placed;          // kept but not placed, or joined despite a clash
  std::uint64_t placed_despite_constraints = 0;  // placed although a hard rule refused them
};

// What a batch answer keeps of one class's import.
struct ClassImportReport {
  std::string student_set_id;
  std::uint64_t sessions_imported = 0;
  std::vector<std::string> skip_reasons;
  std::vector<std::string> not_placed;
  std::uint64_t placed_despite_constraints = 0;
};

struct BatchImportResult {
  model::Institution institution;
  std::vector<ClassImportReport> classes;     // one per job, in job order
  std::vector<std::string> teachers_created;  // every job's, job after job
  std::vector<std::string> subjects_created;
  std::uint64_t courses_removed = 0;  // old courses left without a class by the replacement
  std::vector<std::string> teachers_removed;
  std::vector<std::string> subjects_removed;
  // Option groups whose courses the replacement kept: another of their classes is not imported.
  std::vector<std::string> groups_kept;
};

}  // namespace vorne::import

namespace vorne::model {

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto record_of<import::ClassImportResult> = record("ClassImportResult",
    field("institution", &import::ClassImportResult::institution, required),
    field("sessions_imported", &import::ClassImportResult::sessions_imported, required),
    field("skip_reasons", &import::ClassImportResult::skip_reasons, required),
    field("teachers_created", &import::ClassImportResult::teachers_created, required),
    field("subjects_created", &import::ClassImportResult::subjects_created, required),
    field("created_activity_ids", &import::ClassImportResult::created_activity_ids, required),
    field("joined_activity_ids", &import::ClassImportResult::joined_activity_ids, required),
    field("not_placed", &import::ClassImportResult::not_placed, required),
    field("placed_despite_constraints", &import::ClassImportResult::placed_despite_constraints,
          required));

template <>
inline constexpr auto record_of<import::ClassImportReport> = record("ClassImportReport",
    field("student_set_id", &import::ClassImportReport::student_set_id, required),
    field("sessions_imported", &import::ClassImportReport::sessions_imported, required),
    field("skip_reasons", &import::ClassImportReport::skip_reasons, required),
    field("not_placed", &import::ClassImportReport::not_placed, required),
    field("placed_despite_constraints", &import::ClassImportReport::placed_despite_constraints,
          required));

template <>
inline constexpr auto record_of<import::BatchImportResult> = record("BatchImportResult",
    field("institution", &import::BatchImportResult::institution, required),
    field("classes", &import::BatchImportResult::classes, required),
    field("teachers_created", &import::BatchImportResult::teachers_created, required),
    field("subjects_created", &import::BatchImportResult::subjects_created, required),
    field("courses_removed", &import::BatchImportResult::courses_removed, required),
    field("teachers_removed", &import::BatchImportResult::teachers_removed, required),
    field("subjects_removed", &import::BatchImportResult::subjects_removed, required),
    field("groups_kept", &import::BatchImportResult::groups_kept, required));
// clang-format on

// Compiled once, in import_answers.cpp.
extern template struct CompiledRecord<import::ClassImportResult>;
extern template struct CompiledRecord<import::ClassImportReport>;
extern template struct CompiledRecord<import::BatchImportResult>;

}  // namespace vorne::model
