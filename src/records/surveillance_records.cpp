/*
 * Edits the invigilation lists of an institution in place. Additions append to a list; updates and
 * deletions find their record by id. The last generated plan and the rules refer to sessions and
 * people by id alone, so deleting a period, a session or a staff member also sweeps the plan, and
 * deleting staff sweeps the rules too. Disciplines, settings and templates touch only their own
 * list or value.
 */
#include "records/surveillance_records.hpp"

#include <iterator>
#include <unordered_set>
#include <utility>
#include <variant>

#include "platform/uuid.hpp"
#include "records/record_lists.hpp"

namespace vorne::records {
namespace {

// Takes the sessions out of the current plan: their assignments and understaffed entries.
void remove_sessions_from_plan(model::Institution& project,
                               const std::unordered_set<std::string>& sessions) {
  // Before the first generation there is no plan to clean, so callers need not check for one.
  if (!project.last_surveillance_generation) return;
  auto& plan = *project.last_surveillance_generation;
  std::erase_if(plan.assignments, [&](const model::SurveillanceAssignment& assignment) {
    return sessions.contains(assignment.session_id);
  });
  // An understaffed entry is a pair whose first half is the session id.
  std::erase_if(plan.understaffed, [&](const model::UnderstaffedSession& entry) {
    return sessions.contains(entry.first);
  });
}

// The person a rule is about, when it is about one.
bool names_person(const model::SurveillanceConstraintKind& kind, model::SurveillantKind person_kind,
                  std::string_view person_id) {
  // The test is made per rule type at compile time: a type with a `kind` field must also have an
  // `id`, and a type without `kind` is about no person, so deleting staff leaves it in place.
  return std::visit(
      [&](const auto& rule) {
        if constexpr (requires { rule.kind; }) {
          return rule.kind == person_kind && rule.id == person_id;
        } else {
          return false;
        }
      },
      kind);
}

// Record needs `id` and `name`, declared in that order; its other fields take their defaults. The
// answer is a copy of the stored id, so later growth of the list cannot invalidate it.
template <class Record>
std::string append_named(std::vector<Record>& list, std::string name) {
  list.push_back({.id = platform::new_uuid_v4(), .name = std::move(name)});
  return list.back().id;
}

template <class Record>
void rename(std::vector<Record>& list, std::string_view id, std::string name) {
  if (Record* record = find_by_id(list, id)) record->name = std::move(name);
}

}  // namespace

std::string add_evaluation_period(model::Institution& project, std::string name,
                                  std::string notes) {
  project.evaluation_periods.push_back(
      {.id = platform::new_uuid_v4(), .name = std::move(name), .notes = std::move(notes)});
  return project.evaluation_periods.back().id;
}

void update_evaluation_period(model::Institution& project, std::string_view id, std::string name,
                              std::string notes) {
  if (auto* period = find_by_id(project.evaluation_periods, id)) {
    period->name = std::move(name);
    period->notes = std::move(notes);
  }
}

void delete_evaluation_period(model::Institution& project, std::string_view id_view) {
  // The view may point into a record about to be erased, and erasing shifts the elements after it,
  // so the comparisons run on a copy.
  const std::string id(id_view);
  std::unordered_set<std::string> sessions;
  // The ids are gathered during the sweep because the plan knows sessions, not periods. Deleting
  // p1 from s1 (p1), s2 (p2), s3 (p1) keeps s2 and leaves {s1, s3} to clear from the plan.
  std::erase_if(project.surveillance_sessions, [&](const model::SurveillanceSession& session) {
    if (session.period_id != id) return false;
    sessions.insert(session.id);
    return true;
  });
  remove_sessions_from_plan(project, sessions);
  erase_by_id(project.evaluation_periods, id);
}

void add_surveillance_sessions(model::Institution& project,
                               std::vector<model::SurveillanceSession> sessions) {
  project.surveillance_sessions.insert(project.surveillance_sessions.end(),
                                       std::make_move_iterator(sessions.begin()),
                                       std::make_move_iterator(sessions.end()));
}

void update_surveillance_session(model::Institution& project, std::string_view id,
                                 model::SurveillanceSession session) {
  if (auto* stored = find_by_id(project.surveillance_sessions, id)) {
    // The stored id and period go into the incoming session first; the whole-record assignment
    // below would otherwise overwrite them with the caller's. `id` may view the stored id, so it
    // is not read after this.
    session.id = std::move(stored->id);
    session.period_id = std::move(stored->period_id);
    *stored = std::move(session);
  }
}

void delete_surveillance_session(model::Institution& project, std::string_view id_view) {
  const std::string id(id_view);
  erase_by_id(project.surveillance_sessions, id);
  // This runs even when no session had the id, so plan entries left for an id without a session go
  // as well.
  remove_sessions_from_plan(project, {id});
}

std::string add_additional_staff(model::Institution& project, std::string name) {
  return append_named(project.additional_staff, std::move(name));
}

void update_additional_staff(model::Institution& project, std::string_view id, std::string name) {
  rename(project.additional_staff, id, std::move(name));
}

void delete_additional_staff(model::Institution& project, std::string_view id_view) {
  const std::string id(id_view);
  erase_by_id(project.additional_staff, id);
  // Only the plan sweep depends on a plan; the rules below are swept either way.
  if (auto& plan = project.last_surveillance_generation) {
    std::erase_if(plan->assignments, [&](const model::SurveillanceAssignment& assignment) {
      return assignment.surveillant_kind == model::SurveillantKind::Staff &&
             assignment.surveillant_id == id;
    });
  }
  std::erase_if(project.surveillance_constraints, [&](const model::SurveillanceConstraint& rule) {
    return names_person(rule.kind, model::SurveillantKind::Staff, id);
  });
}

std::string add_surveillance_discipline(model::Institution& project, std::string name) {
  return append_named(project.surveillance_disciplines, std::move(name));
}

void update_surveillance_discipline(model::Institution& project, std::string_view id,
                                    std::string name) {
  rename(project.surveillance_disciplines, id, std::move(name));
}

// The id is copied for the call, so the caller may pass a view of the discipline's own id.
void delete_surveillance_discipline(model::Institution& project, std::string_view id) {
  erase_by_id(project.surveillance_disciplines, std::string(id));
}

std::string add_surveillance_constraint(model::Institution& project,
                                        model::SurveillanceConstraintKind kind, bool is_hard) {
  project.surveillance_constraints.push_back(
      {.id = platform::new_uuid_v4(), .kind = std::move(kind), .is_hard = is_hard});
  return project.surveillance_constraints.back().id;
}

void delete_surveillance_constraint(model::Institution& project, std::string_view id) {
  erase_by_id(project.surveillance_constraints, std::string(id));
}

// Replaces the settings as a whole; nothing of the previous ones is merged in.
void set_surveillance_settings(model::Institution& project, model::SurveillanceSettings settings) {
  project.surveillance_settings = settings;
}

// The given list takes the place of the old one, so an empty list clears the templates.
void set_surveillance_templates(model::Institution& project, std::vector<json::Value> templates) {
  project.surveillance_templates = std::move(templates);
}

}  // namespace vorne::records
