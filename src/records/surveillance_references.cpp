#include "records/surveillance_references.hpp"

#include <string>
#include <unordered_set>
#include <vector>

#include "records/constraint_mentions.hpp"

namespace vorne::records {

void remove_surveillance_references(model::Institution& project, std::string_view id_view) {
  const std::string id(id_view);  // the caller's text may live in the records removed
  // Sessions go by id, so a session sharing its id with one that names `id` goes with it.
  std::unordered_set<std::string> removed_sessions;
  for (const model::SurveillanceSession& session : project.surveillance_sessions) {
    if (session.student_set_id == id || session.room_id == id || session.subject_id == id) {
      removed_sessions.insert(session.id);
    }
  }
  std::erase_if(project.surveillance_sessions, [&](const model::SurveillanceSession& session) {
    return removed_sessions.contains(session.id);
  });
  if (auto& plan = project.last_surveillance_generation) {
    std::erase_if(plan->assignments, [&](const model::SurveillanceAssignment& assignment) {
      return assignment.surveillant_id == id || removed_sessions.contains(assignment.session_id);
    });
    std::erase_if(plan->understaffed, [&](const model::UnderstaffedSession& entry) {
      return removed_sessions.contains(entry.first);
    });
  }
  std::erase_if(project.surveillance_constraints, [&](const model::SurveillanceConstraint& rule) {
    return surveillance_constraint_mentions_id(rule.kind, id);
  });
}

}  // namespace vorne::records
