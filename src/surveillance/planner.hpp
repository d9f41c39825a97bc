#pragma once

// The invigilation planner. One run staffs the exam sessions greedily and deterministically:
// sessions by date, then fewest usable people, then start time; each empty seat goes to the best
// person that no rule excludes, by (own-teaching penalty, grouping flag, load, preference score,
// tie-break hash). A seat nobody can take ends its session's filling and is reported. A plan
// makes a second run without the daily minimum when one is set and keeps the better run.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/institution.hpp"
#include "surveillance/context.hpp"

namespace vorne::surveillance {

// What one plan reads, borrowed from the project for the call.
struct PlanInputs {
  std::span<const model::SurveillanceSession> sessions;  // the sessions to staff
  std::span<const model::Teacher> teachers;              // candidates, in this order …
  std::span<const model::AdditionalStaff> staff;         // … then these
  std::span<const model::Activity> activities;           // who teaches which subjects and classes
  std::span<const model::SurveillanceConstraint> constraints;  // is_hard is not read
  model::SurveillanceSettings settings;
  std::span<const model::SurveillanceAssignment> locked;  // kept as they are, and counted
  const SurveillanceContext* context = nullptr;
};

// The seats a session asks for: its own count, raised to the RequiredSurveillants count of its
// student set, or else of that set's direct parent (the last such rule for a set holds).
class SeatRequirements {
 public:
  SeatRequirements(std::span<const model::SurveillanceConstraint> constraints,
                   const SurveillanceContext& context);
  std::uint32_t of(const model::SurveillanceSession& session) const;

 private:
  std::unordered_map<std::string_view, std::uint32_t> by_set_;
  const SurveillanceContext* context_;
};

// One run: the locked assignments of the run's sessions (in their order, untested), then the
// new unlocked ones in the order they were made; the understaffed sessions with the number of
// seats left empty, in staffing order.
model::SurveillanceGenerationResult assign_surveillants(const PlanInputs& inputs);

// A run with the settings as given and, when min_hours_per_day is set, one without it: the
// second wins only with fewer empty seats, or as many and fewer (person, date) pairs on duty.
model::SurveillanceGenerationResult generate_surveillance_plan(const PlanInputs& inputs);

// The seats a plan leaves empty, in all.
std::uint64_t missing_seats(const model::SurveillanceGenerationResult& plan);

// The distinct (person, date) pairs on duty; an assignment is dated by the last of `sessions`
// with its session id, and one whose session is not there is not counted.
std::size_t count_surveillance_days(std::span<const model::SurveillanceAssignment> assignments,
                                    std::span<const model::SurveillanceSession> sessions);

// The last part of a candidate's key: 64-bit FNV-1a over the session id, a zero byte, the
// person's id and the seat number as four little-endian bytes. The person's kind is not hashed.
std::uint64_t tie_break_hash(std::string_view session_id, std::string_view person_id,
                             std::uint32_t seat);

}  // namespace vorne::surveillance
