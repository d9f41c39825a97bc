#pragma once

// Exam invigilation planning: the time arithmetic of exam sessions and period labels, the
// context gathered from the project, the planner (one run, and the plan that picks the better
// of two runs), and the plan's edits. It knows the project document and nothing above it.

#include "surveillance/context.hpp"
#include "surveillance/exam_times.hpp"
#include "surveillance/planner.hpp"
#include "surveillance/schedule.hpp"
#include "surveillance/time_arithmetic.hpp"
