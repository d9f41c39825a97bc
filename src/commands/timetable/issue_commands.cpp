#include "commands/timetable/issue_commands.hpp"

#include <iterator>
#include <utility>

namespace vorne::commands {

Result<std::vector<precheck::Issue>> precheck_generation(state::AppState* state) {
  return state->read(
      [](const model::Institution& project) { return precheck::collect_precheck_issues(project); });
}

Result<std::vector<precheck::Issue>> list_issues(state::AppState* state) {
  return state->read([](const model::Institution& project) {
    std::vector<precheck::Issue> issues = precheck::scan_timetable_issues(project);
    std::vector<precheck::Issue> before_generation = precheck::collect_precheck_issues(project);
    issues.insert(issues.end(), std::make_move_iterator(before_generation.begin()),
                  std::make_move_iterator(before_generation.end()));
    return issues;
  });
}

}  // namespace vorne::commands
