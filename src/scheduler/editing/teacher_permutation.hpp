#pragma once

// Two edits of the records that timetable work needs: exchanging the teachers of two courses of
// one subject and one weekly load (the timetable stays as it is: the teachers trade sessions),
// and taking one class out of a course shared by several.

#include <string>

#include "json/result.hpp"
#include "model/institution.hpp"

namespace vorne::scheduler::editing {

// Teacher A takes teacher B's place in activity B and teacher B takes A's place in activity A.
// No feasibility test is made and the timetable is untouched. Refuses, the project untouched, in
// the order of its checks.
Status permute_teacher_activities(model::Institution& project, const std::string& activity_a_id,
                                  const std::string& teacher_a_id, const std::string& activity_b_id,
                                  const std::string& teacher_b_id);

// Removes the student set from the activity when the activity has more than one, then brings the
// last timetable in line with the project (reconcile_last_generation), even when the activity
// kept its sets. An activity that does not exist changes nothing.
void detach_class_from_activity(model::Institution& project, const std::string& activity_id,
                                const std::string& student_set_id);

}  // namespace vorne::scheduler::editing
