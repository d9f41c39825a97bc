/*
 * Answers the invigilation question by choosing one evaluation period, filtering its sessions and
 * writing each as a line of text. Assignments and class rules are indexed once, when SessionLines
 * is built, and then serve both the filter by person and the lines. The selected sessions are
 * sorted before the list is cut to its maximum, and the number left out is reported. The indexes
 * hold views and pointers into the project, so it must stay in place and unchanged while they are
 * in use.
 */
#include "assistant/invigilation_reading.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "assistant/reading_answers.hpp"
#include "assistant/reading_parameters.hpp"
#include "model/surveillance/surveillance_settings.hpp"

namespace vorne::assistant {
namespace {

using Assignments = std::vector<const model::SurveillanceAssignment*>;

// A filter left empty lets every session through. The fields share one type, so a change in their
// order would silently swap the values given by position in list_invigilation_sessions.
struct Filters {
  std::optional<std::string> period_id, class_id, person_id, date;
};

// The period asked for, else the last period in the list that has a session.
const model::EvaluationPeriod* chosen_period(const model::Institution& project,
                                             const Filters& filters) {
  const auto& periods = project.evaluation_periods;
  if (filters.period_id) {
    const auto found = std::find_if(periods.begin(), periods.end(), [&](const auto& period) {
      return period.id == *filters.period_id;
    });
    // An unknown id gives no period at all; it does not fall back to the last one with sessions.
    return found == periods.end() ? nullptr : &*found;
  }
  for (auto period = periods.rbegin(); period != periods.rend(); ++period) {
    const bool has_sessions = std::any_of(
        project.surveillance_sessions.begin(), project.surveillance_sessions.end(),
        [&](const model::SurveillanceSession& session) { return session.period_id == period->id; });
    if (has_sessions) return &*period;
  }
  return nullptr;
}

std::unordered_map<std::string_view, Assignments> assignments_by_session(
    const model::Institution& project) {
  std::unordered_map<std::string_view, Assignments> by_session;
  // Before any generation the map is empty, so each session reads as having no surveillant.
  if (!project.last_surveillance_generation) return by_session;
  for (const auto& assignment : project.last_surveillance_generation->assignments) {
    by_session[assignment.session_id].push_back(&assignment);
  }
  return by_session;
}

// The RequiredSurveillants rules, hard or soft: the later of two for one set counts.
std::unordered_map<std::string_view, std::uint32_t> required_by_class(
    const model::Institution& project) {
  std::unordered_map<std::string_view, std::uint32_t> required;
  for (const model::SurveillanceConstraint& rule : project.surveillance_constraints) {
    if (const auto* count = std::get_if<model::SurveillanceRequiredSurveillants>(&rule.kind)) {
      // Assigning overwrites the earlier count, where emplace would keep it.
      required[count->student_set_id] = count->count;
    }
  }
  return required;
}

// Keeps references to the project and the maps, so both must outlive it.
class SessionLines {
 public:
  SessionLines(const model::Institution& project, const LookupMaps& maps)
      : project_(project),
        maps_(maps),
        assignments_(assignments_by_session(project)),
        required_(required_by_class(project)) {}

  const Assignments& assignments_of(const model::SurveillanceSession& session) const {
    // A shared empty list lets the method return a reference for a session nobody is assigned to.
    static const Assignments kNone;
    const auto found = assignments_.find(session.id);
    return found == assignments_.end() ? kNone : found->second;
  }

  std::string line(const model::SurveillanceSession& session) const {
    const model::Subject* subject = find_record(maps_.subjects, session.subject_id);
    const model::StudentSet* set = find_record(maps_.student_sets, session.student_set_id);
    // A session without a room and one whose room is not found both show "-", while a missing
    // subject or class shows "?".
    const model::Room* room =
        session.room_id.empty() ? nullptr : find_record(maps_.rooms, session.room_id);
    return session.id + " | " + session.date + ' ' + session.start_time + ' ' +
           format_duration_hours(session.duration_hours) + "h | " +
           (subject ? subject->name : "?") + " | " + (set ? set->name : "?") + " | " +
           (room ? room->name : "-") + " | requis " + std::to_string(required(session, set)) +
           " | " + surveillants(assignments_of(session));
  }

 private:
  // The session's own number, raised to its class's rule, or its parent set's when the class has
  // none.
  std::uint32_t required(const model::SurveillanceSession& session,
                         const model::StudentSet* set) const {
    // Zero stands for no rule and leaves the session's own number as it is under the max below. A
    // class rule hides its parent's even when lower: with 1 on the session, 2 on the class and 4
    // on the parent, the result is 2.
    std::uint32_t rule = 0;
    if (const auto own = required_.find(session.student_set_id); own != required_.end()) {
      rule = own->second;
    } else if (set != nullptr && set->parent_id) {
      if (const auto parent = required_.find(*set->parent_id); parent != required_.end()) {
        rule = parent->second;
      }
    }
    return std::max(session.required_surveillants, rule);
  }

  std::string surveillant_name(const model::SurveillanceAssignment& assignment) const {
    const std::string& id = assignment.surveillant_id;
    // Staff are looked up in the project's own list; any other kind is looked up among the
    // teachers. An id that is not found still appears, after a "?".
    if (assignment.surveillant_kind == model::SurveillantKind::Staff) {
      const auto& staff = project_.additional_staff;
      const auto found = std::find_if(staff.begin(), staff.end(),
                                      [&](const auto& member) { return member.id == id; });
      return (found == staff.end() ? "?" : found->name) + " (personnel " + id + ")";
    }
    const model::Teacher* teacher = find_record(maps_.teachers, id);
    return (teacher ? teacher->name : "?") + " (" + id + ")";
  }

  // Names follow the order of the assignments in the last generation.
  std::string surveillants(const Assignments& assignments) const {
    if (assignments.empty()) return "aucun surveillant";
    std::string names;
    for (const model::SurveillanceAssignment* assignment : assignments) {
      if (!names.empty()) names += ", ";
      names += surveillant_name(*assignment);
    }
    return names;
  }

  const model::Institution& project_;
  const LookupMaps& maps_;
  std::unordered_map<std::string_view, Assignments> assignments_;
  std::unordered_map<std::string_view, std::uint32_t> required_;
};

}  // namespace

json::Value list_invigilation_sessions(const model::Institution& project, const json::Value& args,
                                       const LookupMaps& maps) {
  const Filters filters{text_parameter(args, "periode_id"), text_parameter(args, "classe_id"),
                        text_parameter(args, "personne_id"), text_parameter(args, "date")};
  json::Object answer;
  answer.push_back({"reglages", model::write_surveillance_settings_value(
                                    project.surveillance_settings)});
  const model::EvaluationPeriod* period = chosen_period(project, filters);
  // Having no period is not an error: the settings are still given, with an empty value for the
  // period and an empty list of sessions.
  if (period == nullptr) {
    answer.push_back({"periode", json::Value()});
    answer.push_back({"seances", json::Value(json::Array{})});
    return json::Value(std::move(answer));
  }
  const SessionLines lines(project, maps);
  std::vector<const model::SurveillanceSession*> selected;
  // The filters add up: a session must pass each one that is set.
  for (const model::SurveillanceSession& session : project.surveillance_sessions) {
    if (session.period_id != period->id) continue;
    if (filters.class_id && session.student_set_id != *filters.class_id) continue;
    if (filters.date && session.date != *filters.date) continue;
    if (filters.person_id) {
      const Assignments& assignments = lines.assignments_of(session);
      const bool invigilates =
          std::any_of(assignments.begin(), assignments.end(), [&](const auto* assignment) {
            // The id is compared without its kind, so the filter serves teachers and staff alike.
            return assignment->surveillant_id == *filters.person_id;
          });
      if (!invigilates) continue;
    }
    selected.push_back(&session);
  }
  // Dates and times are compared as they are stored, and the id settles ties, so the order does
  // not depend on the project's list.
  std::stable_sort(selected.begin(), selected.end(), [](const auto* a, const auto* b) {
    return std::tie(a->date, a->start_time, a->id) < std::tie(b->date, b->start_time, b->id);
  });
  std::vector<std::string> shown;
  // The cut comes after the sort, so the lines kept are the first in date order.
  for (std::size_t index = 0; index < selected.size() && index < kMaxInvigilationLines; ++index) {
    shown.push_back(lines.line(*selected[index]));
  }
  answer.push_back(
      {"periode", json::Value(json::Object{{"id", period->id}, {"name", period->name}})});
  answer.push_back({"seances", text_array(std::move(shown))});
  if (selected.size() > kMaxInvigilationLines) {
    answer.push_back({"autres_seances",
                      json::Value(std::uint64_t{selected.size() - kMaxInvigilationLines})});
  }
  return json::Value(std::move(answer));
}

// A whole number of hours is written without decimals, others with a decimal comma: 2.0 gives "2"
// and 1.5 gives "1,5".
std::string format_duration_hours(float hours) {
  const float whole = std::trunc(hours);
  if (hours - whole == 0.0f) {
    // Converting a float outside the range of int64 is undefined, so such values are clamped
    // first. The bound is 2^63 because a float holds it exactly, which it cannot do for the
    // largest int64.
    constexpr float kBeyond = 9223372036854775808.0f;  // 2^63
    const std::int64_t clamped = whole >= kBeyond    ? std::numeric_limits<std::int64_t>::max()
                                 : whole < -kBeyond ? std::numeric_limits<std::int64_t>::min()
                                                    : static_cast<std::int64_t>(whole);
    return std::to_string(clamped);
  }
  char text[128];
  // to_chars writes no terminating zero, so the string is built up to the returned end. Infinity
  // and NaN also come this way, since their difference above is NaN and never equals zero.
  const auto end = std::to_chars(text, text + sizeof text, hours, std::chars_format::fixed).ptr;
  std::string written(text, end);
  std::replace(written.begin(), written.end(), '.', ',');
  return written;
}

}  // namespace vorne::assistant
