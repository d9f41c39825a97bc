#pragma once

// What is wrong with the current timetable (the project's last generation): sessions left
// unplaced, sessions that clash, blocks meant for different days on one day, teachers whose days
// break a hard limit, and class sessions that ended up without a room. De-duplicated and sorted;
// empty when the project has no timetable.

#include <vector>

#include "model/institution.hpp"
#include "model/timetable/generation.hpp"
#include "precheck/issue.hpp"
#include "precheck/project_facts.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::precheck {

std::vector<Issue> scan_timetable_issues(const model::Institution& project);

// One session per placement of a known activity, in placement order.
std::vector<PlacedSession> placed_sessions_of_timetable(
    const std::vector<model::PlacedActivity>& placements, const scheduler::ActivityIndex& by_id,
    const std::vector<model::Activity>& activities);

}  // namespace vorne::precheck
