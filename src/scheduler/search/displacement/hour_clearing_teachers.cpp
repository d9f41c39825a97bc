// The lessons of other sets that hold a lifted session's teacher at a common hour's other hours.
// A year group's electives are taught by teachers who teach other year groups too: a layout over
// the course's sets alone finds a lifted elective shut out of an hour where its sets are free
// only because its teacher has a lesson of another year group there, and such hours are most of
// what it lacks. Each such lesson is lifted with the others, so the layout may put the elective
// there and send the other lesson to another of the hours where its own sets are free, or back
// where it was.

#include "scheduler/search/displacement/displacement.hpp"

namespace vorne::scheduler::displacement {

// For each lifted session but the course, at each hour where the course's sets it takes are
// free and it is refused, the movable one-period lesson of other sets holding one of its
// teachers there, lifted when the session fits once it is out. True when any was lifted: the
// sessions' hours are then to be worked out again.
bool Search::lift_teachers_lessons(Clearing& clearing, std::size_t most) {
  bool lifted_any = false;
  const std::size_t sessions = clearing.lifted.size();
  for (std::size_t x = 1; x < sessions; ++x) {
    for (std::size_t hour = 0; hour < clearing.hours.size(); ++hour) {
      if (clearing.lifted.size() >= most) return lifted_any;
      const Lifted& session = clearing.lifted[x];
      if (((session.hours >> hour) & 1) != 0 || (session.sets & ~clearing.free[hour]) != 0) {
        continue;
      }
      const std::optional<std::size_t> holder = teachers_lesson_at(session.occurrence,
                                                                   clearing.hours[hour]);
      if (!holder) continue;
      const Placement from = placements_[position_of_[*holder]];
      take(from);
      if (room_to_place(clearing.lifted[x].occurrence, clearing.hours[hour])) {
        gathered_.insert(*holder);
        clearing.lifted.push_back({*holder, from});
        lifted_any = true;
      } else {
        put(from);
      }
    }
  }
  return lifted_any;
}

// The movable one-period lesson, not lifted yet, that holds one of the session's teachers at the
// hour, if any.
std::optional<std::size_t> Search::teachers_lesson_at(std::size_t session, model::TimeSlot hour) {
  for (Index teacher : activity_of(session).teachers) {
    if (teacher == kNone) continue;
    for (const DayEntry& entry : teacher_day_[teacher * model_.days() + hour.day]) {
      if (entry.start > hour.period || hour.period >= entry.end) continue;
      const Occurrence& lesson = occurrences_[entry.occurrence];
      if (lesson.lock || lesson.group || lesson.duration != 1 ||
          gathered_.marked(entry.occurrence)) {
        return std::nullopt;
      }
      return entry.occurrence;
    }
  }
  return std::nullopt;
}

}  // namespace vorne::scheduler::displacement
