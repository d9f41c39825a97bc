// The user's own edits of the current plan: each one is checked in full before it changes
// anything, so a refusal leaves the project as it was.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "surveillance/schedule.hpp"

namespace vorne::surveillance {
namespace {

// Kind and id are compared together, since a teacher and a staff member can carry the same id
// text.
bool is_of(const model::SurveillanceAssignment& assignment, std::string_view session_id,
           const Person& person) {
  return assignment.session_id == session_id && assignment.surveillant_kind == person.kind &&
         assignment.surveillant_id == person.id;
}

// Changes only who holds the seat: the session and the locked flag stay as they are, which is why
// swap_assignments sets the flag itself.
void assign_person(model::SurveillanceAssignment& assignment, const Person& person) {
  assignment.surveillant_kind = person.kind;
  assignment.surveillant_id = person.id;
}

// `later` means later in the assignment list, not in time. An assignment just appended by
// add_manual_assignment is therefore the one named when it is what clashes.
std::string overlap_text(const model::SurveillanceSession& later) {
  return "Cette personne surveille déjà une autre séance le " + later.date + " à " +
         later.start_time + " : elle ne peut pas être à deux endroits à la fois.";
}

}  // namespace

// Collects the sessions the person holds, then compares them two by two. The whole list is judged,
// not just the newest entry, so callers pass the assignments as they would stand after the edit.
Status check_surveillant_overlap(std::span<const model::SurveillanceSession> sessions,
                                 std::span<const model::SurveillanceAssignment> assignments,
                                 const Person& person) {
  // The keys are views into the session ids, so `sessions` must stay unchanged while the map is
  // used. With duplicate ids the first record wins.
  std::unordered_map<std::string_view, const model::SurveillanceSession*> first_of;
  for (const model::SurveillanceSession& session : sessions)
    first_of.try_emplace(session.id, &session);
  // Two assignments with one session id yield the same pointer here, which is what the address
  // comparison below relies on.
  std::vector<const model::SurveillanceSession*> held;
  for (const model::SurveillanceAssignment& assignment : assignments) {
    if (assignment.surveillant_kind != person.kind || assignment.surveillant_id != person.id) {
      continue;
    }
    // An assignment whose session no longer exists has no times to compare, so it cannot clash.
    const auto session = first_of.find(assignment.session_id);
    if (session != first_of.end()) held.push_back(session->second);
  }
  for (std::size_t earlier = 0; earlier < held.size(); ++earlier) {
    for (std::size_t later = earlier + 1; later < held.size(); ++later) {
      const model::SurveillanceSession& first = *held[earlier];
      const model::SurveillanceSession& second = *held[later];
      // Twice on one session is never allowed, even on a session of no length.
      const bool clash =
          &first == &second ||
          (first.date == second.date && overlaps(session_minutes(first), session_minutes(second)));
      if (clash) return Error{overlap_text(second)};
    }
  }
  return {};
}

// Puts a copy of a past plan in place of the current one, without the entries that point to
// sessions or people since deleted. An unknown id answers false and changes nothing.
bool restore_plan(model::Institution& project, std::string_view history_id) {
  const auto& history = project.surveillance_generation_history;
  const auto entry = std::find_if(history.begin(), history.end(),
                                  [&](const auto& each) { return each.id == history_id; });
  if (entry == history.end()) return false;
  // These sets hold views into the project's own ids; they stay valid because none of those lists
  // is changed below.
  std::unordered_set<std::string_view> sessions, teachers, staff;
  for (const auto& session : project.surveillance_sessions) sessions.insert(session.id);
  for (const auto& teacher : project.teachers) teachers.insert(teacher.id);
  for (const auto& member : project.additional_staff) staff.insert(member.id);
  // Working on a copy leaves the history entry whole, so what is filtered out here can still come
  // back in a later restore if its session and person exist again.
  model::SurveillanceGenerationResult plan = entry->result;
  std::erase_if(plan.assignments, [&](const model::SurveillanceAssignment& assignment) {
    const auto& people =
        assignment.surveillant_kind == model::SurveillantKind::Teacher ? teachers : staff;
    return !sessions.contains(assignment.session_id) || !people.contains(assignment.surveillant_id);
  });
  std::erase_if(plan.understaffed, [&](const model::UnderstaffedSession& entry) {
    return !sessions.contains(entry.first);
  });
  project.last_surveillance_generation = std::move(plan);
  return true;
}

// The new assignment is tried on a copy of the list, and the project receives that copy only once
// every check has passed.
Status add_manual_assignment(model::Institution& project, std::string_view session_id,
                             const Person& person) {
  const auto& sessions = project.surveillance_sessions;
  if (std::none_of(sessions.begin(), sessions.end(),
                   [&](const auto& session) { return session.id == session_id; })) {
    return Error{"Séance introuvable."};
  }
  std::vector<model::SurveillanceAssignment> assignments;
  if (project.last_surveillance_generation) {
    assignments = project.last_surveillance_generation->assignments;
  }
  // Tested apart from the overlap, which would refuse the same pair too but with a less precise
  // message.
  if (std::any_of(assignments.begin(), assignments.end(),
                  [&](const auto& assignment) { return is_of(assignment, session_id, person); })) {
    return Error{"Cette personne surveille déjà cette séance."};
  }
  // The last value is the locked flag: an assignment made by hand is locked, as swapped ones are.
  assignments.push_back({std::string(session_id), person.kind, person.id, true});
  if (Status free = check_surveillant_overlap(sessions, assignments, person); !free.ok()) {
    return free;
  }
  // Created only now, so a refused first assignment does not leave an empty plan behind.
  if (!project.last_surveillance_generation) project.last_surveillance_generation.emplace();
  project.last_surveillance_generation->assignments = std::move(assignments);
  return {};
}

// Locked assignments are removed like the others. With no plan or no match, nothing happens.
void remove_assignment(model::Institution& project, std::string_view session_id,
                       const Person& person) {
  if (!project.last_surveillance_generation) return;
  std::erase_if(project.last_surveillance_generation->assignments,
                [&](const auto& assignment) { return is_of(assignment, session_id, person); });
}

// Exchanges the people and leaves the sessions in place: A on s1 and B on s2 become B on s1 and A
// on s2, both locked. The edit is made directly in the plan, because the overlap check has to see
// both changes at once, and is undone if either person clashes.
Status swap_assignments(model::Institution& project, const AssignmentRef& first,
                        const AssignmentRef& second) {
  if (!project.last_surveillance_generation) return Error{"Aucune affectation à échanger."};
  auto& assignments = project.last_surveillance_generation->assignments;
  const auto find = [&](const AssignmentRef& wanted) {
    return std::find_if(assignments.begin(), assignments.end(), [&](const auto& assignment) {
      return is_of(assignment, wanted.session_id, wanted.person);
    });
  };
  // Both iterators stay usable to the end, as nothing is inserted into or erased from the list.
  const auto a = find(first);
  if (a == assignments.end()) return Error{"Première affectation introuvable."};
  const auto b = find(second);
  if (b == assignments.end()) return Error{"Seconde affectation introuvable."};
  // Full copies, so undoing the swap also brings back each locked flag.
  const model::SurveillanceAssignment a_before = *a;
  const model::SurveillanceAssignment b_before = *b;
  assign_person(*a, second.person);
  assign_person(*b, first.person);
  a->locked = b->locked = true;
  // Each person has gained a session, so both need the check; the first refusal restores both
  // entries before returning.
  for (const Person* person : {&first.person, &second.person}) {
    Status free = check_surveillant_overlap(project.surveillance_sessions, assignments, *person);
    if (!free.ok()) {
      *a = a_before;
      *b = b_before;
      return free;
    }
  }
  return {};
}

}  // namespace vorne::surveillance
