#pragma once

// Checking the project before a generation, and listing what is wrong with its current
// timetable: both answer issue lists (the issue record, its builders and its order). Everything
// here only reads the project. It stands on the scheduler's model and feasibility test.

#include "model/school/clock_time.hpp"
#include "precheck/issue.hpp"
#include "precheck/issue_builders.hpp"
#include "precheck/issue_order.hpp"
#include "precheck/name_index.hpp"
#include "precheck/overlap_issues.hpp"
#include "precheck/precheck_limits.hpp"
#include "precheck/precheck_model.hpp"
#include "precheck/precheck_pass.hpp"
#include "precheck/project_facts.hpp"
#include "precheck/timetable_scan.hpp"
