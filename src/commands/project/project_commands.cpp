/*
 * Hands whole projects in and out through the shared state, answering with a project the caller
 * owns.
 */
#include "commands/project/project_commands.hpp"

#include "state/default_project.hpp"

namespace vorne::commands {

Result<model::Institution> get_institution(state::AppState* state) { return state->copy(); }

Result<model::Institution> restore_institution(state::AppState* state, model::Institution project) {
  return state->replace(std::move(project));
}

Result<model::Institution> reset_project(state::AppState* state) {
  return state->with_project([](model::Institution& project) {
    // The replacement is derived from the old project before the assignment overwrites it.
    project = state::reset_of(project);
    return project;
  });
}

}  // namespace vorne::commands
