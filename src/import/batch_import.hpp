#pragma once

// Importing several classes in one step: all of them, or none. The caller hands a working copy
// of the project and keeps it only when the batch succeeds; each class sees what the classes
// before it created (a teacher created for one is found by the next, and a later class can join
// a course created for an earlier one).

#include <string_view>
#include <vector>

#include "import/class_import.hpp"
#include "import/import_answers.hpp"
#include "json/result.hpp"
#include "model/institution.hpp"
#include "model/timetable/timetable_import.hpp"

namespace vorne::import {

inline constexpr std::string_view kClassTwice =
    "Une même classe est associée à plusieurs fichiers.";

// Refuses two jobs of one class (kClassTwice) before anything changes; with `replace_existing`,
// removes the classes' old courses first; then imports each job. A job whose class does not
// exist fails the batch with kClassNotFound, the project half-changed: drop it. `institution` of
// the answer is left empty.
Result<BatchImportResult> import_batch(model::Institution& project,
                                       std::vector<model::ImportClassJob> jobs,
                                       bool replace_existing, const ImportOptions& options = {});

}  // namespace vorne::import
