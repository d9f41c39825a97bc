#pragma once

// Sessions that take up the same period and share a teacher, a class or a room: one critical
// issue per pair of sessions, however many periods they share. The pre-generation checks give it
// the locked sessions (every clash is then between locks); the timetable scan gives it every
// session of the current timetable.

#include <vector>

#include "precheck/issue.hpp"
#include "precheck/name_index.hpp"
#include "precheck/project_facts.hpp"

namespace vorne::precheck {

// Every session's activity index must be a position in the project's activities. A session
// covers its block's periods (0 read as 1, a missing block as 1) up to the end of the grid's
// periods: a period past the grid meets nothing.
std::vector<Issue> find_overlap_issues(const NameIndex& names,
                                       const std::vector<PlacedSession>& sessions, bool all_locked);

}  // namespace vorne::precheck
