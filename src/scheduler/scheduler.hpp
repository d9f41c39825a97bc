#pragma once

// The scheduling model: sessions expanded from activities, compiled rules, the feasibility test,
// placing and removing sessions, room choice, locked sessions and re-placement by matching; the
// generation run with its report, and the history of timetables. It knows the project document
// and nothing above it.

#include "scheduler/constraint_compilation.hpp"
#include "scheduler/day_measures.hpp"
#include "scheduler/feasibility.hpp"
#include "scheduler/generation_candidates.hpp"
#include "scheduler/generation_history.hpp"
#include "scheduler/generation_previous.hpp"
#include "scheduler/generation_progress.hpp"
#include "scheduler/generation_random.hpp"
#include "scheduler/generation_repair.hpp"
#include "scheduler/generation_restore.hpp"
#include "scheduler/generation_run.hpp"
#include "scheduler/generation_scoring_hook.hpp"
#include "scheduler/id_table.hpp"
#include "scheduler/locked_placement.hpp"
#include "scheduler/occurrence.hpp"
#include "scheduler/placement.hpp"
#include "scheduler/rematch.hpp"
#include "scheduler/report_hard_violations.hpp"
#include "scheduler/report_lock_conflicts.hpp"
#include "scheduler/report_unplaced.hpp"
#include "scheduler/room_choice.hpp"
#include "scheduler/room_repair.hpp"
#include "scheduler/room_repair_pool.hpp"
#include "scheduler/scheduling_model.hpp"
#include "scheduler/scoring.hpp"
