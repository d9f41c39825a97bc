#pragma once

#include <type_traits>

#include "json/result.hpp"
#include "model/institution.hpp"
#include "state/app_state.hpp"

namespace vorne::commands {

// Runs one edit of the project under the lock, on a copy that takes the project's place only
// when the edit succeeds, and answers the whole project. The edit returns nothing, or a Status
// whose failure refuses the command and leaves the project as it was.
template <class Edit>
Result<model::Institution> edit_project(state::AppState& state, Edit&& edit) {
  return state.change([&](model::Institution& project) -> Result<model::Institution> {
    if constexpr (std::is_void_v<std::invoke_result_t<Edit&, model::Institution&>>) {
      edit(project);
    } else if (Status done = edit(project); !done.ok()) {
      return done.error();
    }
    return project;
  });
}

}  // namespace vorne::commands
