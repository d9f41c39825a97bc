/*
 * Turns the project's rules and the run's sessions into numbered tables, so a rule or a session
 * can be looked up by index instead of by text id. The constructor compiles the rules, notes the
 * break periods, then indexes the sessions and last the rules. That order matters: the second pass
 * resolves the ids in each rule through the maps the first one filled, and writes into the people
 * and sessions it sized. Ids are numbered as sessions mention them, so a rule about a teacher, set
 * or activity id without a session finds no number and is dropped.
 */
#include "scheduler/quality/penalty_rules.hpp"

#include <algorithm>
#include <variant>

#include "scheduler/model/constraint_compilation.hpp"
#include "scheduler/report/scoring.hpp"

namespace vorne::scheduler {
namespace {

// The size is read before the insertion, so a new id takes the next free number from 0 and a known
// id keeps its own.
std::uint32_t number(std::unordered_map<std::string, std::uint32_t>& index, const std::string& id) {
  return index.try_emplace(id, static_cast<std::uint32_t>(index.size())).first->second;
}

const std::uint32_t* find(const std::unordered_map<std::string, std::uint32_t>& index,
                          const std::string& id) {
  const auto found = index.find(id);
  return found == index.end() ? nullptr : &found->second;
}

}  // namespace

PenaltyRules::PenaltyRules(const model::Institution& project,
                           const std::vector<Occurrence>& occurrences, std::uint64_t days)
    : compiled_(compile_constraints(project)), days_(days) {
  const auto& periods = project.time_grid.periods;
  for (std::uint64_t period = 0; period < periods.size(); ++period) {
    if (periods[period].is_break) breaks_.push_back(period);
  }
  index_sessions(project, occurrences);
  index_rules();
}

void PenaltyRules::index_sessions(const model::Institution& project,
                                  const std::vector<Occurrence>& occurrences) {
  const ActivityIndex activities = index_activities_by_id(project.activities);
  sessions_.resize(occurrences.size());
  activity_sessions_.resize(project.activities.size());
  blocks_kept_apart_.resize(project.activities.size(), false);
  for (std::size_t index = 0; index < occurrences.size(); ++index) {
    const Occurrence& occurrence = occurrences[index];
    Session& session = sessions_[index];
    const std::string& id = project.activities[occurrence.activity_index].id;
    // Activities may share an id: `scored` and the id number follow the text, while
    // `activity_index` and the tables by activity keep the session's own entry.
    session.scored = activities.at(id);
    session.block_index = occurrence.block_index;
    session.activity_index = static_cast<std::uint32_t>(occurrence.activity_index);
    session.id = number(id_index_, id);
    session.later_on_other_day =
        occurrence.relation == model::BlockRelation::DifferentDay && occurrence.block_index > 0;
    activity_sessions_[occurrence.activity_index].push_back(static_cast<std::uint32_t>(index));
    if (session.later_on_other_day) blocks_kept_apart_[occurrence.activity_index] = true;
    // Everyone is numbered in this first pass because the second needs the final counts: sets are
    // offset by `teachers_`, and pair keys are multiplied by `sets_`.
    for (const std::string& teacher : session.scored->teacher_ids) number(teacher_index_, teacher);
    for (const std::string& set : session.scored->student_set_ids) number(set_index_, set);
  }
  teachers_ = teacher_index_.size();
  sets_ = set_index_.size();
  ids_ = id_index_.size();
  people_.resize(teachers_ + sets_);
  std::unordered_map<std::uint64_t, std::uint32_t> pairs;
  for (Session& session : sessions_) {
    const model::Activity& activity = *session.scored;
    for (const std::string& teacher : activity.teacher_ids) {
      session.people.push_back(teacher_index_.at(teacher));
    }
    for (const std::string& set : activity.student_set_ids) {
      // Sets follow all teachers in `people_`: with 3 teachers, set 1 is person 4.
      session.people.push_back(static_cast<std::uint32_t>(teachers_ + set_index_.at(set)));
    }
    for (const std::string& teacher : activity.teacher_ids) {
      for (const std::string& set : activity.student_set_ids) {
        // The key is unique since a set's number is below `sets_`: with 5 sets, teacher 2 and set
        // 3 give 13. `pairs` then renumbers the keys densely, leaving no slots for pairs that
        // never meet.
        const std::uint64_t pair = std::uint64_t{teacher_index_.at(teacher)} * sets_ + set_index_.at(set);
        session.meetings.push_back(
            pairs.try_emplace(pair, static_cast<std::uint32_t>(pairs.size())).first->second);
      }
    }
    // An activity listing a teacher or set twice yields the same pair twice; it is kept once here,
    // while `people` keeps the repeats.
    std::sort(session.meetings.begin(), session.meetings.end());
    session.meetings.erase(std::unique(session.meetings.begin(), session.meetings.end()),
                           session.meetings.end());
  }
  meeting_count_ = pairs.size();
}

// Files each compiled rule under what it weighs on; a kind matching no branch is left out of the
// tables.
void PenaltyRules::index_rules() {
  apart_of_id_.resize(ids_);
  for (std::size_t index = 0; index < compiled_.size(); ++index) {
    const model::Constraint& constraint = compiled_[index];
    // The rule is remembered by its place in `compiled_`, so that list must not be reordered
    // afterwards.
    const WeightedRule rule{static_cast<std::uint32_t>(index),
                            constraint.is_hard ? kHardWeight : kSoftWeight, constraint.is_hard};
    if (const RulePerson person = person_of_rule(constraint.kind);
        person.kind != RulePerson::Kind::None) {
      const bool teacher = person.kind == RulePerson::Kind::Teacher;
      const std::uint32_t* found = find(teacher ? teacher_index_ : set_index_, *person.id);
      if (found != nullptr) {
        Person& rated = people_[teacher ? *found : teachers_ + *found];
        (charged_by_day(constraint.kind) ? rated.day_rules : rated.week_rules).push_back(rule);
      }
    } else if (avoided_slots_of(constraint.kind) != nullptr) {
      for (Session& session : sessions_) {
        if (slot_rule_matches(constraint.kind, *session.scored)) session.slot_rules.push_back(rule);
      }
    } else if (const auto* kept = std::get_if<model::ActivitiesNotSameDay>(&constraint.kind)) {
      const std::uint32_t* first = find(id_index_, kept->activity_id_a);
      const std::uint32_t* second = find(id_index_, kept->activity_id_b);
      if (first == nullptr || second == nullptr) continue;
      // The size is the index the rule gets when pushed below, so both ids must be linked before
      // that push.
      apart_of_id_[*first].push_back(static_cast<std::uint32_t>(apart_.size()));
      // A rule naming one id on both sides is linked once, so that id's list doesn't hold it
      // twice.
      if (*second != *first) {
        apart_of_id_[*second].push_back(static_cast<std::uint32_t>(apart_.size()));
      }
      apart_.push_back({*first, *second, rule});
    } else if (std::holds_alternative<model::TeacherSameClassOncePerDay>(constraint.kind)) {
      same_class_rules_.push_back(rule);
    } else if (std::holds_alternative<model::OneHourBlocksFromPeriod>(constraint.kind)) {
      one_hour_rules_.push_back(rule);
    }
  }
}

std::optional<std::uint32_t> PenaltyRules::teacher_person(const std::string& id) const {
  const auto found = teacher_index_.find(id);
  if (found == teacher_index_.end()) return std::nullopt;
  // No offset is needed, as teachers come first among the people.
  return found->second;
}

}  // namespace vorne::scheduler
