/*
 * Turns a project into the model's rules: texts become indexes, slot lists become one bit mask per
 * day, and repeated limits shrink to one number. `build_scheduling_model` runs the builder's steps
 * in a fixed order, the grid first because the masks are sized and bounded by it. The steps write
 * into shared tables, so slots closed by a constraint and by a vacation add up. A rule may name an
 * id that has no record; it is interned on the spot, and `size_tables` runs before the new index
 * is used to reach into a table.
 */
#include <algorithm>
#include <optional>
#include <type_traits>
#include <unordered_map>

#include "model/school/clock_time.hpp"
#include "scheduler/model/constraint_compilation.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/rooms/room_choice.hpp"

namespace vorne::scheduler {
namespace {

// Several hard limits of one kind on one person all hold, as the report checks each: the model
// keeps the strictest, so that a week it accepts breaks none of them.
void at_most(std::optional<std::uint32_t>& limit, std::uint32_t max) {
  // An unset limit takes the first value. Limits of 5 and then 3 leave 3, and a later 4 changes
  // nothing.
  limit = limit ? std::min(*limit, max) : max;
}

// For a minimum the larger value is the stricter one: 1 and then 2 leave 2.
void at_least(std::optional<std::uint32_t>& limit, std::uint32_t min) {
  limit = limit ? std::max(*limit, min) : min;
}

}  // namespace

// Fills a model's facts from the project, in one pass over the compiled constraints and one over
// the student sets.
class ModelBuilder {
 public:
  // The builder keeps references only, so the model must stay in place for as long as the builder
  // is used.
  explicit ModelBuilder(SchedulingModel& model) : model_(model), rules_(model.own_rules()) {}

  void read_grid(const model::TimeGrid& grid) {
    model_.days_ = grid.days.size();
    model_.periods_ = grid.periods.size();
    // A day's mask has one bit per period, so masks stop at kMaxPeriods while `periods_` keeps the
    // full count.
    model_.cell_periods_ = std::min<std::uint64_t>(grid.periods.size(), kMaxPeriods);
    for (std::uint64_t period = 0; period < model_.cell_periods_; ++period) {
      // Bit n stands for period n: a break in period 2 adds 4 to the mask.
      if (grid.periods[period].is_break) model_.break_mask_ |= DayMask{1} << period;
      if (model::gap_after_period(grid, period)) model_.gap_after_mask_ |= DayMask{1} << period;
    }
  }

  // Every record gets its index, named by a rule or not.
  void intern_records(const model::Institution& project) {
    // Runs before the constraints, so ids with a record get lower indexes than ids that only a
    // rule mentions.
    for (const auto& teacher : project.teachers) rules_.teacher_ids.intern(teacher.id);
    for (const auto& set : project.student_sets) rules_.student_set_ids.intern(set.id);
    for (const auto& subject : project.subjects) rules_.subject_ids.intern(subject.id);
    model_.size_tables();
  }

  // Kinds 0 to 3 forbid their slots hard or soft; every other kind only when hard.
  void apply(const model::Constraint& constraint) {
    // Overload resolution picks the handler. A kind without an overload of its own falls to the
    // empty template at the end, so a new kind compiles but has no effect here until it gets one.
    std::visit([&](const auto& kind) { apply_kind(kind, constraint.is_hard); }, constraint.kind);
  }

  void read_group_members(const std::vector<model::StudentSet>& sets) {
    for (const auto& set : sets) {
      if (set.level != model::StudentSetLevel::Group || set.member_class_ids.empty()) continue;
      std::vector<Index> members;
      for (const auto& member : set.member_class_ids) {
        members.push_back(rules_.student_set_ids.intern(member));
      }
      const Index group = rules_.student_set_ids.intern(set.id);
      // One call after the interning covers the group and all its members. The table is indexed
      // only after it, as the group's index may be new.
      model_.size_tables();
      rules_.group_member_classes[group] = std::move(members);
    }
  }

  // A set that follows a vacation may only be taught in the vacation's allowed slots.
  void read_vacations(const model::Institution& project) {
    if (project.vacations.empty()) return;
    std::unordered_map<std::string_view, const model::Vacation*> vacations;
    // The keys are views of ids in `project`, which outlives the map. Of two vacations with the
    // same id the later one counts.
    for (const auto& vacation : project.vacations) vacations[vacation.id] = &vacation;
    // Shifting by the full width of the mask is undefined, so a day of 64 periods is spelled out.
    // With 6 periods the shift gives 64 - 1 = 63, the six lowest bits.
    const DayMask whole_day =
        model_.cell_periods_ == 64 ? ~DayMask{0} : (DayMask{1} << model_.cell_periods_) - 1;
    for (const auto& set : project.student_sets) {
      if (!set.vacation_id) continue;
      const auto found = vacations.find(*set.vacation_id);
      // An unknown vacation, or one that lists no slots, closes nothing for the set.
      if (found == vacations.end() || found->second->allowed_slots.empty()) continue;
      std::vector<DayMask> allowed(model_.days_, 0);
      add_slots(allowed, found->second->allowed_slots);
      auto& unavailable = unavailable_of(set_rules(set.id));
      for (std::uint64_t day = 0; day < model_.days_; ++day) {
        // With 6 periods and periods 0 and 1 allowed, this adds 63 & ~3 = 60, which closes periods
        // 2 to 5. A day without an allowed slot is closed whole. Slots closed earlier stay closed,
        // even where the vacation allows them.
        unavailable[day] |= whole_day & ~allowed[day];
      }
    }
  }

  void read_rooms(const std::vector<model::Room>& rooms) {
    for (const auto& room : rooms) {
      // A constraint may have interned the room already, so its index need not match its position
      // in the project; the entry therefore carries the index along.
      rules_.project_rooms.push_back({rules_.room_ids.intern(room.id), short_label(room)});
    }
  }

  void read_activities(const std::vector<model::Activity>& activities) {
    for (const auto& activity : activities) {
      // One entry per activity in project order, the same positions that
      // `Occurrence::activity_index` counts.
      rules_.activities.push_back(model_.compile_activity(activity));
    }
  }

 private:
  // Use the returned reference at once: a later call that sizes the tables may move the rows.
  PersonRules& teacher_rules(const std::string& id) {
    const Index teacher = rules_.teacher_ids.intern(id);
    model_.size_tables();
    return rules_.teachers[teacher];
  }
  PersonRules& set_rules(const std::string& id) {
    const Index set = rules_.student_set_ids.intern(id);
    model_.size_tables();
    return rules_.student_sets[set];
  }
  std::vector<DayMask>& unavailable_of(PersonRules& rules) { return sized(rules.unavailable); }
  std::vector<DayMask>& sized(std::vector<DayMask>& per_day) {
    // An empty list means that no slots were given yet. The masks are made on first use, one per
    // day, which is why the grid has to be read before.
    if (per_day.empty()) per_day.assign(model_.days_, 0);
    return per_day;
  }
  // Slots outside the grid can never be covered by a block, so they are left out.
  void add_slots(std::vector<DayMask>& per_day, const model::Slots& slots) {
    // Makes the masks before they are indexed by day. A slot named twice sets the same bit again,
    // so overlapping constraints simply merge.
    sized(per_day);
    for (const auto& slot : slots) {
      if (slot.day < model_.days_ && slot.period < model_.cell_periods_) {
        per_day[slot.day] |= DayMask{1} << slot.period;
      }
    }
  }

  void add_paired(std::vector<PairedAvoid>& pairs, Index other, const model::Slots& slots) {
    auto found = std::find_if(pairs.begin(), pairs.end(),
                              [&](const PairedAvoid& pair) { return pair.other == other; });
    // Each partner has one entry, and further constraints on the same pair add to its slots.
    // `insert` returns the place of the new entry, which stays right even if the vector had to
    // grow.
    if (found == pairs.end()) found = pairs.insert(pairs.end(), PairedAvoid{other, {}});
    add_slots(found->slots, slots);
  }

  void apply_kind(const model::TeacherNotAvailable& k, bool) {
    add_slots(teacher_rules(k.teacher_id).unavailable, k.slots);
  }
  void apply_kind(const model::StudentSetNotAvailable& k, bool) {
    add_slots(set_rules(k.student_set_id).unavailable, k.slots);
  }
  void apply_kind(const model::RoomNotAvailable& k, bool) {
    const Index room = rules_.room_ids.intern(k.room_id);
    model_.size_tables();
    add_slots(rules_.room_unavailable[room], k.slots);
  }
  void apply_kind(const model::SubjectAvoidSlots& k, bool) {
    const Index subject = rules_.subject_ids.intern(k.subject_id);
    model_.size_tables();
    add_slots(rules_.subject_avoid[subject], k.slots);
  }
  void apply_kind(const model::MaxActivitiesPerDayTeacher& k, bool hard) {
    if (hard) at_most(teacher_rules(k.teacher_id).max_per_day, k.max);
  }
  void apply_kind(const model::MaxActivitiesPerDayStudentSet& k, bool hard) {
    if (hard) at_most(set_rules(k.student_set_id).max_per_day, k.max);
  }
  void apply_kind(const model::MinGapsBetweenActivitiesTeacher& k, bool hard) {
    if (hard) at_least(teacher_rules(k.teacher_id).min_gaps, k.min_gaps);
  }
  void apply_kind(const model::MaxHolesPerDayTeacher& k, bool hard) {
    if (hard) at_most(teacher_rules(k.teacher_id).max_holes_per_day, k.max);
  }
  void apply_kind(const model::MaxHolesPerDayStudentSet& k, bool hard) {
    if (hard) at_most(set_rules(k.student_set_id).max_holes_per_day, k.max);
  }
  void apply_kind(const model::TeacherMaxDaysPerWeek& k, bool hard) {
    if (hard) at_most(teacher_rules(k.teacher_id).max_days_per_week, k.max);
  }
  void apply_kind(const model::StudentSetMaxDaysPerWeek& k, bool hard) {
    if (hard) at_most(set_rules(k.student_set_id).max_days_per_week, k.max);
  }
  void apply_kind(const model::MaxConsecutiveHoursTeacher& k, bool hard) {
    if (hard) at_most(teacher_rules(k.teacher_id).max_consecutive_hours, k.max);
  }
  void apply_kind(const model::MaxConsecutiveHoursStudentSet& k, bool hard) {
    if (hard) at_most(set_rules(k.student_set_id).max_consecutive_hours, k.max);
  }
  void apply_kind(const model::TeacherAvoidSlots& k, bool hard) {
    if (hard) add_slots(teacher_rules(k.teacher_id).avoid, k.slots);
  }
  void apply_kind(const model::StudentSetAvoidSlots& k, bool hard) {
    if (hard) add_slots(set_rules(k.student_set_id).avoid, k.slots);
  }
  void apply_kind(const model::ActivitiesNotSameDay& k, bool hard) {
    if (!hard) return;
    const Index a = rules_.activity_ids.intern(k.activity_id_a);
    const Index b = rules_.activity_ids.intern(k.activity_id_b);
    model_.size_tables();
    // Entered under both activities, so the ban can be looked up from either side. An activity
    // paired with itself is entered once.
    rules_.not_same_day[a].push_back(b);
    if (b != a) rules_.not_same_day[b].push_back(a);
  }
  void apply_kind(const model::TeacherConsecutiveDays& k, bool hard) {
    if (hard) at_most(teacher_rules(k.teacher_id).consecutive_days, k.days);
  }
  void apply_kind(const model::TeacherSameClassOncePerDay&, bool hard) {
    // One flag for the whole model, whichever constraint sets it. `place_occurrence` and
    // `unplace_occurrence` both read it, so it must not change once blocks are placed.
    if (hard) rules_.same_class_once_per_day = true;
  }
  void apply_kind(const model::OneHourBlocksFromPeriod& k, bool hard) {
    if (hard) rules_.one_hour_blocks_from_period = k.period;
  }
  // A teacher's avoided slots with one subject or one class are refused like the teacher's own.
  void apply_kind(const model::TeacherSubjectAvoidSlots& k, bool hard) {
    if (!hard) return;
    // The partner's index goes into the teacher's entry as a plain number, so no row of a subject
    // table is touched here.
    const Index subject = rules_.subject_ids.intern(k.subject_id);
    add_paired(teacher_rules(k.teacher_id).subject_avoid, subject, k.slots);
  }
  void apply_kind(const model::TeacherStudentSetAvoidSlots& k, bool hard) {
    if (!hard) return;
    const Index set = rules_.student_set_ids.intern(k.student_set_id);
    add_paired(teacher_rules(k.teacher_id).set_avoid, set, k.slots);
  }
  // The minimum counts cannot be decided one block at a time: they only weigh on the penalty.
  // The shorthands never reach the model, since compilation replaced them.
  template <class Kind>
  void apply_kind(const Kind&, bool) {}

  SchedulingModel& model_;
  ModelRules& rules_;
};

SchedulingModel build_scheduling_model(const model::Institution& project) {
  SchedulingModel model;
  ModelBuilder builder(model);
  builder.read_grid(project.time_grid);
  builder.intern_records(project);
  for (const auto& constraint : compile_constraints(project)) builder.apply(constraint);
  builder.read_group_members(project.student_sets);
  builder.read_vacations(project);
  builder.read_rooms(project.rooms);
  builder.read_activities(project.activities);
  // `read_rooms` interns without sizing, so this last call is what makes room for ids that came in
  // late.
  model.size_tables();
  return model;
}

}  // namespace vorne::scheduler
