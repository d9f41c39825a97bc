/*
 * Turns the project's compiled constraints into the limits, pair lists and avoided-slot masks from
 * which the solver's problem is built. The id indexes come first, since rules name records by id
 * while the tables are addressed by position. The gathering function sizes the limit tables, sends
 * each constraint through one walk that writes straight into them, then has the walk flush the
 * minimum gaps it merged on the side. Soft rules with no counterpart in the tables only raise a
 * flag, which the last function reads on its own.
 */
#include "exact/problem_rules.hpp"

#include <algorithm>
#include <optional>
#include <variant>

#include "scheduler/scheduler.hpp"

namespace vorne::exact {
namespace {

// The keys are views of the ids stored in the records, so the project must outlive the index and
// its lists must not change meanwhile.
template <class Records>
PositionIndex index_of(const Records& records) {
  PositionIndex index;
  index.reserve(records.size());
  for (std::size_t position = 0; position < records.size(); ++position) {
    index[records[position].id] = static_cast<std::uint32_t>(position);
  }
  return index;
}

// Keeps the strictest of several maximums: an unset limit takes the value, and 5 followed by 3
// leaves 3.
void lower(std::optional<std::uint32_t>& limit, std::uint32_t value) {
  limit = limit ? std::min(*limit, value) : value;
}

// The mirror for minimums, where the larger is stricter: 2 followed by 4 leaves 4.
void raise(std::optional<std::uint32_t>& limit, std::uint32_t value) {
  limit = limit ? std::max(*limit, value) : value;
}

// Applies each compiled rule to the tables; a rule naming an unknown teacher, student set or
// activity is passed over.
class RuleWalk {
 public:
  RuleWalk(const PositionIndexes& indexes, std::uint64_t days, std::uint64_t periods_held,
           RuleTables& tables)
      : indexes_(indexes), days_(days), periods_held_(periods_held), tables_(tables) {}

  // Overload resolution picks the handler by the constraint's type. A kind without its own
  // overload falls to the empty template at the end, so a newly added kind compiles and is
  // silently ignored here.
  void apply(const model::Constraint& constraint) {
    std::visit([&](const auto& kind) { apply_kind(kind, constraint.is_hard); }, constraint.kind);
  }

  // The largest hard minimum gap of each teacher, in teacher order.
  void finish() {
    // The map yields teachers in ascending position, one pair each. This appends, so it must run
    // once, after the last constraint.
    for (const auto& [position, gaps] : min_gaps_) {
      tables_.min_gaps_teacher.emplace_back(position, gaps);
    }
  }

 private:
  // The pointer leads into a vector sized before the walk; resizing that vector during the walk
  // would leave it dangling.
  exchange::Limits* teacher(const std::string& id) {
    const auto found = indexes_.teachers.find(id);
    return found == indexes_.teachers.end() ? nullptr : &tables_.teacher_limits[found->second];
  }
  exchange::Limits* set(const std::string& id) {
    const auto found = indexes_.student_sets.find(id);
    return found == indexes_.student_sets.end() ? nullptr : &tables_.set_limits[found->second];
  }
  // The member pointers select the hard or the soft field. The two are kept apart, so a soft
  // maximum of 3 does not tighten a hard one of 5.
  void lower_limit(exchange::Limits* rules, std::optional<std::uint32_t> exchange::Limits::*hard,
                   std::optional<std::uint32_t> exchange::Limits::*soft, bool is_hard,
                   std::uint32_t value) {
    if (rules != nullptr) lower(rules->*(is_hard ? hard : soft), value);
  }
  // Slots are merged by OR, so one named twice under the same key counts once. Periods 0 and 2 of
  // a day give the word 5. The bounds test protects both the day index and the shift; with zero
  // days the table stays empty and each slot is skipped.
  void add_slots(AvoidTables::PerDay& per_day, const model::Slots& slots) {
    if (per_day.empty()) per_day.assign(days_, 0);
    for (const model::TimeSlot& slot : slots) {
      if (slot.day < days_ && slot.period < periods_held_) {
        per_day[slot.day] |= scheduler::DayMask{1} << slot.period;
      }
    }
  }

  void apply_kind(const model::MaxActivitiesPerDayTeacher& k, bool hard) {
    lower_limit(teacher(k.teacher_id), &exchange::Limits::max_per_day,
                &exchange::Limits::soft_max_per_day, hard, k.max);
  }
  void apply_kind(const model::MaxActivitiesPerDayStudentSet& k, bool hard) {
    lower_limit(set(k.student_set_id), &exchange::Limits::max_per_day,
                &exchange::Limits::soft_max_per_day, hard, k.max);
  }
  void apply_kind(const model::MaxHolesPerDayTeacher& k, bool hard) {
    lower_limit(teacher(k.teacher_id), &exchange::Limits::max_holes,
                &exchange::Limits::soft_max_holes, hard, k.max);
  }
  void apply_kind(const model::MaxHolesPerDayStudentSet& k, bool hard) {
    lower_limit(set(k.student_set_id), &exchange::Limits::max_holes,
                &exchange::Limits::soft_max_holes, hard, k.max);
  }
  void apply_kind(const model::TeacherMaxDaysPerWeek& k, bool hard) {
    lower_limit(teacher(k.teacher_id), &exchange::Limits::max_days,
                &exchange::Limits::soft_max_days, hard, k.max);
  }
  void apply_kind(const model::StudentSetMaxDaysPerWeek& k, bool hard) {
    lower_limit(set(k.student_set_id), &exchange::Limits::max_days,
                &exchange::Limits::soft_max_days, hard, k.max);
  }
  void apply_kind(const model::MinActivitiesPerDayTeacher& k, bool hard) {
    if (exchange::Limits* rules = teacher(k.teacher_id)) {
      raise(hard ? rules->min_per_day : rules->soft_min_per_day, k.min);
    }
  }
  void apply_kind(const model::MinActivitiesPerDayStudentSet& k, bool hard) {
    if (exchange::Limits* rules = set(k.student_set_id)) {
      raise(hard ? rules->min_per_day : rules->soft_min_per_day, k.min);
    }
  }
  // The soft forms weigh nothing in the problem.
  void apply_kind(const model::MaxConsecutiveHoursTeacher& k, bool hard) {
    exchange::Limits* rules = teacher(k.teacher_id);
    // Raised whether or not the teacher is known.
    if (!hard) leave_out();
    if (hard && rules != nullptr) lower(rules->max_consecutive, k.max);
  }
  void apply_kind(const model::MaxConsecutiveHoursStudentSet& k, bool hard) {
    exchange::Limits* rules = set(k.student_set_id);
    if (!hard) leave_out();
    if (hard && rules != nullptr) lower(rules->max_consecutive, k.max);
  }
  void apply_kind(const model::OneHourBlocksFromPeriod&, bool hard) {
    if (!hard) leave_out();
  }
  // The hard forms act through the feasibility test of each start.
  void apply_kind(const model::TeacherAvoidSlots& k, bool hard) {
    if (!hard) add_slots(tables_.avoid.teacher[k.teacher_id], k.slots);
  }
  void apply_kind(const model::StudentSetAvoidSlots& k, bool hard) {
    if (!hard) add_slots(tables_.avoid.student_set[k.student_set_id], k.slots);
  }
  // Hard or soft, a paired avoidance weighs on the start's cost.
  void apply_kind(const model::TeacherSubjectAvoidSlots& k, bool) {
    // The key order, teacher then subject, must match the lookup made when a session's masks are
    // collected.
    add_slots(tables_.avoid.teacher_subject[{k.teacher_id, k.subject_id}], k.slots);
  }
  void apply_kind(const model::TeacherStudentSetAvoidSlots& k, bool) {
    add_slots(tables_.avoid.teacher_student_set[{k.teacher_id, k.student_set_id}], k.slots);
  }
  void apply_kind(const model::ActivitiesNotSameDay& k, bool hard) {
    if (!hard) return leave_out();
    const auto a = indexes_.activities.find(k.activity_id_a);
    const auto b = indexes_.activities.find(k.activity_id_b);
    if (a == indexes_.activities.end() || b == indexes_.activities.end()) return;
    // Positions are in the project's activity list, not session numbers.
    tables_.not_same_day.emplace_back(a->second, b->second);
  }
  void apply_kind(const model::TeacherConsecutiveDays& k, bool hard) {
    const auto found = indexes_.teachers.find(k.teacher_id);
    if (!hard) leave_out();
    if (hard && found != indexes_.teachers.end()) {
      // Each hard rule adds its own pair; several for one teacher are not merged, unlike the
      // minimum gaps.
      tables_.consecutive_days_teacher.emplace_back(found->second, k.days);
    }
  }
  void apply_kind(const model::TeacherSameClassOncePerDay&, bool hard) {
    if (!hard) leave_out();
    if (hard) tables_.same_class_once_per_day = true;
  }
  void apply_kind(const model::MinGapsBetweenActivitiesTeacher& k, bool hard) {
    const auto found = indexes_.teachers.find(k.teacher_id);
    if (!hard) return leave_out();
    if (found == indexes_.teachers.end()) return;
    // A new entry starts at 0, so the first rule sets it and later ones can only raise it: 1 then
    // 3 leaves 3.
    auto& gaps = min_gaps_[found->second];
    gaps = std::max(gaps, k.min_gaps);
  }
  // The others act through the feasibility test whether hard or soft (unavailabilities, a
  // subject's avoided slots), or weigh on the start's cost above.
  template <class Kind>
  void apply_kind(const Kind&, bool) {}
  // One-way: nothing in the walk clears the flag, so a single such rule decides it.
  void leave_out() { tables_.soft_left_out = true; }

  const PositionIndexes& indexes_;
  std::uint64_t days_;
  std::uint64_t periods_held_;
  RuleTables& tables_;
  std::map<std::uint32_t, std::uint32_t> min_gaps_;
};

}  // namespace

// The order must follow the fields of PositionIndexes. All four have the same type, so a swap
// would still compile.
PositionIndexes index_positions(const model::Institution& project) {
  return {index_of(project.teachers), index_of(project.student_sets), index_of(project.rooms),
          index_of(project.activities)};
}

// The result can be shorter than the input, so its entries cannot be paired with the ids by place:
// if the second of three ids is unknown, the third lands second.
std::vector<std::uint32_t> indices_of_ids(const PositionIndex& index,
                                          const std::vector<std::string>& ids) {
  std::vector<std::uint32_t> positions;
  positions.reserve(ids.size());
  for (const std::string& id : ids) {
    if (const auto found = index.find(id); found != index.end()) positions.push_back(found->second);
  }
  return positions;
}

RuleTables gather_rule_tables(const model::Institution& project, const PositionIndexes& indexes,
                              std::uint64_t days, std::uint64_t periods_held) {
  RuleTables tables;
  // One entry per record, even without rules, because positions from the indexes address these
  // vectors unchecked.
  tables.teacher_limits.resize(project.teachers.size());
  tables.set_limits.resize(project.student_sets.size());
  RuleWalk walk(indexes, days, periods_held, tables);
  for (const model::Constraint& constraint : scheduler::compile_constraints(project)) {
    walk.apply(constraint);
  }
  walk.finish();
  return tables;
}

// The temporary indexes live until the end of the full expression, which covers the whole walk
// that refers to them.
bool solver_weighs_every_soft_rule(const model::Institution& project) {
  // No slot masks are wanted here: a grid of no days holds none.
  return !gather_rule_tables(project, index_positions(project), 0, 0).soft_left_out;
}

}  // namespace vorne::exact
