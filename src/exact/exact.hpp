#pragma once

// The exact mode: the problem handed to an outside solver program, the solver run as a child
// process with its progress relayed, and its answer completed into a checked timetable.

#include "exact/completion.hpp"
#include "exact/exact_problem.hpp"
#include "exact/problem_building.hpp"
#include "exact/solver_exchange.hpp"
#include "exact/solver_location.hpp"
#include "exact/solver_output.hpp"
#include "exact/solver_help.hpp"
#include "exact/solver_polish.hpp"
#include "exact/solver_run.hpp"
