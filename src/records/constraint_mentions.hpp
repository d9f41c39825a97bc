#pragma once

// Which rules name a record. A rule names an id through its id fields only (the teacher, student
// set, room, subject or activities it is about, any subject of its list); the rules about every
// teacher or every class name none. Names and numbers never count, whatever their text.

#include <string_view>
#include <vector>

#include "model/rules/constraint.hpp"
#include "model/surveillance/surveillance_constraint.hpp"

namespace vorne::records {

// True when one of the kind's id fields is exactly `id`.
bool constraint_mentions_id(const model::ConstraintKind& kind, std::string_view id);

// Removes the constraints whose kind mentions `id`; the others keep their order.
void remove_constraints_mentioning(std::vector<model::Constraint>& constraints,
                                   std::string_view id);

// True when the invigilation rule names `id`: its person (whatever the person's kind), its
// subject, class or room, or one of its sessions.
bool surveillance_constraint_mentions_id(const model::SurveillanceConstraintKind& kind,
                                         std::string_view id);

}  // namespace vorne::records
