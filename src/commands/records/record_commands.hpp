/*
 * Declares the commands behind the record pages and the aliases that they and the calendar
 * commands share. Each edit takes the state and its arguments by value, and answers either the
 * whole updated project or an error, so the caller can replace its copy instead of patching it.
 * Additions do not return the new record's id separately: it has to be found in the project
 * answered.
 */
#pragma once
// The record pages' commands: the school's identity and grid, teachers, subjects, rooms, student
// sets, vacations, courses and rules, added, changed and deleted; and the subject catalogue.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/institution.hpp"
#include "state/app_state.hpp"

namespace vorne::commands {

using ProjectAnswer = Result<model::Institution>;
using OptionalText = std::optional<std::string>;
using Texts = std::vector<std::string>;

// Refused when info.school_year fails the school year check; the name is then left unchanged too.
ProjectAnswer set_institution_info(state::AppState* state, std::string name,
                                   model::InstitutionInfo info);
ProjectAnswer set_time_grid(state::AppState* state, model::TimeGrid grid);
// The catalogue alone: it reads nothing of the project and takes no lock.
Result<json::Value> get_subject_catalog();

ProjectAnswer add_teacher(state::AppState* state, std::string name, std::string short_name,
                          Texts subject_ids, OptionalText matricule,
                          std::optional<std::uint32_t> official_hours, Texts assigned_class_ids);
// Takes the complete set of fields, not a patch. A caller changing one field must send the others
// with their current values.
ProjectAnswer update_teacher(state::AppState* state, std::string id, std::string name,
                             std::string short_name, Texts subject_ids, OptionalText matricule,
                             std::optional<std::uint32_t> official_hours, Texts assigned_class_ids);
ProjectAnswer delete_teacher(state::AppState* state, std::string id);

ProjectAnswer add_subject(state::AppState* state, std::string name, std::string short_name);
ProjectAnswer update_subject(state::AppState* state, std::string id, std::string name,
                             std::string short_name);
// The subject and the level are both named by id, in that order; as both are plain strings, the
// compiler will not notice a swap.
ProjectAnswer set_subject_level_hours(state::AppState* state, std::string subject_id,
                                      std::string level_id, std::optional<std::uint32_t> hours);
// May be refused, unlike the other deletions declared here, so its error needs handling.
ProjectAnswer delete_subject(state::AppState* state, std::string id);

ProjectAnswer add_room(state::AppState* state, std::string name, std::uint32_t capacity,
                       bool is_shared, OptionalText room_type, OptionalText main_class_id);
// The name check is told which room is being updated; the room's id stays the same when its name
// changes.
ProjectAnswer update_room(state::AppState* state, std::string id, std::string name,
                          std::uint32_t capacity, bool is_shared, OptionalText room_type,
                          OptionalText main_class_id);
ProjectAnswer delete_room(state::AppState* state, std::string id);

// parent_id and member_class_ids are separate links: the first is optional and single, the second
// a list that may be empty.
ProjectAnswer add_student_set(state::AppState* state, std::string name, OptionalText parent_id,
                              model::StudentSetLevel level, std::uint32_t student_count,
                              Texts member_class_ids);
ProjectAnswer update_student_set(state::AppState* state, std::string id, std::string name,
                                 OptionalText parent_id, model::StudentSetLevel level,
                                 std::uint32_t student_count, Texts member_class_ids);
ProjectAnswer delete_student_set(state::AppState* state, std::string id);

ProjectAnswer add_vacation(state::AppState* state, std::string name,
                           std::vector<model::TimeSlot> allowed_slots);
ProjectAnswer update_vacation(state::AppState* state, std::string id, std::string name,
                              std::vector<model::TimeSlot> allowed_slots);
ProjectAnswer delete_vacation(state::AppState* state, std::string id);
// Changes the vacation link alone; update_student_set does not take it, so a set's vacation is
// edited through this command.
ProjectAnswer set_student_set_vacation(state::AppState* state, std::string id,
                                       OptionalText vacation_id);

ProjectAnswer add_activity(state::AppState* state, model::ActivityInput activity);
ProjectAnswer update_activity(state::AppState* state, std::string id,
                              model::ActivityInput activity);
ProjectAnswer delete_activity(state::AppState* state, std::string id);

// Refused with an explanation when the rule, weighed against the current project, fails the
// precheck on the week.
ProjectAnswer add_constraint(state::AppState* state, model::Constraint constraint);
ProjectAnswer update_constraint(state::AppState* state, std::string id,
                                model::Constraint constraint);
ProjectAnswer delete_constraint(state::AppState* state, std::string id);

}  // namespace vorne::commands
