#pragma once

// Whether an imported course's slot of origin is free in the current timetable, and if not, the
// first reason why: slot by slot, a teacher already teaching, then a class already taught (unless
// both sessions belong to one option group, which may share its classes' time), then the room.

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/institution.hpp"
#include "scheduler/editing/session_groups.hpp"
#include "scheduler/model/scheduling_model.hpp"

namespace vorne::import {

// The codes index the reason texts.
enum class SlotConflict { OffGrid = 0, TeacherTaken = 1, ClassTaken = 2, RoomTaken = 3 };

// "créneau incompatible avec la grille horaire", "enseignant déjà pris sur ce créneau", …
std::string_view conflict_reason(SlotConflict conflict);

// On a model holding the timetable: the activity's teachers, its classes with their member
// classes, and its own room (none: no room examined) over the block's periods. A block that
// leaves the grid or covers a break is OffGrid; none when the slot is free.
std::optional<SlotConflict> slot_conflict(const scheduler::SchedulingModel& model,
                                          const scheduler::ActivityRef& activity,
                                          std::uint32_t duration, std::uint64_t day,
                                          std::uint64_t period);

// The same, on a model of the project built for this one question, with the timetable's
// placements but those of the left-out sessions.
std::optional<SlotConflict> origin_slot_occupied(
    const model::Institution& project, const scheduler::editing::SessionKeySet& left_out,
    const model::Activity& activity, std::uint32_t duration, std::uint64_t day,
    std::uint64_t period);

}  // namespace vorne::import
