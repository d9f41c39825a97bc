#pragma once

// The invigilation plan of the project and the edits the user makes to it: planning one
// evaluation period, going back to a recorded plan, manual assignments, removals and swaps, and
// replacement suggestions. Each operation changes the project it is given only when it
// succeeds; a refusal leaves it exactly as it was. Nothing here reads a clock or draws a random
// number: the caller passes the history entry's id and time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/result.hpp"
#include "model/institution.hpp"
#include "surveillance/context.hpp"

namespace vorne::surveillance {

inline constexpr std::size_t kSurveillanceHistoryLimit = 15;
inline constexpr std::size_t kSuggestionRounds = 5;

// One assignment as the user names it.
struct AssignmentRef {
  std::string session_id;
  Person person;
};

// Refuses, with the text naming the later session of the first overlapping pair, when the
// person's assigned sessions (the first session with each assignment's id, in assignment order)
// include two on the same date whose spans overlap, or one session twice whatever its length.
Status check_surveillant_overlap(std::span<const model::SurveillanceSession> sessions,
                                 std::span<const model::SurveillanceAssignment> assignments,
                                 const Person& person);

// Plans the sessions of `period_id`, keeping their locked assignments; the other periods'
// assignments and understaffed entries stay in place and the period's come after them. The
// merged plan becomes the current one and is recorded as {history_id, generated_at} (the 15
// newest entries are kept).
void plan_period(model::Institution& project, std::string_view period_id, std::string history_id,
                 std::uint64_t generated_at);

// Makes a copy of the first recorded plan with this id current, without the assignments whose
// session, teacher or staff member no longer exists and the entries of missing sessions. The
// history is not changed. False, changing nothing, for an unknown id.
bool restore_plan(model::Institution& project, std::string_view history_id);

// Adds a locked assignment of the person (not looked up) to an existing session.
Status add_manual_assignment(model::Institution& project, std::string_view session_id,
                             const Person& person);

// Removes every assignment of the person to the session; the understaffed entries stay.
void remove_assignment(model::Institution& project, std::string_view session_id,
                       const Person& person);

// Exchanges the people of the first assignments matching `first` and `second` and locks both.
Status swap_assignments(model::Institution& project, const AssignmentRef& first,
                        const AssignmentRef& second);

// Up to five people for one more seat of the session, or to replace `replacing` there, best
// first, each with their current invigilation load in hours. The project is not changed.
std::vector<model::SurveillantSuggestion> suggest_surveillants(
    const model::Institution& project, std::string_view session_id,
    const std::optional<Person>& replacing);

}  // namespace vorne::surveillance
