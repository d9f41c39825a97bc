#pragma once
// Editing the project's records: every add, change and delete of the record pages, with the
// cascades that keep the project free of ids that no longer exist and the reconciliation of the
// last timetable after the edits it rests on. Each function changes the one project it is given;
// the caller holds the project lock. It knows the scheduler (for the reconciliation), the
// project document and the platform's UUIDs, and nothing above them.

#include "records/activity_edits.hpp"
#include "records/calendar_edits.hpp"
#include "records/constraint_mentions.hpp"
#include "records/core_record_edits.hpp"
#include "records/deletion_cascades.hpp"
#include "records/record_names.hpp"
#include "records/subject_catalog.hpp"
#include "records/surveillance_records.hpp"
#include "records/surveillance_references.hpp"
#include "records/time_grid_checks.hpp"
#include "records/time_grid_pruning.hpp"
