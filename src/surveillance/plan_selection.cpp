/*
 * Produces a plan by running assign_surveillants once or twice and returning the better result.
 * When a daily minimum is set, a second run without it competes with the first: fewer empty seats
 * win, and on a tie fewer distinct duty days. SeatRequirements answers how many seats a session
 * asks for, combining its own count with the rules for its class. Its lookup table and the day
 * count both key on borrowed id texts.
 */
#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <variant>
#include <vector>

#include "surveillance/planner.hpp"

namespace vorne::surveillance {

// The map keys view the texts inside `constraints` and the context is held by address, so both
// must outlive this object.
SeatRequirements::SeatRequirements(std::span<const model::SurveillanceConstraint> constraints,
                                   const SurveillanceContext& context)
    : context_(&context) {
  for (const model::SurveillanceConstraint& constraint : constraints) {
    if (const auto* rule = std::get_if<model::SurveillanceRequiredSurveillants>(&constraint.kind)) {
      by_set_[rule->student_set_id] = rule->count;
    }
  }
}

std::uint32_t SeatRequirements::of(const model::SurveillanceSession& session) const {
  std::uint32_t class_count = 0;
  // A rule on the set itself ends the search even when its count is 0: with 0 here and 3 on the
  // parent, the class count is 0.
  if (const auto own = by_set_.find(session.student_set_id); own != by_set_.end()) {
    class_count = own->second;
  } else if (const auto parent = context_->class_parents.find(session.student_set_id);
             parent != context_->class_parents.end()) {
    if (const auto inherited = by_set_.find(parent->second); inherited != by_set_.end()) {
      class_count = inherited->second;
    }
  }
  // A class rule can raise the session's count but not lower it: 2 with a rule of 3 gives 3, 2
  // with a rule of 1 stays 2.
  return std::max(session.required_surveillants, class_count);
}

std::uint64_t missing_seats(const model::SurveillanceGenerationResult& plan) {
  std::uint64_t missing = 0;
  for (const auto& [session_id, seats] : plan.understaffed) missing += seats;
  return missing;
}

std::size_t count_surveillance_days(std::span<const model::SurveillanceAssignment> assignments,
                                    std::span<const model::SurveillanceSession> sessions) {
  std::unordered_map<std::string_view, std::string_view> date_of;
  for (const model::SurveillanceSession& session : sessions) date_of[session.id] = session.date;
  using Day = std::tuple<model::SurveillantKind, std::string_view, std::string_view>;
  std::vector<Day> days;
  days.reserve(assignments.size());
  for (const model::SurveillanceAssignment& assignment : assignments) {
    const auto date = date_of.find(assignment.session_id);
    if (date == date_of.end()) continue;
    days.emplace_back(assignment.surveillant_kind, assignment.surveillant_id, date->second);
  }
  // std::unique drops only neighbouring equals, so the sort must come first. Two sessions on one
  // date and a third on another make two days for that person.
  std::sort(days.begin(), days.end());
  return static_cast<std::size_t>(std::unique(days.begin(), days.end()) - days.begin());
}

model::SurveillanceGenerationResult generate_surveillance_plan(const PlanInputs& inputs) {
  model::SurveillanceGenerationResult grouped = assign_surveillants(inputs);
  // Written as a negation so that a NaN minimum also counts as not set and costs a single run.
  if (!(inputs.settings.min_hours_per_day > 0.0f)) return grouped;
  // The copy shares the spans and the context but has its own settings, so clearing the minimum
  // leaves the caller's inputs alone.
  PlanInputs spread_inputs = inputs;
  spread_inputs.settings.min_hours_per_day = 0.0f;
  model::SurveillanceGenerationResult spread = assign_surveillants(spread_inputs);
  const std::uint64_t grouped_missing = missing_seats(grouped);
  const std::uint64_t spread_missing = missing_seats(spread);
  if (spread_missing < grouped_missing) return spread;
  // The comparison is strict: with equal empty seats, 4 days against 5 picks the second run, while
  // 5 against 5 keeps the first.
  if (spread_missing == grouped_missing &&
      count_surveillance_days(spread.assignments, inputs.sessions) <
          count_surveillance_days(grouped.assignments, inputs.sessions)) {
    return spread;
  }
  return grouped;
}

}  // namespace vorne::surveillance
