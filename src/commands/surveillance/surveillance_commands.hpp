#pragma once
// Planning exam invigilation and editing the plan by hand. Each command changes a copy of the
// project, so a refusal changes nothing.

#include <optional>
#include <string>
#include <vector>

#include "commands/services.hpp"
#include "json/result.hpp"
#include "model/institution.hpp"
#include "state/app_state.hpp"

namespace vorne::commands {

// Plans one evaluation period and records the plan in the history (time from the app's clock).
Result<model::Institution> generate_surveillance_schedule(AppHandle* app, state::AppState* state,
                                                          std::string period_id);
Result<model::Institution> restore_surveillance_generation(state::AppState* state,
                                                           std::string history_id);
Result<model::Institution> add_manual_surveillance_assignment(state::AppState* state,
                                                              std::string session_id,
                                                              model::SurveillantKind kind,
                                                              std::string id);
Result<model::Institution> remove_surveillance_assignment(state::AppState* state,
                                                          std::string session_id,
                                                          model::SurveillantKind kind,
                                                          std::string id);
Result<model::Institution> swap_surveillance_assignments(
    state::AppState* state, std::string session_id_a, model::SurveillantKind kind_a,
    std::string id_a, std::string session_id_b, model::SurveillantKind kind_b, std::string id_b);
// Changes nothing: answers up to five people, best first.
Result<std::vector<model::SurveillantSuggestion>> suggest_surveillants(
    state::AppState* state, std::string session_id,
    std::optional<model::SurveillantKind> replacing_kind, std::optional<std::string> replacing_id);

}  // namespace vorne::commands
