// Planning one evaluation period into the project's current plan, and proposing people for one
// seat: both run the planner on the period's sessions, with the context of the rest.

#include <algorithm>
#include <utility>

#include "surveillance/planner.hpp"
#include "surveillance/schedule.hpp"

namespace vorne::surveillance {
namespace {

// `ids` is filled from the same sessions as `sessions`, so a membership test on it selects exactly
// this period. Two sessions sharing an id keep two entries in the vector but one in the set.
struct PeriodSessions {
  std::vector<model::SurveillanceSession> sessions;  // in project order
  SessionIdSet ids;
};

PeriodSessions sessions_of_period(const model::Institution& project, std::string_view period_id) {
  PeriodSessions period;
  for (const model::SurveillanceSession& session : project.surveillance_sessions) {
    if (session.period_id != period_id) continue;
    period.sessions.push_back(session);
    period.ids.insert(session.id);
  }
  return period;
}

// The result borrows the project's lists, the passed spans and the address of `context`, so all of
// them must stay alive and unmoved until the planner returns. Sessions and constraints are
// parameters because a suggestion run substitutes its own lists for the project's.
PlanInputs inputs_for(const model::Institution& project,
                      std::span<const model::SurveillanceSession> sessions,
                      std::span<const model::SurveillanceConstraint> constraints,
                      std::span<const model::SurveillanceAssignment> locked,
                      const SurveillanceContext& context) {
  return {sessions,
          project.teachers,
          project.additional_staff,
          project.activities,
          constraints,
          project.surveillance_settings,
          locked,
          &context};
}

void record_history(model::Institution& project, model::SurveillanceGenerationHistoryEntry entry) {
  auto& history = project.surveillance_generation_history;
  history.push_back(std::move(entry));
  // The new entry is already in, so the oldest go from the front. With a limit of 15, a history
  // that grows to 16 loses one entry, and a loaded one that grows to 21 loses six.
  if (history.size() > kSurveillanceHistoryLimit) {
    history.erase(history.begin(),
                  history.end() - static_cast<std::ptrdiff_t>(kSurveillanceHistoryLimit));
  }
}

// The rule names a single session, so the person stays usable for the rest of the period and their
// other kept assignments are unaffected.
model::SurveillanceConstraint kept_away(const Person& person, std::string_view session_id) {
  // The planner never reads a constraint's id, and these constraints are dropped after the call.
  return {"", model::SurveillanceNotAvailable{person.kind, person.id, {std::string(session_id)}},
          true};
}

// The person's load: minutes held outside the period, plus the kept assignments inside it.
float load_in_hours(const Person& person, const SurveillanceContext& context,
                    std::span<const model::SurveillanceAssignment> kept,
                    std::span<const model::SurveillanceSession> period) {
  Minutes load = 0;
  if (const auto prior = context.prior_minutes.find(person); prior != context.prior_minutes.end()) {
    load = prior->second;
  }
  for (const model::SurveillanceAssignment& assignment : kept) {
    // Kind and id must both match, because a teacher and a staff member may share an id.
    if (assignment.surveillant_kind != person.kind || assignment.surveillant_id != person.id) {
      continue;
    }
    const auto session = std::find_if(period.begin(), period.end(), [&](const auto& each) {
      return each.id == assignment.session_id;
    });
    // An assignment whose session is not in `period` adds nothing. Each duration is rounded to
    // whole minutes before it is added, so 90 and 45 minutes give 135, returned as 2.25 hours.
    if (session != period.end())
      load = add_minutes(load, hours_to_minutes(session->duration_hours));
  }
  return static_cast<float>(load) / 60.0f;
}

}  // namespace

// The planner runs on the untouched project, then the result is merged with the old plan, and the
// current plan is replaced last. The inputs borrow from the project, so it must not change before
// the run is over. The period's old unlocked assignments are in neither `locked` nor the merge,
// which is how they get planned anew.
void plan_period(model::Institution& project, std::string_view period_id, std::string history_id,
                 std::uint64_t generated_at) {
  const PeriodSessions period = sessions_of_period(project, period_id);
  std::vector<model::SurveillanceAssignment> locked;
  if (project.last_surveillance_generation) {
    for (const auto& assignment : project.last_surveillance_generation->assignments) {
      if (assignment.locked && period.ids.contains(assignment.session_id)) {
        locked.push_back(assignment);
      }
    }
  }
  const SurveillanceContext context = teacher_busy_slots(project, period.ids);
  model::SurveillanceGenerationResult made = generate_surveillance_plan(
      inputs_for(project, period.sessions, project.surveillance_constraints, locked, context));

  model::SurveillanceGenerationResult merged;
  if (project.last_surveillance_generation) {
    // These are copies, so the old plan stays whole until the final assignment. The period's
    // locked assignments are skipped here because the run returns them at the head of its own
    // list; copying them as well would store them twice.
    for (auto& assignment : project.last_surveillance_generation->assignments) {
      if (!period.ids.contains(assignment.session_id)) merged.assignments.push_back(assignment);
    }
    for (auto& entry : project.last_surveillance_generation->understaffed) {
      if (!period.ids.contains(entry.first)) merged.understaffed.push_back(entry);
    }
  }
  std::move(made.assignments.begin(), made.assignments.end(),
            std::back_inserter(merged.assignments));
  std::move(made.understaffed.begin(), made.understaffed.end(),
            std::back_inserter(merged.understaffed));
  // The history takes a copy of `merged` before it is moved into the project. In the opposite
  // order the entry would record a moved-from plan.
  record_history(project, {std::move(history_id), generated_at, merged});
  project.last_surveillance_generation = std::move(merged);
}

// Each round runs the planner with one seat open on the session, takes the person it puts there,
// then bars that person so that the next round yields the next best. The suggestions therefore
// follow the planner's own rules and ranking.
std::vector<model::SurveillantSuggestion> suggest_surveillants(
    const model::Institution& project, std::string_view session_id,
    const std::optional<Person>& replacing) {
  const auto& all = project.surveillance_sessions;
  const auto target =
      std::find_if(all.begin(), all.end(), [&](const auto& each) { return each.id == session_id; });
  if (target == all.end()) return {};
  const PeriodSessions period = sessions_of_period(project, target->period_id);

  std::vector<model::SurveillanceAssignment> kept;
  if (project.last_surveillance_generation) {
    for (const auto& assignment : project.last_surveillance_generation->assignments) {
      if (!period.ids.contains(assignment.session_id)) continue;
      // Only the seat on this session is given up. The replaced person's other assignments in the
      // period stay in `kept` and go on counting.
      const bool replaced = replacing && assignment.session_id == session_id &&
                            assignment.surveillant_kind == replacing->kind &&
                            assignment.surveillant_id == replacing->id;
      if (replaced) continue;
      kept.push_back(assignment);
      // The flag is set on the copy, whatever the user had chosen. It makes the run hold these
      // people in place, and it lets the search for a pick tell the new person from those already
      // there.
      kept.back().locked = true;
    }
  }
  const auto held_on_target = std::count_if(
      kept.begin(), kept.end(), [&](const auto& each) { return each.session_id == session_id; });

  // Only the session itself asks for anyone: the period's other sessions are there so that
  // their kept assignments count toward limits and overlaps.
  std::vector<model::SurveillanceSession> problem;
  for (const model::SurveillanceSession& session : all) {
    // The target is recognised by address, not by id, so another session that shares its id still
    // goes in with no seats of its own.
    if (&session == &*target || session.period_id != target->period_id) continue;
    problem.push_back(session);
    problem.back().required_surveillants = 0;
  }
  problem.push_back(*target);
  // Locked people count toward the seats, so this leaves exactly one open, whatever the session
  // normally asks for. With two people kept it asks for 3; if one of those two is being replaced,
  // one is kept and it asks for 2.
  problem.back().required_surveillants = static_cast<std::uint32_t>(1 + held_on_target);

  std::vector<model::SurveillanceConstraint> constraints;
  for (const auto& constraint : project.surveillance_constraints) {
    // SeatRequirements takes the larger of a session's own count and its class rule. A rule of 4
    // would lift the target from 2 back to 4 and give the zeroed sessions seats to fill.
    if (!std::holds_alternative<model::SurveillanceRequiredSurveillants>(constraint.kind)) {
      constraints.push_back(constraint);
    }
  }
  // Without this the replaced person, whose seat has just been freed, could come back as a
  // suggestion.
  if (replacing) constraints.push_back(kept_away(*replacing, session_id));

  const SurveillanceContext context = teacher_busy_slots(project, period.ids);
  std::vector<model::SurveillantSuggestion> suggestions;
  for (std::size_t round = 0; round < kSuggestionRounds; ++round) {
    const model::SurveillanceGenerationResult plan =
        generate_surveillance_plan(inputs_for(project, problem, constraints, kept, context));
    const auto pick =
        std::find_if(plan.assignments.begin(), plan.assignments.end(), [&](const auto& assignment) {
          return !assignment.locked && assignment.session_id == session_id;
        });
    // Nobody usable is left for the seat, and later rounds would only bar more people, so the list
    // may be shorter than the limit or empty.
    if (pick == plan.assignments.end()) break;
    const Person person{pick->surveillant_kind, pick->surveillant_id};
    // The load is what the person holds now; the suggested seat is not included.
    suggestions.push_back(
        {person.kind, person.id, load_in_hours(person, context, kept, period.sessions)});
    constraints.push_back(kept_away(person, session_id));
  }
  return suggestions;
}

}  // namespace vorne::surveillance
