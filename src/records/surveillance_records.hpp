#pragma once

// The records of exam invigilation: evaluation periods, exam sessions, additional staff,
// disciplines, invigilation rules, the planner's settings and the saved exam templates. Nothing
// is validated (names, dates, durations and ids are stored as given); an update or delete whose
// id no record has does nothing. Periods, staff, disciplines and rules get a new UUID, answered
// by their add; exam sessions keep the id the interface gave them.

#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/institution.hpp"

namespace vorne::records {

std::string add_evaluation_period(model::Institution& project, std::string name, std::string notes);
void update_evaluation_period(model::Institution& project, std::string_view id, std::string name,
                              std::string notes);
// The period, its exam sessions, and their assignments and understaffed entries in the current
// plan. Rules and the history of plans stay.
void delete_evaluation_period(model::Institution& project, std::string_view id);

// Appended as given, in order.
void add_surveillance_sessions(model::Institution& project,
                               std::vector<model::SurveillanceSession> sessions);
// The first session with the id takes every field of `session` but its id and its evaluation
// period: a session never changes period.
void update_surveillance_session(model::Institution& project, std::string_view id,
                                 model::SurveillanceSession session);
// Every session with the id, and its assignments and understaffed entry in the current plan.
void delete_surveillance_session(model::Institution& project, std::string_view id);

std::string add_additional_staff(model::Institution& project, std::string name);
void update_additional_staff(model::Institution& project, std::string_view id, std::string name);
// The staff member, their assignments and the rules about them, the person (Staff, id) only: a
// teacher with the same id keeps theirs. The understaffed counts are not recomputed.
void delete_additional_staff(model::Institution& project, std::string_view id);

std::string add_surveillance_discipline(model::Institution& project, std::string name);
void update_surveillance_discipline(model::Institution& project, std::string_view id,
                                    std::string name);
// The discipline alone: sessions of it still name it.
void delete_surveillance_discipline(model::Institution& project, std::string_view id);

std::string add_surveillance_constraint(model::Institution& project,
                                        model::SurveillanceConstraintKind kind, bool is_hard);
void delete_surveillance_constraint(model::Institution& project, std::string_view id);

void set_surveillance_settings(model::Institution& project, model::SurveillanceSettings settings);
void set_surveillance_templates(model::Institution& project, std::vector<json::Value> templates);

}  // namespace vorne::records
