#pragma once

// What the invigilation planner needs from the rest of the project, gathered once before a
// plan: the parent of each student set, each teacher's teaching spans from the current
// timetable, and the invigilation minutes each person already has outside the sessions being
// planned. The tables are only looked up, never walked, so their order plays no part.

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/institution.hpp"
#include "surveillance/time_arithmetic.hpp"

namespace vorne::surveillance {

// Who invigilates: a teacher and a staff member with the same id text are two people.
struct Person {
  model::SurveillantKind kind = model::SurveillantKind::Teacher;
  std::string id;
  friend auto operator<=>(const Person&, const Person&) = default;
  friend bool operator==(const Person&, const Person&) = default;
};

// One lesson of the current timetable: the grid's day index is the weekday (day 0 is Monday).
struct TeachingSlot {
  std::uint32_t weekday = 0;
  Minutes start = 0;
  Minutes end = 0;
  friend bool operator==(const TeachingSlot&, const TeachingSlot&) = default;
};

struct SurveillanceContext {
  std::unordered_map<std::string, std::string> class_parents;  // student set → its parent
  std::unordered_map<std::string, std::vector<TeachingSlot>> teaching_slots;  // teacher → lessons
  std::map<Person, Minutes> prior_minutes;  // invigilation outside the sessions being planned
};

using SessionIdSet = std::unordered_set<std::string>;

// The lesson a placement of `activity` gives its teachers: from its first period's start to its
// last period's end. A block of 0 periods covers one; none when the placement lies outside the
// grid's days or periods, or when either label does not read as a time.
std::optional<TeachingSlot> teaching_slot_of(const model::TimeGrid& grid,
                                             const model::Activity& activity,
                                             const model::PlacedActivity& placement);

// The context for planning the sessions whose ids are `planned`:
// - a student set's parent is that of the last record with its id;
// - each placement of the current timetable gives its activity's teachers (in order, repeats
//   kept) the span from its first period's start to its last period's end, when both labels
//   read as times; the activity is the first with the placement's id, a block of 0 periods
//   covers one, and a placement outside the grid's days or periods gives nothing;
// - each assignment of the current plan whose session is not planned adds the rounded duration
//   of the first session with its id to its person's minutes (a missing session adds nothing).
SurveillanceContext teacher_busy_slots(const model::Institution& project,
                                       const SessionIdSet& planned);

}  // namespace vorne::surveillance
