#pragma once

// A log of the search's steps on standard error, when VORNE_SOLVER_TRACE is set: for tuning and
// for the benchmark, never read by the application.

#include <cstdarg>

namespace vorne::solver {

bool tracing();
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vorne::solver
