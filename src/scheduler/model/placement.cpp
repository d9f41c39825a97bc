/*
 * Books a block into the model's occupancy and takes it out again. Teachers, sets and rooms have a
 * count per cell and a busy mask per day; the counts let clashing blocks share a cell, and a busy
 * bit goes out only when its count is back at 0. `unplace_occurrence` undoes `place_occurrence`
 * table by table, so it needs the same activity, duration, start and room, and a table added to
 * one function has to be added to the other.
 */
#include "scheduler/model/placement.hpp"

#include <algorithm>
#include <bit>

namespace vorne::scheduler {
namespace {

// Ties together the two tables of one kind of occupant, which have to change together. Copying it
// copies references only.
struct CellTable {
  std::vector<DayMask>& busy;
  std::vector<std::uint32_t>& count;
};

void add_occupant(const SchedulingModel& model, CellTable table, Index person, std::uint64_t day,
                  DayMask covered) {
  // `rest & (rest - 1)` drops the lowest set bit. For periods 1 and 2 the mask goes 6, 4, 0, so
  // the loop visits period 1 and then 2.
  for (DayMask rest = covered; rest != 0; rest &= rest - 1) {
    ++table.count[model.cell(person, day, std::countr_zero(rest))];
  }
  table.busy[model.person_day(person, day)] |= covered;
}

void remove_occupant(const SchedulingModel& model, CellTable table, Index person, std::uint64_t day,
                     DayMask covered) {
  DayMask& busy = table.busy[model.person_day(person, day)];
  for (DayMask rest = covered; rest != 0; rest &= rest - 1) {
    const int period = std::countr_zero(rest);
    std::uint32_t& count = table.count[model.cell(person, day, period)];
    if (count > 0) --count;
    // With two blocks in one cell, the first removal leaves a count of 1 and the bit stays; the
    // second clears it.
    if (count == 0) busy &= ~(DayMask{1} << period);
  }
}

// Removes one equal entry, not all. Clashing blocks with the same start and length leave equal
// intervals, and the one that stays still needs its own.
template <class T>
void erase_first(std::vector<T>& list, const T& value) {
  const auto found = std::find(list.begin(), list.end(), value);
  if (found != list.end()) list.erase(found);
}

}  // namespace

void place_occurrence(SchedulingModel& model, const ActivityRef& activity, std::uint32_t duration,
                      std::uint64_t day, std::uint64_t period, Index room, Index group) {
  const DayMask covered = model.block_mask(day, period, duration);
  // `unplace_occurrence` stops at the same point, so a block that booked nothing also takes
  // nothing away.
  if (covered == 0) return;
  Occupancy& o = model.occupancy_;
  const DayInterval interval{period, period + duration};
  for (Index teacher : activity.teachers) {
    add_occupant(model, {o.teacher_busy, o.teacher_count}, teacher, day, covered);
    o.teacher_intervals[model.person_day(teacher, day)].push_back(interval);
  }
  for (Index set : activity.occupied_sets) {
    add_occupant(model, {o.set_busy, o.set_count}, set, day, covered);
    for (DayMask rest = covered; rest != 0; rest &= rest - 1) {
      o.set_group[model.cell(set, day, std::countr_zero(rest))] = group;
    }
    // Set intervals are kept only under a minimum gap, while teacher intervals are always kept.
    // The removal asks the same question, so the rule must not change in between.
    if (model.rules().student_sets[set].min_gaps) {
      o.set_intervals[model.person_day(set, day)].push_back(interval);
    }
  }
  for (Index set : activity.own_sets) {
    add_occupant(model, {o.set_own_busy, o.set_own_count}, set, day, covered);
  }
  if (room != kNone) add_occupant(model, {o.room_busy, o.room_count}, room, day, covered);
  ++o.activity_blocks[model.person_day(activity.id, day)];
  // Read only under this rule; a lesson over sixteen sets costs sixteen entries a teacher.
  if (!model.rules().same_class_once_per_day) return;
  for (Index teacher : activity.teachers) {
    auto& meetings = o.teacher_classes[model.person_day(teacher, day)];
    for (Index set : activity.occupied_sets) meetings.push_back({activity.id, set});
  }
}

std::vector<Index> occurrence_groups(const SchedulingModel& model,
                                     const std::vector<Occurrence>& occurrences) {
  std::vector<Index> groups;
  // The result runs parallel to `occurrences`: entry i is the group index of Occurrence i.
  groups.reserve(occurrences.size());
  for (const Occurrence& o : occurrences) groups.push_back(model.group_index(o.group));
  return groups;
}

void unplace_occurrence(SchedulingModel& model, const ActivityRef& activity, std::uint32_t duration,
                        std::uint64_t day, std::uint64_t period, Index room) {
  const DayMask covered = model.block_mask(day, period, duration);
  if (covered == 0) return;
  Occupancy& o = model.occupancy_;
  const DayInterval interval{period, period + duration};
  for (Index teacher : activity.teachers) {
    remove_occupant(model, {o.teacher_busy, o.teacher_count}, teacher, day, covered);
    erase_first(o.teacher_intervals[model.person_day(teacher, day)], interval);
  }
  for (Index set : activity.occupied_sets) {
    remove_occupant(model, {o.set_busy, o.set_count}, set, day, covered);
    for (DayMask rest = covered; rest != 0; rest &= rest - 1) {
      const std::size_t cell = model.cell(set, day, std::countr_zero(rest));
      // A cell that another block still covers keeps its group; only an empty cell loses it.
      if (o.set_count[cell] == 0) o.set_group[cell] = kNone;
    }
    if (model.rules().student_sets[set].min_gaps) {
      erase_first(o.set_intervals[model.person_day(set, day)], interval);
    }
  }
  for (Index set : activity.own_sets) {
    remove_occupant(model, {o.set_own_busy, o.set_own_count}, set, day, covered);
  }
  if (room != kNone) remove_occupant(model, {o.room_busy, o.room_count}, room, day, covered);
  std::uint32_t& blocks = o.activity_blocks[model.person_day(activity.id, day)];
  if (blocks > 0) --blocks;
  if (!model.rules().same_class_once_per_day) return;
  for (Index teacher : activity.teachers) {
    auto& meetings = o.teacher_classes[model.person_day(teacher, day)];
    for (Index set : activity.occupied_sets) erase_first(meetings, ClassMeeting{activity.id, set});
  }
}

}  // namespace vorne::scheduler
