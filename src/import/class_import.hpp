#pragma once

// Importing the courses of one class, read from a timetable file and already mapped onto the grid.
// Each course finds or creates its subject and teacher by name key, then is left out (off the
// grid, a name missing, already there), joins the same course that another class has at the same
// slot, or becomes a new activity of one block locked at its slot of origin. The new courses are
// then placed at that slot in the last timetable when it is free. Every course not taken over as
// it was gets a French note.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_answers.hpp"
#include "import/placement_pass.hpp"
#include "json/result.hpp"
#include "model/institution.hpp"
#include "model/timetable/timetable_import.hpp"

namespace vorne::import {

inline constexpr std::string_view kClassNotFound =
    "Classe introuvable — elle a peut-être été supprimée entretemps.";

// What an import draws on; a test pins them.
struct ImportOptions {
  std::function<std::string()> new_id;  // empty: version-4 UUIDs
  PlacementJudgeFactory judge;          // empty: make_timetable_judge
};

// Changes the project in place and answers the counts and notes, `institution` left empty; or
// kClassNotFound, the project untouched, when no student set has the id. A row whose slot does
// not lie inside the grid (a duration of 0 included) is left out.
Result<ClassImportResult> import_class_sessions(model::Institution& project,
                                                const std::string& student_set_id,
                                                std::vector<model::ImportedSession> rows,
                                                const ImportOptions& options = {});

}  // namespace vorne::import
