#pragma once

// Adding and changing the school's core records: its identity, teachers, subjects, rooms,
// student sets and vacations (school shifts). An add appends the record with a new UUID and
// answers that id; an update changes the first record with the id and does nothing when no
// record has it. Nothing checks that a name is unique or that an id named in a record exists.
// The edits marked so reconcile the last timetable with the project afterwards.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/institution.hpp"

namespace vorne::records {

void set_institution_info(model::Institution& project, std::string name,
                          model::InstitutionInfo info);

// The id of `teacher` is replaced by a new one.
std::string add_teacher(model::Institution& project, model::Teacher teacher);
// Every field but the id comes from `values`; reconciles.
void update_teacher(model::Institution& project, std::string_view id, model::Teacher values);

// The new subject takes the colour of its rank (subject_colour) and no weekly hours.
std::string add_subject(model::Institution& project, std::string name, std::string short_name);
// The name and short name only: the colour and the hours stay; reconciles.
void update_subject(model::Institution& project, std::string_view id, std::string name,
                    std::string short_name);
// Sets the subject's weekly hours for one level (or any student set); no hours or 0 removes the
// entry, so a subject never holds 0 hours for a level.
void set_subject_level_hours(model::Institution& project, std::string_view subject_id,
                             const std::string& level_id, std::optional<std::uint32_t> hours);

// The id of `room` is replaced by a new one.
std::string add_room(model::Institution& project, model::Room room);
// Every field but the id comes from `values`; reconciles.
void update_room(model::Institution& project, std::string_view id, model::Room values);

// The id of `set` is replaced by a new one, and it has no vacation.
std::string add_student_set(model::Institution& project, model::StudentSet set);
// Every field but the id and the vacation comes from `values`; reconciles.
void update_student_set(model::Institution& project, std::string_view id, model::StudentSet values);
// No vacation id detaches the set from its vacation; reconciles.
void set_student_set_vacation(model::Institution& project, std::string_view id,
                              std::optional<std::string> vacation_id);

// Both reconcile.
std::string add_vacation(model::Institution& project, std::string name,
                         std::vector<model::TimeSlot> allowed_slots);
void update_vacation(model::Institution& project, std::string_view id, std::string name,
                     std::vector<model::TimeSlot> allowed_slots);

}  // namespace vorne::records
