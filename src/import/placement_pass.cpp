/*
 * Tries to put each newly created course into the slot locked on its first block. For each course
 * the pass asks the judge for a conflict, gives up the room if that is what clashes, then either
 * writes the session to the project and reports it to the judge, or clears the lock and adds a
 * note. The timetable judge keeps a scheduling model beside the project, so the two must advance
 * together: a session written to the project has to be reported before the next course is tested.
 */
#include "import/placement_pass.hpp"

#include <algorithm>

#include "scheduler/editing/timetable_model.hpp"
#include "scheduler/editing/timetable_writing.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"

namespace vorne::import {
namespace {

using scheduler::ActivityRef;
using scheduler::kNone;

// The model of the project's timetable, kept through the pass. The created courses are in the
// project when it is built, so each one is compiled already; only the room the pass may remove
// differs from the model's own record of it.
class TimetableJudge final : public PlacementJudge {
 public:
  // The empty set leaves no session out of the model. Positions passed later index this model's
  // activities, so the judge must be built after the created courses are appended.
  explicit TimetableJudge(const model::Institution& project)
      : model_(scheduler::editing::build_model_with_timetable(project, {})) {}

  // The project argument is ignored here and below: the answers come from the model, which
  // placed() keeps up to date.
  std::optional<SlotConflict> conflict(const model::Institution&, std::size_t position,
                                       const model::Activity& tested, std::uint32_t duration,
                                       std::uint64_t day, std::uint64_t period) override {
    return slot_conflict(model_, as_tested(position, tested), duration, day, period);
  }

  bool feasible(const model::Institution&, std::size_t position, const model::Activity& tested,
                std::uint32_t duration, std::uint64_t day, std::uint64_t period) override {
    const ActivityRef& activity = as_tested(position, tested);
    return scheduler::can_place(model_, activity, duration, day, period, activity.fixed_room,
                                activity.group);
  }

  void placed(const model::Institution&, std::size_t position, const model::Activity& tested,
              std::uint32_t duration, std::uint64_t day, std::uint64_t period) override {
    const ActivityRef& activity = as_tested(position, tested);
    // As the timetable's placements are put into a fresh model: a stored 0 counts one period.
    scheduler::place_occurrence(model_, activity, std::max<std::uint32_t>(1, duration), day,
                                period, activity.fixed_room, activity.group);
  }

 private:
  // Copies the model's compiled activity and replaces only its room, so a removed room needs no
  // recompilation. The result refers to one shared member and is overwritten by the next call.
  const ActivityRef& as_tested(std::size_t position, const model::Activity& tested) {
    tested_ = model_.activity(position);
    tested_.fixed_room = tested.room_id ? model_.room_index(*tested.room_id) : kNone;
    return tested_;
  }

  scheduler::SchedulingModel model_;
  ActivityRef tested_;
};

const model::Subject* subject_with_id(const model::Institution& project, const std::string& id) {
  const auto found = std::find_if(project.subjects.begin(), project.subjects.end(),
                                  [&](const model::Subject& subject) { return subject.id == id; });
  return found == project.subjects.end() ? nullptr : &*found;
}

// The first teacher of the project's list who teaches the course.
const model::Teacher* first_teacher_of(const model::Institution& project,
                                       const model::Activity& activity) {
  const auto& ids = activity.teacher_ids;
  const auto found = std::find_if(
      project.teachers.begin(), project.teachers.end(), [&](const model::Teacher& teacher) {
        return std::find(ids.begin(), ids.end(), teacher.id) != ids.end();
      });
  return found == project.teachers.end() ? nullptr : &*found;
}

// Builds the user's note, with "?" for whatever cannot be found: without a known teacher it may
// read "Maths (?), Lundi 8h : classe déjà prise sur ce créneau — cours gardé, à placer."
std::string not_placed_note(const model::Institution& project, const model::Activity& course,
                            std::uint64_t day, std::uint64_t period, SlotConflict conflict) {
  const model::Subject* subject = subject_with_id(project, course.subject_id);
  const model::Teacher* teacher = first_teacher_of(project, course);
  const auto& grid = project.time_grid;
  std::string note = subject ? subject->name : "?";
  note += " (" + (teacher ? teacher->name : "?") + "), ";
  // An OffGrid conflict may carry a day or period beyond the grid's lists, so both are checked
  // before indexing.
  note += day < grid.days.size() ? grid.days[day] : "?";
  note += ' ';
  note += period < grid.periods.size() ? grid.periods[period].label : "?";
  note += " : ";
  note += conflict_reason(conflict);
  return note + " — cours gardé, à placer.";
}

}  // namespace

std::unique_ptr<PlacementJudge> make_timetable_judge(const model::Institution& project) {
  return std::make_unique<TimetableJudge>(project);
}

// Courses are taken in the given order, so when two of them need the same teacher, class or room
// at one time, the earlier one gets it.
std::unordered_set<std::string> place_created_courses(model::Institution& project,
                                                      const std::vector<std::size_t>& created,
                                                      PlacementJudge& judge,
                                                      ClassImportResult& result) {
  std::unordered_set<std::string> not_placed;
  for (const std::size_t position : created) {
    // A copy, so the id, duration and slot stay usable while the project's own activity is changed
    // below.
    model::Activity tested = project.activities[position];
    // A course without a block or a locked slot has no origin to go to; it is neither placed nor
    // reported.
    if (tested.blocks.empty() || !tested.blocks.front().locked_slot) continue;
    const auto [day, period] = *tested.blocks.front().locked_slot;
    const std::uint32_t duration = tested.blocks.front().duration;
    std::optional<SlotConflict> conflict =
        judge.conflict(project, position, tested, duration, day, period);
    // Conflicts are found period by period, so a room clash can hide a later one. If the room is
    // taken in the first period and the teacher in the second, the first test says RoomTaken and
    // the next TeacherTaken; the course then ends unplaced and without its room.
    if (conflict == SlotConflict::RoomTaken) {
      // The course keeps its slot rather than its room, whatever the second test finds.
      tested.room_id.reset();
      // The room is removed from both copies: the tested one guides the judge, the project's is
      // what remains stored.
      project.activities[position].room_id.reset();
      conflict = judge.conflict(project, position, tested, duration, day, period);
    }
    if (!conflict) {
      // Asked before placed(), since afterwards the model would already hold this session and the
      // test would meet the course's own occupancy. The answer only feeds the count and does not
      // stop the placement.
      const bool feasible = judge.feasible(project, position, tested, duration, day, period);
      scheduler::editing::place_and_lock_sessions(project, {{tested.id, 0, duration}}, day,
                                                  period);
      judge.placed(project, position, tested, duration, day, period);
      if (!feasible) ++result.placed_despite_constraints;
      continue;
    }
    result.not_placed.push_back(not_placed_note(project, tested, day, period, *conflict));
    // Only the lock is cleared; the course and its block stay in the project for later placement.
    project.activities[position].blocks.front().locked_slot.reset();
    not_placed.insert(tested.id);
  }
  return not_placed;
}

}  // namespace vorne::import
