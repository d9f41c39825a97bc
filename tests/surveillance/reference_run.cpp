// The planner run as its rules are written, scans included: the reference that the indexed run
// must match byte for byte.

#include <algorithm>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "reference_planner.hpp"

namespace vorne::surveillance::reference {
namespace {

// Doubling the id's hash clears its low bit before the kind is added, so people who share an id
// but differ in kind can hash apart. Equality of Person still decides a match; a collision costs
// only time.
struct PersonHash {
  std::size_t operator()(const Person& person) const {
    return std::hash<std::string>()(person.id) * 2 + static_cast<std::size_t>(person.kind);
  }
};

struct PersonDateHash {
  std::size_t operator()(const std::pair<Person, std::string>& key) const {
    return PersonHash()(key.first) ^ (std::hash<std::string>()(key.second) << 1);
  }
};

template <class Value>
using PersonTable = std::unordered_map<Person, Value, PersonHash>;

// A duty already held. The date is stored with the span because a person's list mixes all dates,
// and readers must filter on it.
struct DaySlot {
  std::string date;
  MinuteSpan span;
};

using Key = std::tuple<std::uint32_t, std::uint32_t, Minutes, std::int32_t, std::uint64_t>;

// Builds one plan greedily: seats are filled one after another and never reopened, so each choice
// depends on the tables left by those before it. The inputs are held by reference, and the session
// pointers aim into them, so they must outlive the run. An object serves for a single run, since
// run() moves the result out.
class AssignmentRun {
 public:
  explicit AssignmentRun(const PlanInputs& inputs) : inputs_(inputs) {}

  model::SurveillanceGenerationResult run() {
    prepare();
    // Locked duties go in before any seat is chosen, because their minutes, day counts and hours
    // must already weigh on the limits and keys that choose() works out.
    keep_locked_assignments();
    for (const model::SurveillanceSession* session : staffing_order()) staff_session(*session);
    return std::move(result_);
  }

 private:
  // Teachers are listed before staff, each in input order. That order matters: when two keys are
  // wholly equal, choose() keeps the candidate met first.
  void prepare() {
    for (const auto& teacher : inputs_.teachers) {
      candidates_.push_back({model::SurveillantKind::Teacher, teacher.id});
    }
    for (const auto& member : inputs_.staff) {
      candidates_.push_back({model::SurveillantKind::Staff, member.id});
    }
    for (const auto& activity : inputs_.activities) {
      for (const auto& teacher : activity.teacher_ids) {
        teacher_subjects_[teacher].insert(activity.subject_id);
        for (const auto& set : activity.student_set_ids) teacher_classes_[teacher].insert(set);
      }
    }
    for (const auto& constraint : inputs_.constraints) read_constraint(constraint.kind);
    // Loads from outside this run are the starting totals, so someone with 120 prior minutes ranks
    // behind someone with 60 when penalty and grouping are equal.
    for (const auto& [person, minutes] : inputs_.context->prior_minutes) {
      total_minutes_[person] = minutes;
    }
    for (const auto& session : inputs_.sessions) session_of_id_[session.id] = &session;
  }

  // Several unavailability rules for one person add up to a union. For the other kinds a later
  // rule on the same key replaces the earlier one.
  void read_constraint(const model::SurveillanceConstraintKind& kind) {
    if (const auto* rule = std::get_if<model::SurveillanceNotAvailable>(&kind)) {
      auto& sessions = not_available_[{rule->kind, rule->id}];
      sessions.insert(rule->session_ids.begin(), rule->session_ids.end());
    } else if (const auto* rule = std::get_if<model::SurveillanceSubjectPreference>(&kind)) {
      // A preference is stored as -1 and a dislike as 1 because the smallest key wins in choose().
      subject_prefs_[{rule->kind, rule->id}][rule->subject_id] = rule->prefer ? -1 : 1;
    } else if (const auto* rule = std::get_if<model::SurveillanceClassPreference>(&kind)) {
      class_prefs_[{rule->kind, rule->id}][rule->student_set_id] = rule->prefer ? -1 : 1;
    } else if (const auto* rule = std::get_if<model::SurveillanceRoomPreference>(&kind)) {
      room_prefs_[{rule->kind, rule->id}][rule->room_id] = rule->prefer ? -1 : 1;
    } else if (const auto* rule = std::get_if<model::SurveillanceMaxAssignments>(&kind)) {
      assignment_limits_[{rule->kind, rule->id}] = rule->max;
    } else if (const auto* rule = std::get_if<model::SurveillanceMaxPerDay>(&kind)) {
      day_limits_[{rule->kind, rule->id}] = rule->max;
    } else if (const auto* rule = std::get_if<model::SurveillanceRequiredSurveillants>(&kind)) {
      required_by_class_[rule->student_set_id] = rule->count;
    }
  }

  // Locked assignments are taken as given, without testing availability, limits or overlaps. One
  // whose session is not among the inputs is left out of the result as well as of the counts.
  void keep_locked_assignments() {
    for (const auto& assignment : inputs_.locked) {
      const auto session = session_of_id_.find(assignment.session_id);
      if (session == session_of_id_.end()) continue;
      record_assignment({assignment.surveillant_kind, assignment.surveillant_id}, *session->second);
      ++session_filled_[assignment.session_id];
      result_.assignments.push_back(assignment);
    }
  }

  bool not_available(const Person& person, const model::SurveillanceSession& session) const {
    const auto found = not_available_.find(person);
    return found != not_available_.end() && found->second.contains(session.id);
  }

  // Only teachers can clash, and only while the setting is on. A date that gives no weekday counts
  // as no clash, as does a teacher without recorded lessons.
  bool teaching_clash(const Person& person, const model::SurveillanceSession& session) const {
    if (person.kind != model::SurveillantKind::Teacher ||
        !inputs_.settings.respect_teaching_schedule) {
      return false;
    }
    const auto weekday = weekday_of_date(session.date);
    if (!weekday) return false;
    const auto lessons = inputs_.context->teaching_slots.find(person.id);
    if (lessons == inputs_.context->teaching_slots.end()) return false;
    const MinuteSpan span = session_minutes(session);
    // Lessons repeat weekly, so the session's date is reduced to a weekday before the hours are
    // compared.
    return std::any_of(lessons->second.begin(), lessons->second.end(), [&](const auto& slot) {
      return slot.weekday == *weekday && overlaps({slot.start, slot.end}, span);
    });
  }

  // Counts who could take each session by unavailability and lessons alone. Limits and duties
  // already held are ignored, so the order is settled once, before any seat is filled.
  std::vector<const model::SurveillanceSession*> staffing_order() const {
    std::vector<std::pair<const model::SurveillanceSession*, std::uint32_t>> counted;
    for (const auto& session : inputs_.sessions) {
      std::uint32_t available = 0;
      for (const Person& person : candidates_) {
        available += !not_available(person, session) && !teaching_clash(person, session);
      }
      counted.emplace_back(&session, available);
    }
    // Dates come first; within a date the session with the fewest available people is staffed
    // first, before others use them up. With 3 people free for an afternoon session and 5 for a
    // morning one, the afternoon goes first. The stable sort keeps input order on full ties, which
    // keeps the plan repeatable.
    std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) {
      return std::forward_as_tuple(a.first->date, a.second, a.first->start_time) <
             std::forward_as_tuple(b.first->date, b.second, b.first->start_time);
    });
    std::vector<const model::SurveillanceSession*> order;
    for (const auto& [session, available] : counted) order.push_back(session);
    return order;
  }

  // A count set for the class itself wins over its parent's, even when it is smaller or zero. The
  // search climbs one level only, and 0 means no class rule applies.
  std::uint32_t class_count(const model::SurveillanceSession& session) const {
    if (const auto own = required_by_class_.find(session.student_set_id);
        own != required_by_class_.end()) {
      return own->second;
    }
    const auto parent = inputs_.context->class_parents.find(session.student_set_id);
    if (parent == inputs_.context->class_parents.end()) return 0;
    const auto inherited = required_by_class_.find(parent->second);
    return inherited == required_by_class_.end() ? 0 : inherited->second;
  }

  void staff_session(const model::SurveillanceSession& session) {
    const auto filled_entry = session_filled_.find(session.id);
    const std::uint32_t filled = filled_entry == session_filled_.end() ? 0 : filled_entry->second;
    // The class rule can raise the session's own number but not lower it. With 1 on the session, 2
    // for the class and one locked person, one seat remains.
    const std::uint32_t required = std::max(session.required_surveillants, class_count(session));
    // This test also keeps the unsigned subtraction below from wrapping when more people are
    // locked than required.
    if (required <= filled) return;
    const std::uint32_t needed = required - filled;
    for (std::uint32_t seat = 0; seat < needed; ++seat) {
      const std::optional<Person> chosen = choose(session, seat);
      if (!chosen) {
        // Stopping here loses nothing: a failed choice changes no table, and the seat number
        // affects only the tie-break, so later seats would fail too. With 3 seats needed and a
        // failure at seat 1, 2 are reported missing.
        result_.understaffed.emplace_back(session.id, needed - seat);
        return;
      }
      // Both the tables and the result must be updated before the next seat, since choose() reads
      // the first for limits and the second to avoid picking the same person again.
      record_assignment(*chosen, session);
      result_.assignments.push_back({session.id, chosen->kind, chosen->id, false});
    }
  }

  // Looks up without inserting, which operator[] would do, so it can serve the const methods.
  template <class Value>
  static Value find_or(const PersonTable<Value>& table, const Person& person, Value absent) {
    const auto found = table.find(person);
    return found == table.end() ? absent : found->second;
  }

  static std::int32_t weight(
      const PersonTable<std::unordered_map<std::string, std::int32_t>>& table, const Person& person,
      const std::string& target) {
    const auto found = table.find(person);
    if (found == table.end()) return 0;
    const auto weight = found->second.find(target);
    return weight == found->second.end() ? 0 : weight->second;
  }

  // Drops every candidate that breaks a hard rule, then keeps the smallest key among the rest.
  // Empty means that nobody passed. It changes nothing; the caller must record the choice.
  std::optional<Person> choose(const model::SurveillanceSession& session,
                               std::uint32_t seat) const {
    const MinuteSpan span = session_minutes(session);
    const Minutes length = span.end - span.start;
    std::optional<Person> best;
    Key best_key;
    for (const Person& person : candidates_) {
      // d and m are the person's duties and minutes on this date so far, locked ones included and
      // this session not yet added.
      const auto count = day_count_.find({person, session.date});
      const std::uint32_t d = count == day_count_.end() ? 0 : count->second;
      Minutes m = 0;
      const auto slots = day_slots_.find(person);
      if (slots != day_slots_.end()) {
        for (const DaySlot& slot : slots->second) {
          if (slot.date == session.date) m = add_minutes(m, slot.span.end - slot.span.start);
        }
      }
      if (not_available(person, session) || teaching_clash(person, session)) continue;
      if (const auto limit = assignment_limits_.find(person); limit != assignment_limits_.end()) {
        // Counts duties of this run, locked ones included. Earlier plans weigh in through minutes
        // only, not through this limit.
        if (find_or<std::uint32_t>(run_count_, person, 0) >= limit->second) continue;
      }
      // A personal daily limit replaces the general one, even when it is looser. A personal limit
      // of 0 bars the person, whereas a general limit of 0 means no limit.
      if (const auto limit = day_limits_.find(person); limit != day_limits_.end()) {
        if (d >= limit->second) continue;
      } else if (inputs_.settings.max_per_day > 0 && d >= inputs_.settings.max_per_day) {
        continue;
      }
      // The sum is widened to 64 bits so that it cannot wrap and slip under the limit. Reaching
      // the limit exactly is allowed: with 4 hours, 180 minutes held plus 60 gives 240 and passes,
      // while 61 would not.
      if (inputs_.settings.max_hours_per_day > 0 &&
          std::uint64_t{m} + length > hours_to_minutes(inputs_.settings.max_hours_per_day)) {
        continue;
      }
      if (std::any_of(result_.assignments.begin(), result_.assignments.end(),
                      [&](const auto& assignment) {
                        return assignment.session_id == session.id &&
                               assignment.surveillant_kind == person.kind &&
                               assignment.surveillant_id == person.id;
                      })) {
        continue;
      }
      if (slots != day_slots_.end() &&
          std::any_of(slots->second.begin(), slots->second.end(), [&](const DaySlot& slot) {
            return slot.date == session.date && overlaps(slot.span, span);
          })) {
        continue;
      }
      const Key key = key_of(person, session, seat, d, m);
      // The strict comparison leaves the earlier candidate in place when keys are equal.
      if (!best || key < best_key) {
        best = person;
        best_key = key;
      }
    }
    return best;
  }

  // The tuple compares field by field, so a later field counts only when all earlier ones are
  // equal: own subject or class, grouping, total minutes, preference, then the hash. A person with
  // 60 minutes in total thus beats one with 90 who prefers the room, if the first two fields
  // match.
  Key key_of(const Person& person, const model::SurveillanceSession& session, std::uint32_t seat,
             std::uint32_t d, Minutes m) const {
    std::uint32_t penalty = 0;
    if (person.kind == model::SurveillantKind::Teacher) {
      const auto subjects = teacher_subjects_.find(person.id);
      // The condition adds 0 or 1, so a teacher of both the session's subject and its class gets
      // 2. This discourages the choice without forbidding it.
      penalty += inputs_.settings.avoid_teacher_own_subject &&
                 subjects != teacher_subjects_.end() &&
                 subjects->second.contains(session.subject_id);
      const auto classes = teacher_classes_.find(person.id);
      penalty += inputs_.settings.avoid_teacher_own_class && classes != teacher_classes_.end() &&
                 classes->second.contains(session.student_set_id);
    }
    const Minutes min_minutes = hours_to_minutes(inputs_.settings.min_hours_per_day);
    // Favours people who have started a day but not reached the minimum. With a minimum of 2
    // hours, someone holding 60 minutes that day gets 0; someone with no duty, or with 120
    // minutes, gets 1. With no minimum everyone gets 1 and the field decides nothing.
    const std::uint32_t grouping = min_minutes > 0 && d > 0 && m < min_minutes ? 0 : 1;
    const std::int32_t preference = weight(subject_prefs_, person, session.subject_id) +
                                    weight(class_prefs_, person, session.student_set_id) +
                                    weight(room_prefs_, person, session.room_id);
    return {penalty, grouping, find_or<Minutes>(total_minutes_, person, 0), preference,
            surveillance::tie_break_hash(session.id, person.id, seat)};
  }

  // Updates the load tables together, so limits, overlaps and totals agree. Locked and chosen
  // duties both pass through here; adding the assignment to the result is left to the caller.
  void record_assignment(const Person& person, const model::SurveillanceSession& session) {
    const MinuteSpan span = session_minutes(session);
    Minutes& total = total_minutes_[person];
    total = add_minutes(total, hours_to_minutes(session.duration_hours));
    ++run_count_[person];
    ++day_count_[{person, session.date}];
    day_slots_[person].push_back({session.date, span});
  }

  const PlanInputs& inputs_;
  std::vector<Person> candidates_;
  std::unordered_map<std::string, std::unordered_set<std::string>> teacher_subjects_;
  std::unordered_map<std::string, std::unordered_set<std::string>> teacher_classes_;
  PersonTable<std::unordered_set<std::string>> not_available_;
  PersonTable<std::unordered_map<std::string, std::int32_t>> subject_prefs_, class_prefs_,
      room_prefs_;
  PersonTable<std::uint32_t> assignment_limits_, day_limits_;
  std::unordered_map<std::string, std::uint32_t> required_by_class_;
  std::unordered_map<std::string, const model::SurveillanceSession*> session_of_id_;  // last wins

  PersonTable<Minutes> total_minutes_;
  PersonTable<std::uint32_t> run_count_;
  std::unordered_map<std::pair<Person, std::string>, std::uint32_t, PersonDateHash> day_count_;
  PersonTable<std::vector<DaySlot>> day_slots_;
  // Filled from locked assignments only; seats chosen later are tracked by the loop in
  // staff_session.
  std::unordered_map<std::string, std::uint32_t> session_filled_;
  model::SurveillanceGenerationResult result_;
};

}  // namespace

model::SurveillanceGenerationResult assign_surveillants(const PlanInputs& inputs) {
  return AssignmentRun(inputs).run();
}

// With a daily minimum set, plans twice, with and without grouping, because favouring people
// already on duty can leave other seats unfilled.
model::SurveillanceGenerationResult generate_surveillance_plan(const PlanInputs& inputs) {
  model::SurveillanceGenerationResult grouped = reference::assign_surveillants(inputs);
  // Written as a negated test so that a NaN minimum also takes the single-run path.
  if (!(inputs.settings.min_hours_per_day > 0.0f)) return grouped;
  PlanInputs spread_inputs = inputs;
  spread_inputs.settings.min_hours_per_day = 0.0f;
  model::SurveillanceGenerationResult spread = reference::assign_surveillants(spread_inputs);
  const auto days = [&](const model::SurveillanceGenerationResult& plan) {
    return count_surveillance_days(plan.assignments, inputs.sessions);
  };
  // Fewer missing seats come first, then fewer surveillance days. If grouped lacks 2 seats and
  // spread 1, spread wins whatever its days; when both measures tie, the grouped plan is kept.
  const bool spread_wins =
      missing_seats(spread) < missing_seats(grouped) ||
      (missing_seats(spread) == missing_seats(grouped) && days(spread) < days(grouped));
  return spread_wins ? spread : grouped;
}

}  // namespace vorne::surveillance::reference
