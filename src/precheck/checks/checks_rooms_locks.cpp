// Checks 16 to 20: rooms too small for their courses, locked sessions, and the blocks of the
// courses of one option group.

#include <algorithm>
#include <map>
#include <unordered_map>

#include "precheck/checks/precheck_checks.hpp"
#include "precheck/issue_builders.hpp"
#include "precheck/overlap_issues.hpp"

namespace vorne::precheck {
namespace {

struct OversizedCourse {
  const model::Activity* activity = nullptr;
  std::uint32_t students = 0;
};

struct CrowdedRoom {
  const model::Room* room = nullptr;
  std::vector<OversizedCourse> courses;
};

// Courses of one whole class, outside any option group, whose imposed room has fewer places than
// the class has students; rooms in the order their first such course comes.
std::vector<CrowdedRoom> crowded_rooms(PrecheckPass& pass) {
  std::unordered_map<std::string_view, const model::Room*> rooms;
  for (const model::Room& room : pass.project.rooms) rooms.emplace(room.id, &room);
  std::vector<CrowdedRoom> crowded;
  std::unordered_map<const model::Room*, std::size_t> position;
  for (const model::Activity& activity : pass.project.activities) {
    if (activity.student_set_ids.size() != 1 || activity.option_group_id || !activity.room_id) {
      continue;
    }
    const model::StudentSet* set = pass.sets.find(activity.student_set_ids.front());
    const auto room = rooms.find(*activity.room_id);
    if (set == nullptr || set->level != model::StudentSetLevel::Class || room == rooms.end() ||
        room->second->capacity == 0 || set->student_count <= room->second->capacity) {
      continue;
    }
    const auto [found, added] = position.try_emplace(room->second, crowded.size());
    if (added) crowded.push_back({room->second, {}});
    crowded[found->second].courses.push_back({&activity, set->student_count});
  }
  return crowded;
}

// The room, then each class of its courses once, in course order.
std::vector<IssueRef> crowded_room_refs(const NameIndex& names, const CrowdedRoom& crowded) {
  std::vector<IssueRef> refs{room_ref(names, crowded.room->id)};
  std::vector<std::string_view> seen;
  for (const OversizedCourse& course : crowded.courses) {
    const std::string& set_id = course.activity->student_set_ids.front();
    if (std::find(seen.begin(), seen.end(), set_id) != seen.end()) continue;
    seen.push_back(set_id);
    refs.push_back(class_ref(names, set_id));
  }
  return refs;
}

// The first teacher, else the first student set, of the course unavailable (hard) at a covered
// slot; none when all are available.
std::optional<std::string_view> unavailable_at_lock(PrecheckPass& pass,
                                                    const model::Activity& activity,
                                                    const PlacedSession& session,
                                                    std::uint32_t length) {
  // Only the periods inside the grid are walked: a period past it meets no unavailability.
  const std::uint64_t end = covered_end_in_grid(pass.project.time_grid, session.period, length);
  const auto covers = [&](const SlotSet* slots) {
    if (slots == nullptr) return false;
    for (std::uint64_t period = session.period; period < end; ++period) {
      if (slots->contains({session.day, period})) return true;
    }
    return false;
  };
  const PrecheckLimits& hard = pass.limits();
  for (const auto& teacher : activity.teacher_ids) {
    if (covers(unavailable_slots(hard.teacher_unavailable, teacher))) {
      return pass.names.teacher(teacher);
    }
  }
  for (const auto& set : activity.student_set_ids) {
    if (covers(unavailable_slots(hard.set_unavailable, set))) return pass.names.student_set(set);
  }
  return std::nullopt;
}

}  // namespace

// A course's imposed room has places for its class.
void check_course_fits_its_room(PrecheckPass& pass) {
  for (const CrowdedRoom& crowded : crowded_rooms(pass)) {
    if (crowded.courses.size() != 1) continue;
    const OversizedCourse& course = crowded.courses.front();
    Issue issue =
        new_issue(kWarning, kRoomsCategory,
                  activity_label(pass.names, *course.activity) + " : " +
                      std::to_string(course.students) + " élèves dans " + crowded.room->name +
                      " (" + std::to_string(crowded.room->capacity) + " places).",
                  "Choisissez une salle plus grande ou vérifiez l'effectif.",
                  crowded_room_refs(pass.names, crowded));
    issue.actions.push_back(open_activity_action(*course.activity));
    pass.add(std::move(issue));
  }
}

// A room imposed on several courses has places for their classes.
void check_room_fits_its_courses(PrecheckPass& pass) {
  for (const CrowdedRoom& crowded : crowded_rooms(pass)) {
    const std::size_t courses = crowded.courses.size();
    if (courses < 2) continue;
    std::uint32_t largest = 0;
    for (const OversizedCourse& course : crowded.courses)
      largest = std::max(largest, course.students);
    pass.add(
        new_issue(courses < 4 ? kWarning : kInfo, kRoomsCategory,
                  crowded.room->name + " (" + std::to_string(crowded.room->capacity) +
                      " places) reçoit " + std::to_string(courses) +
                      " cours avec plus d'élèves (jusqu'à " + std::to_string(largest) + ").",
                  "Vérifiez la capacité de la salle dans Salles, ou les effectifs des classes.",
                  crowded_room_refs(pass.names, crowded)));
  }
}

// No two locked sessions share a teacher or a class in one period.
void check_locked_sessions_do_not_overlap(PrecheckPass& pass) {
  for (Issue& issue :
       find_overlap_issues(pass.names, locked_placed_sessions(pass.project.activities), true)) {
    pass.add(std::move(issue));
  }
}

// A locked session falls where its teachers and student sets are available (hard rules).
void check_locked_sessions_are_available(PrecheckPass& pass) {
  for (const PlacedSession& session : locked_placed_sessions(pass.project.activities)) {
    const model::Activity& activity = pass.project.activities[session.activity_index];
    const std::uint32_t length = session_length(activity, session.block_index);
    const auto absent = unavailable_at_lock(pass, activity, session, length);
    if (!absent) continue;
    Issue issue = new_issue(
        kCritical, kLocksCategory,
        activity_label(pass.names, activity) + " est verrouillé " +
            slot_label(pass.project, session.day, session.period) + " alors que " +
            std::string(*absent) + " est indisponible à ce moment.",
        "Déverrouillez ce cours, ou retirez l'indisponibilité si elle n'a plus lieu d'être.",
        issue_refs_for_activity(pass.names, activity, session.block_index));
    issue.slot = IssueSlot{session.day, session.period, length};
    issue.actions.push_back(unlock_action("Déverrouiller", activity, session.block_index));
    pass.add(std::move(issue));
  }
}

// The courses of one option group are cut into the same blocks, in the same order.
void check_option_group_blocks_match(PrecheckPass& pass) {
  std::map<std::string_view, std::size_t> position;
  std::vector<std::vector<const model::Activity*>> groups;
  for (const model::Activity& activity : pass.project.activities) {
    if (!activity.option_group_id) continue;
    const auto [found, added] = position.try_emplace(*activity.option_group_id, groups.size());
    if (added) groups.emplace_back();
    groups[found->second].push_back(&activity);
  }
  const auto durations = [](const model::Activity& activity) {
    std::vector<std::uint32_t> list;
    for (const auto& block : activity.blocks) list.push_back(block.duration);
    return list;
  };
  for (const auto& group : groups) {
    const auto first = durations(*group.front());
    const bool same = std::all_of(group.begin(), group.end(),
                                  [&](const model::Activity* a) { return durations(*a) == first; });
    if (same) continue;
    std::vector<IssueRef> refs;
    for (const model::Activity* activity : group) {
      refs.push_back(activity_ref(pass.names, *activity, std::nullopt));
    }
    pass.add(new_issue(kWarning, kCoursesCategory,
                       "Les cours en parallèle de " + activity_label(pass.names, *group.front()) +
                           " n'ont pas le même découpage d'heures.",
                       "Donnez le même découpage (ex. 2 h + 1 h) à toutes les options du groupe "
                       "pour qu'elles se placent ensemble.",
                       std::move(refs)));
  }
}

}  // namespace vorne::precheck
