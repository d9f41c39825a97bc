/*
 * Answers what stands in the way of a generation, what is wrong with the current timetable, and
 * how many faults it has. Each answer is built inside one state->read callback, so the two scans
 * that list_issues joins see the same project.
 */
#include "commands/timetable/issue_commands.hpp"

#include <iterator>
#include <utility>

#include "scheduler/scheduler.hpp"

namespace vorne::commands {

Result<std::vector<precheck::Issue>> precheck_generation(state::AppState* state) {
  return state->read(
      [](const model::Institution& project) { return precheck::collect_precheck_issues(project); });
}

Result<std::vector<precheck::Issue>> list_issues(state::AppState* state) {
  return state->read([](const model::Institution& project) {
    std::vector<precheck::Issue> issues = precheck::scan_timetable_issues(project);
    std::vector<precheck::Issue> before_generation = precheck::collect_precheck_issues(project);
    // Appends by moving, since before_generation is not used again. Two timetable findings and
    // three earlier ones give five, the timetable's first.
    issues.insert(issues.end(), std::make_move_iterator(before_generation.begin()),
                  std::make_move_iterator(before_generation.end()));
    return issues;
  });
}

namespace {

json::Value counters_value(const scheduler::PenaltyTotals& counters) {
  return json::Object{{"teachers", std::uint64_t{counters.teachers}},
                      {"classes", std::uint64_t{counters.classes}},
                      {"gaps", std::uint64_t{counters.gaps}},
                      {"preferences", std::uint64_t{counters.preferences}}};
}

}  // namespace

Result<json::Value> count_timetable_faults(state::AppState* state) {
  return state->read([](const model::Institution& project) -> json::Value {
    const auto faults = scheduler::timetable_faults(project);
    // Null means there is no timetable to count, which a caller can tell apart from a timetable
    // with zero faults.
    if (!faults) return json::Value(nullptr);
    json::Value answer = counters_value(faults->faults);
    // as_object() can be dereferenced because counters_value builds an object every time. "hard"
    // lands after the four totals.
    answer.as_object()->push_back({"hard", counters_value(faults->hard)});
    return json::Value(std::move(*answer.as_object()));
  });
}

}  // namespace vorne::commands
