/*
 * Turns the texts of one run's inputs into dense indexes and fills the lookups keyed by them.
 * People are numbered first and sessions second; teaching and constraints come after, because they
 * look ids up without adding any, and an id not met by then is ignored. The tables hold pointers
 * and views into the inputs, which must therefore outlive them. intern_person can also add people
 * once the tables are built.
 */
#include "surveillance/run_tables.hpp"

#include <type_traits>
#include <variant>

namespace vorne::surveillance::detail {
namespace {

void index_sessions(const PlanInputs& inputs, RunTables& tables) {
  tables.sessions.reserve(inputs.sessions.size());
  for (const model::SurveillanceSession& session : inputs.sessions) {
    SessionFacts facts;
    // The record points into the caller's session list, so that list must not move during the run.
    facts.record = &session;
    facts.id = tables.session_ids.intern(session.id);
    facts.date = tables.dates.intern(session.date);
    facts.subject = tables.subjects.intern(session.subject_id);
    facts.student_set = tables.student_sets.intern(session.student_set_id);
    facts.room = tables.rooms.intern(session.room_id);
    facts.span = session_minutes(session);
    facts.minutes = hours_to_minutes(session.duration_hours);
    facts.weekday = weekday_of_date(session.date);
    tables.sessions.push_back(facts);
  }
  // Each id came from some session, so the loop below overwrites every zero.
  tables.last_session_of_id.assign(tables.session_ids.size(), 0);
  // Positions rise, so the last session with an id wins. For the ids s1, s2, s1 the table becomes
  // 2, 1.
  for (Index position = 0; position < tables.sessions.size(); ++position) {
    tables.last_session_of_id[tables.sessions[position].id] = position;
  }
}

// Only subjects and classes that some session names can matter.
void index_teaching(const PlanInputs& inputs, RunTables& tables) {
  for (const model::Activity& activity : inputs.activities) {
    // `find` rather than `intern`: a subject without an exam gets no index. The activity is still
    // read for its classes, which may sit an exam in another subject.
    const auto subject = tables.subjects.find(activity.subject_id);
    for (const std::string& teacher_id : activity.teacher_ids) {
      const auto teacher = tables.person_index.find(model::SurveillantKind::Teacher, teacher_id);
      // Activities may name teachers who are not in the run's list; they have no index to build a
      // key from.
      if (!teacher) continue;
      if (subject) tables.teacher_subjects.insert(pair_key(*teacher, *subject));
      for (const std::string& set_id : activity.student_set_ids) {
        if (const auto set = tables.student_sets.find(set_id)) {
          tables.teacher_classes.insert(pair_key(*teacher, *set));
        }
      }
    }
  }
}

void set_preference(RunTables& tables, std::unordered_map<std::uint64_t, std::int32_t>& preferences,
                    std::optional<Index> person, std::optional<Index> target, bool prefer) {
  // A rule for an unlisted person, or for a subject, class or room that no session uses, is
  // dropped without an error.
  if (!person || !target) return;
  // Preferring is stored as -1 and avoiding as 1, so a missing entry can stand apart from both.
  preferences[pair_key(*person, *target)] = prefer ? -1 : 1;
  tables.people[*person].has_preferences = true;
}

// Constraints in list order; a later one replaces an earlier value for the same key.
void index_constraints(const PlanInputs& inputs, RunTables& tables) {
  for (const model::SurveillanceConstraint& constraint : inputs.constraints) {
    std::visit(
        [&](const auto& rule) {
          using Rule = std::decay_t<decltype(rule)>;
          // RequiredSurveillants is read by SeatRequirements.
          if constexpr (!std::is_same_v<Rule, model::SurveillanceRequiredSurveillants>) {
            // At this point only the listed teachers and staff have an index. Someone added later
            // through a locked assignment carries no constraints, even if a rule names them.
            const auto person = tables.person_index.find(rule.kind, rule.id);
            if constexpr (std::is_same_v<Rule, model::SurveillanceNotAvailable>) {
              for (const std::string& session_id : rule.session_ids) {
                const auto session = tables.session_ids.find(session_id);
                if (!person || !session) continue;
                // Unavailability adds up over all rules, unlike the limits and preferences, where
                // the last value holds.
                tables.not_available.insert(pair_key(*person, *session));
                tables.people[*person].unavailable_somewhere = true;
              }
            } else if constexpr (std::is_same_v<Rule, model::SurveillanceSubjectPreference>) {
              set_preference(tables, tables.subject_prefs, person,
                             tables.subjects.find(rule.subject_id), rule.prefer);
            } else if constexpr (std::is_same_v<Rule, model::SurveillanceClassPreference>) {
              set_preference(tables, tables.class_prefs, person,
                             tables.student_sets.find(rule.student_set_id), rule.prefer);
            } else if constexpr (std::is_same_v<Rule, model::SurveillanceRoomPreference>) {
              set_preference(tables, tables.room_prefs, person, tables.rooms.find(rule.room_id),
                             rule.prefer);
            } else if constexpr (std::is_same_v<Rule, model::SurveillanceMaxAssignments>) {
              if (person) tables.people[*person].assignment_limit = rule.max;
            } else {
              // Makes the build fail when a new constraint type is added without a branch here,
              // instead of treating it as a daily maximum.
              static_assert(std::is_same_v<Rule, model::SurveillanceMaxPerDay>);
              if (person) tables.people[*person].day_limit = rule.max;
            }
          }
        },
        constraint.kind);
  }
}

}  // namespace

// Keeps person_index and `people` in step: a new person's index is the position their facts are
// about to take. The address of `id` is stored, so the string must outlive the tables. Adding a
// person may reallocate `people`, so references to PersonFacts must not be held across a call.
Index intern_person(RunTables& tables, model::SurveillantKind kind, const std::string& id,
                    const SurveillanceContext& context) {
  const auto next = static_cast<Index>(tables.people.size());
  const Index index = tables.person_index.intern(kind, id, next);
  // Any index other than `next` belongs to a person already added. With three people known, a
  // repeat of the first returns 0 and adds nothing, while a new one gets 3.
  if (index != next) return index;
  PersonFacts& person = tables.people.emplace_back();
  person.id = &id;
  person.teacher = kind == model::SurveillantKind::Teacher;
  if (const auto prior = context.prior_minutes.find({kind, id});
      prior != context.prior_minutes.end()) {
    person.prior_minutes = prior->second;
  }
  if (person.teacher) {
    if (const auto lessons = context.teaching_slots.find(id);
        lessons != context.teaching_slots.end()) {
      // Weekdays past Sunday match no date, so those lessons can never clash.
      for (const TeachingSlot& slot : lessons->second) {
        // `teaching` has seven slots, so this test also keeps the index inside the array.
        if (slot.weekday < kWeekdays)
          person.teaching[slot.weekday].push_back({slot.start, slot.end});
      }
    }
  }
  return index;
}

RunTables build_run_tables(const PlanInputs& inputs) {
  RunTables tables;
  // The pointer is null by default and is read without a test, so callers must set the context.
  const SurveillanceContext& context = *inputs.context;
  tables.people.reserve(inputs.teachers.size() + inputs.staff.size());
  tables.candidates.reserve(inputs.teachers.size() + inputs.staff.size());
  for (const model::Teacher& teacher : inputs.teachers) {
    // A teacher listed twice gets one PersonFacts but two candidate entries: t1, t1 gives
    // candidates 0, 0.
    tables.candidates.push_back(
        intern_person(tables, model::SurveillantKind::Teacher, teacher.id, context));
  }
  for (const model::AdditionalStaff& member : inputs.staff) {
    tables.candidates.push_back(
        intern_person(tables, model::SurveillantKind::Staff, member.id, context));
  }
  // Sessions go first because they create the subject, class, room and session indexes that the
  // next two steps look up. Run earlier, those steps would find nothing.
  index_sessions(inputs, tables);
  index_teaching(inputs, tables);
  index_constraints(inputs, tables);
  // A zero, negative or NaN setting becomes 0 minutes.
  tables.min_minutes = hours_to_minutes(inputs.settings.min_hours_per_day);
  tables.max_minutes = hours_to_minutes(inputs.settings.max_hours_per_day);
  return tables;
}

}  // namespace vorne::surveillance::detail
