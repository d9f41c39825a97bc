/*
 * Checks the periods of a block against a model's occupancy and answers with the first clash
 * found. slot_conflict reads a model supplied by the caller, so several questions can share one;
 * origin_slot_occupied builds a model for a single question and passes it to the same test.
 * Neither records the tested session as placed.
 */
#include "import/slot_conflict.hpp"

#include <array>

#include "scheduler/editing/timetable_model.hpp"

namespace vorne::import {
namespace {

using scheduler::Index;
using scheduler::kNone;

bool busy(const std::vector<scheduler::DayMask>& table, const scheduler::SchedulingModel& model,
          Index person, std::uint64_t day, std::uint64_t period) {
  // Each person and day has one mask, with bit n standing for period n: mask 0b0110 means periods
  // 1 and 2 are busy.
  return (table[model.person_day(person, day)] >> period & 1) != 0;
}

}  // namespace

std::string_view conflict_reason(SlotConflict conflict) {
  // The order must follow the enum's values; a new code needs its text here, or the index runs
  // past the array.
  static constexpr std::array<std::string_view, 4> kReasons = {
      "créneau incompatible avec la grille horaire",
      "enseignant déjà pris sur ce créneau",
      "classe déjà prise sur ce créneau",
      "salle déjà prise sur ce créneau",
  };
  return kReasons[static_cast<std::size_t>(conflict)];
}

std::optional<SlotConflict> slot_conflict(const scheduler::SchedulingModel& model,
                                          const scheduler::ActivityRef& activity,
                                          std::uint32_t duration, std::uint64_t day,
                                          std::uint64_t period) {
  const std::optional<std::vector<model::TimeSlot>> slots =
      scheduler::block_slots(model, day, period, duration);
  // Answered first, so the occupancy tables are read only for slots that exist in the grid.
  if (!slots) return SlotConflict::OffGrid;
  const scheduler::Occupancy& taken = model.occupancy();
  // Periods form the outer loop, so a room clash in an early period is reported before a teacher
  // clash in a later one.
  for (const model::TimeSlot& slot : *slots) {
    for (Index teacher : activity.teachers) {
      if (busy(taken.teacher_busy, model, teacher, day, slot.period)) {
        return SlotConflict::TeacherTaken;
      }
    }
    for (Index set : activity.occupied_sets) {
      if (!busy(taken.set_busy, model, set, day, slot.period)) continue;
      const Index holder_group = taken.set_group[model.cell(set, day, slot.period)];
      // Both sides need a real group; without the kNone tests, two ungrouped sessions would
      // compare equal and share the class.
      const bool same_option_group =
          activity.group != kNone && holder_group != kNone && holder_group == activity.group;
      if (!same_option_group) return SlotConflict::ClassTaken;
    }
    if (activity.fixed_room != kNone &&
        busy(taken.room_busy, model, activity.fixed_room, day, slot.period)) {
      return SlotConflict::RoomTaken;
    }
  }
  return std::nullopt;
}

std::optional<SlotConflict> origin_slot_occupied(
    const model::Institution& project, const scheduler::editing::SessionKeySet& left_out,
    const model::Activity& activity, std::uint32_t duration, std::uint64_t day,
    std::uint64_t period) {
  scheduler::SchedulingModel model = scheduler::editing::build_model_with_timetable(project, left_out);
  // The activity is passed separately and compiled against this model, because its teacher, class
  // and room indices must be those of the tables being read.
  const scheduler::ActivityRef compiled = model.compile_activity(activity);
  return slot_conflict(model, compiled, duration, day, period);
}

}  // namespace vorne::import
