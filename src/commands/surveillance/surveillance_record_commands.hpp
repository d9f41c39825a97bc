/*
 * Declares the editing commands, which all take the app state first and answer a ProjectAnswer, so
 * a caller can treat their results alike. An add takes the content without a separate id argument,
 * while an update or a delete names its record by id. Settings and templates have no id and are
 * passed as one complete value. The model, state and answer types come in through
 * record_commands.hpp.
 */
#pragma once
// The invigilation records' commands: evaluation periods, exam sessions, additional staff,
// disciplines, invigilation rules, the planner's settings and the saved exam templates.

#include <vector>

#include "commands/records/record_commands.hpp"

namespace vorne::commands {

ProjectAnswer add_evaluation_period(state::AppState* state, std::string name, std::string notes);
// Name and notes are both required: the signature has no way to say that one of them stays as it
// is.
ProjectAnswer update_evaluation_period(state::AppState* state, std::string id, std::string name,
                                       std::string notes);
ProjectAnswer delete_evaluation_period(state::AppState* state, std::string id);

ProjectAnswer add_surveillance_session(state::AppState* state, model::SurveillanceSession session);
ProjectAnswer add_surveillance_sessions_bulk(state::AppState* state,
                                             std::vector<model::SurveillanceSession> sessions);
// Refused like an add when the date or start time is malformed, leaving the stored session as it
// was.
ProjectAnswer update_surveillance_session(state::AppState* state, std::string id,
                                          model::SurveillanceSession session);
ProjectAnswer delete_surveillance_session(state::AppState* state, std::string id);

ProjectAnswer add_additional_staff(state::AppState* state, std::string name);
ProjectAnswer update_additional_staff(state::AppState* state, std::string id, std::string name);
ProjectAnswer delete_additional_staff(state::AppState* state, std::string id);

ProjectAnswer add_surveillance_discipline(state::AppState* state, std::string name);
ProjectAnswer update_surveillance_discipline(state::AppState* state, std::string id,
                                             std::string name);
ProjectAnswer delete_surveillance_discipline(state::AppState* state, std::string id);

ProjectAnswer set_surveillance_settings(state::AppState* state,
                                        model::SurveillanceSettings settings);
ProjectAnswer set_surveillance_templates(state::AppState* state,
                                         std::vector<json::Value> templates);
// Constraints have no update command here: to change the kind or is_hard, delete the constraint
// and add another.
ProjectAnswer add_surveillance_constraint(state::AppState* state,
                                          model::SurveillanceConstraintKind kind, bool is_hard);
ProjectAnswer delete_surveillance_constraint(state::AppState* state, std::string id);

}  // namespace vorne::commands
