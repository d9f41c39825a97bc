#pragma once
// The issue lists of the timetable page and the problems centre. Both only read the project,
// under its lock for the whole pass, and never fail: an empty list means nothing was found.

#include <vector>

#include "json/result.hpp"
#include "json/value.hpp"
#include "precheck/precheck.hpp"
#include "state/app_state.hpp"

namespace vorne::commands {

// The pre-generation findings, de-duplicated and sorted.
Result<std::vector<precheck::Issue>> precheck_generation(state::AppState* state);

// The findings about the current timetable, then the pre-generation findings; each half keeps
// its own order, and the whole is neither de-duplicated nor sorted again.
Result<std::vector<precheck::Issue>> list_issues(state::AppState* state);

// The faults of the current timetable under the four quality headings, as counts: null without
// a timetable, else {"teachers": n, "classes": n, "gaps": n, "preferences": n, "hard": {the same
// four keys: how many of them break a hard rule}}.
Result<json::Value> count_timetable_faults(state::AppState* state);

}  // namespace vorne::commands
