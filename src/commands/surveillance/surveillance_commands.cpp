/*
 * Exposes the surveillance plan to the interface: generating it, restoring an earlier one,
 * adjusting assignments by hand and suggesting people. The changes go through edit_plan, which
 * runs them on a copy and answers the whole project; the suggestions only read the project and
 * answer a list. People are identified by a kind together with an id, so both travel as a pair
 * through these commands.
 */
#include "commands/surveillance/surveillance_commands.hpp"

#include <utility>

#include "platform/uuid.hpp"
#include "surveillance/surveillance.hpp"

namespace vorne::commands {
namespace {

// Runs an edit that may refuse on a copy of the project, answering the project it leaves.
template <class Edit>
Result<model::Institution> edit_plan(state::AppState& state, Edit&& edit) {
  // The edit must return a Status, as ok() is called on its result; a lambda returning nothing
  // would not compile here, unlike with edit_project.
  return state.change([&](model::Institution& project) -> Result<model::Institution> {
    if (Status done = edit(project); !done.ok()) return done.error();
    return project;
  });
}

}  // namespace

Result<model::Institution> generate_surveillance_schedule(AppHandle* app, state::AppState* state,
                                                          std::string period_id) {
  return edit_plan(*state, [&](model::Institution& project) {
    // The id and the time are supplied from outside the planning code. The time comes from the
    // handle's clock, so replacing that clock fixes the time the plan receives; the id is drawn
    // afresh on each call.
    surveillance::plan_period(project, period_id, platform::new_uuid_v4(), app->clock());
    return Status{};
  });
}

Result<model::Institution> restore_surveillance_generation(state::AppState* state,
                                                           std::string history_id) {
  return edit_plan(*state, [&](model::Institution& project) {
    surveillance::restore_plan(project, history_id);
    // An empty Status means success: this edit has no refusal to report, but edit_plan still
    // expects one.
    return Status{};
  });
}

Result<model::Institution> add_manual_surveillance_assignment(state::AppState* state,
                                                              std::string session_id,
                                                              model::SurveillantKind kind,
                                                              std::string id) {
  return edit_plan(*state, [&](model::Institution& project) {
    // The returned Status is passed straight on, so a refused assignment becomes the command's
    // error and the copy is dropped.
    return surveillance::add_manual_assignment(project, session_id, {kind, std::move(id)});
  });
}

Result<model::Institution> remove_surveillance_assignment(state::AppState* state,
                                                          std::string session_id,
                                                          model::SurveillantKind kind,
                                                          std::string id) {
  return edit_plan(*state, [&](model::Institution& project) {
    // Kind and id together name the person to remove, and the session limits the removal to that
    // one assignment.
    surveillance::remove_assignment(project, session_id, {kind, std::move(id)});
    return Status{};
  });
}

Result<model::Institution> swap_surveillance_assignments(
    state::AppState* state, std::string session_id_a, model::SurveillantKind kind_a,
    std::string id_a, std::string session_id_b, model::SurveillantKind kind_b, std::string id_b) {
  return edit_plan(*state, [&](model::Institution& project) {
    // Each side is a session with its person, nested as {session, {kind, id}}. Both are handled in
    // one edit, so a refusal leaves neither half of the swap applied.
    return surveillance::swap_assignments(project,
                                          {std::move(session_id_a), {kind_a, std::move(id_a)}},
                                          {std::move(session_id_b), {kind_b, std::move(id_b)}});
  });
}

Result<std::vector<model::SurveillantSuggestion>> suggest_surveillants(
    state::AppState* state, std::string session_id,
    std::optional<model::SurveillantKind> replacing_kind, std::optional<std::string> replacing_id) {
  std::optional<surveillance::Person> replacing;
  // Replacing someone needs both the kind and the id. With only one of them, replacing stays empty
  // and the request is treated as a plain search for the session.
  if (replacing_kind && replacing_id) {
    replacing = surveillance::Person{*replacing_kind, std::move(*replacing_id)};
  }
  return state->read([&](const model::Institution& project) {
    return surveillance::suggest_surveillants(project, session_id, replacing);
  });
}

}  // namespace vorne::commands
