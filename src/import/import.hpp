#pragma once
// Timetable import: class timetables read from files become activities locked at their slot of
// origin, one class at a time or a batch of classes, all or nothing, with the replacement of the
// classes' old courses. It knows the scheduler, the record edits and the project document, never
// the commands.

#include "import/batch_import.hpp"
#include "import/batch_replacement.hpp"
#include "import/class_import.hpp"
#include "import/import_answers.hpp"
#include "import/name_keys.hpp"
#include "import/placement_pass.hpp"
#include "import/slot_conflict.hpp"
