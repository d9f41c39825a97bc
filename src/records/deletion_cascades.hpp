#pragma once

// Deleting a teacher, subject, room, student set or vacation, with every reference the project
// holds to it, so that nothing is left naming an id that no longer exists. References are id
// fields compared exactly; texts are never searched. Each delete then reconciles the last
// timetable, and the deletes of a teacher, subject, room or student set clean the invigilation
// records (remove_surveillance_references). An id that no record has removes nothing, and the
// reconciliation and the clean-up still run. The histories of timetables and of invigilation
// plans are records of the past and keep every id.
//
// Courses and rules are deleted in activity_edits.hpp.

#include <string_view>

#include "json/result.hpp"
#include "model/institution.hpp"

namespace vorne::records {

// The teacher, their place in the courses (a course left without teacher stays) and the rules
// that name them.
void delete_teacher(model::Institution& project, std::string_view id);

// Refused while a course teaches the subject, with the text the subjects page shows; nothing has
// changed then. Otherwise the subject, its place in the teachers' subjects and in the day-off
// rules of several subjects, and the rules that name it (a day-off rule of this one subject
// among them).
Status delete_subject(model::Institution& project, std::string_view id);

// The room, the courses' fixed and preferred rooms and the rules that name it; the timetable's
// placements in it keep their slot without a room.
void delete_room(model::Institution& project, std::string_view id);

// The student set alone: its classes or groups stay, their parent cleared (a level's classes
// become top-level sets). Its place in the courses, the option groups' classes, the teachers'
// classes, the rooms' home class and the subjects' hours, and the rules that name it.
void delete_student_set(model::Institution& project, std::string_view id);

// The vacation, and the student sets' link to it.
void delete_vacation(model::Institution& project, std::string_view id);

}  // namespace vorne::records
