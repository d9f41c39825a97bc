/*
 * Turns an activity's identifiers into dense indexes, grows the rule and occupancy tables to
 * match, and answers grid questions such as which slots a block covers. compile_activity interns
 * first, sizes the tables next and reads member classes last, since an index needs its row before
 * it is read. Rule changes go through own_rules, which splits off a private copy while another
 * model shares the rules. Occupancy belongs to each model, and reset_occupancy clears it without
 * touching the rules.
 */
#include "scheduler/model/scheduling_model.hpp"

#include <algorithm>

namespace vorne::scheduler {
namespace {

// Lengthens a table but does not shorten it, so indexes already handed out keep their rows. New
// rows are value-initialized: zero, an empty list, or rules without limits.
template <class T>
void grow(std::vector<T>& table, std::size_t size) {
  if (table.size() < size) table.resize(size);
}

bool later_blocks_on_other_days(const model::Activity& activity) {
  // An activity with one block has no later block to judge. Without this test all_of would answer
  // true for it, and begin() + 1 would run past the end of an empty list.
  if (activity.blocks.size() < 2) return false;
  return std::all_of(activity.blocks.begin() + 1, activity.blocks.end(), [](const auto& block) {
    return block.relation == model::BlockRelation::DifferentDay;
  });
}

}  // namespace

std::vector<std::uint64_t> SchedulingModel::break_periods() const {
  std::vector<std::uint64_t> periods;
  for (std::uint64_t period = 0; period < cell_periods_; ++period) {
    if (break_mask_ >> period & 1) periods.push_back(period);
  }
  return periods;
}

ActivityRef SchedulingModel::compile_activity(const model::Activity& activity) {
  // This reference survives the size_tables call below: any sharing ends here, so the own_rules
  // call inside it finds a single owner and copies nothing.
  ModelRules& rules = own_rules();
  ActivityRef ref;
  ref.id = rules.activity_ids.intern(activity.id);
  ref.subject = rules.subject_ids.intern(activity.subject_id);
  if (activity.option_group_id) ref.group = rules.group_ids.intern(*activity.option_group_id);
  for (const auto& teacher : activity.teacher_ids) {
    ref.teachers.push_back(rules.teacher_ids.intern(teacher));
  }
  for (const auto& set : activity.student_set_ids) {
    ref.own_sets.push_back(rules.student_set_ids.intern(set));
  }
  if (activity.room_id) ref.fixed_room = rules.room_ids.intern(*activity.room_id);
  for (const auto& room : activity.preferred_room_ids) {
    ref.preferred_rooms.push_back(rules.room_ids.intern(room));
  }
  // The loops above may have interned new sets, whose rows in group_member_classes exist only
  // after this call.
  size_tables();
  // A group G with member classes A and B gives G, A, B. If the activity names A as well, A
  // appears twice.
  for (Index set : ref.own_sets) {
    ref.occupied_sets.push_back(set);
    const auto& members = rules.group_member_classes[set];
    ref.occupied_sets.insert(ref.occupied_sets.end(), members.begin(), members.end());
  }
  ref.later_blocks_on_other_days = later_blocks_on_other_days(activity);
  return ref;
}

Index SchedulingModel::group_index(const std::optional<std::string>& group) const {
  return group ? rules_->group_ids.find(*group) : kNone;
}

void SchedulingModel::size_tables() {
  ModelRules& rules = own_rules();
  const std::size_t teachers = rules.teacher_ids.size();
  const std::size_t sets = rules.student_set_ids.size();
  const std::size_t rooms = rules.room_ids.size();
  const std::size_t activities = rules.activity_ids.size();
  grow(rules.teachers, teachers);
  grow(rules.student_sets, sets);
  grow(rules.room_unavailable, rooms);
  grow(rules.subject_avoid, rules.subject_ids.size());
  grow(rules.not_same_day, activities);
  grow(rules.group_member_classes, sets);
  Occupancy& o = occupancy_;
  // The person is the leading index, so a new person's cells go at the end and the old ones stay
  // put. With 5 days and 8 periods, a third teacher takes teacher_count from 80 to 120 cells and
  // leaves cells 0 to 79 in place.
  grow(o.teacher_busy, teachers * days_);
  grow(o.set_busy, sets * days_);
  grow(o.set_own_busy, sets * days_);
  grow(o.room_busy, rooms * days_);
  grow(o.teacher_count, teachers * days_ * cell_periods_);
  grow(o.set_count, sets * days_ * cell_periods_);
  grow(o.set_own_count, sets * days_ * cell_periods_);
  grow(o.room_count, rooms * days_ * cell_periods_);
  // New cells must start as kNone, whereas grow would set them to 0.
  if (o.set_group.size() < sets * days_ * cell_periods_) {
    o.set_group.resize(sets * days_ * cell_periods_, kNone);
  }
  grow(o.teacher_intervals, teachers * days_);
  grow(o.set_intervals, sets * days_);
  grow(o.teacher_classes, teachers * days_);
  grow(o.activity_blocks, activities * days_);
}

ModelRules& SchedulingModel::own_rules() {
  // A reference taken from rules() before the copy still points at the shared rules, no longer at
  // this model's own.
  if (rules_.use_count() != 1) rules_ = std::make_shared<ModelRules>(*rules_);
  return *rules_;
}

void SchedulingModel::reset_occupancy() {
  // The tables keep their sizes, so indexes interned since the model was built still have their
  // rows.
  Occupancy& o = occupancy_;
  for (auto* masks : {&o.teacher_busy, &o.set_busy, &o.room_busy, &o.set_own_busy}) {
    std::fill(masks->begin(), masks->end(), 0);
  }
  for (auto* counts :
       {&o.teacher_count, &o.set_count, &o.room_count, &o.set_own_count, &o.activity_blocks}) {
    std::fill(counts->begin(), counts->end(), 0);
  }
  std::fill(o.set_group.begin(), o.set_group.end(), kNone);
  for (auto* lists : {&o.teacher_intervals, &o.set_intervals}) {
    for (auto& list : *lists) list.clear();
  }
  for (auto& list : o.teacher_classes) list.clear();
}

std::optional<std::vector<model::TimeSlot>> block_slots(const SchedulingModel& model,
                                                        std::uint64_t day, std::uint64_t period,
                                                        std::uint32_t duration) {
  const std::uint64_t periods = model.cell_periods();
  // The period test comes before the subtraction, which would otherwise wrap below zero. Comparing
  // with what is left of the day also avoids overflow in period + duration.
  if (day >= model.days() || period > periods || duration > periods - period) return std::nullopt;
  std::vector<model::TimeSlot> slots;
  for (std::uint64_t covered = period; covered < period + duration; ++covered) {
    if (model.break_mask() >> covered & 1) return std::nullopt;
    // Bit covered - 1 marks a gap just before this period. The first period is exempt, as a gap
    // ahead of the block does not split it: a block of 2 at period 2 tests bit 2 only.
    if (covered > period && model.gap_after_mask() >> (covered - 1) & 1) return std::nullopt;
    slots.push_back({day, covered});
  }
  return slots;
}

std::vector<std::string> occupied_student_sets(const SchedulingModel& model,
                                               const std::vector<std::string>& student_set_ids) {
  const ModelRules& rules = model.rules();
  std::vector<std::string> occupied;
  for (const auto& id : student_set_ids) {
    occupied.push_back(id);
    const Index set = rules.student_set_ids.find(id);
    // An unknown identifier still occupies itself, but has no row of member classes to read.
    if (set == kNone) continue;
    for (Index member : rules.group_member_classes[set]) {
      occupied.push_back(rules.student_set_ids.name(member));
    }
  }
  return occupied;
}

}  // namespace vorne::scheduler
