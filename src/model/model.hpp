#pragma once

// The project document: its records and their JSON reading and writing.

#include "model/activity.hpp"
#include "model/attendance.hpp"
#include "model/calendar.hpp"
#include "model/constraint.hpp"
#include "model/constraint_kinds.hpp"
#include "model/generation.hpp"
#include "model/generation_score.hpp"
#include "model/institution.hpp"
#include "model/institution_info.hpp"
#include "model/record.hpp"
#include "model/room.hpp"
#include "model/student_set.hpp"
#include "model/subject.hpp"
#include "model/surveillance_constraint.hpp"
#include "model/surveillance_exams.hpp"
#include "model/surveillance_plan.hpp"
#include "model/surveillance_settings.hpp"
#include "model/teacher.hpp"
#include "model/time_grid.hpp"
#include "model/vacation.hpp"
