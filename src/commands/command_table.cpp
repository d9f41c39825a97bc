/*
 * Declares the program's commands as data: each row ties a public name to a handler function and
 * says where the handler's arguments come from. When an entry runs, its parameters are read from
 * the call in row order, and the first one that cannot be read ends the command before the handler
 * is called. Otherwise the handler gets the values in that same order, and its result is written
 * as JSON text, with "null" for a handler that returns only a status. A handler's error becomes
 * the failure text of the answer.
 */
#include "commands/command_table.hpp"

#include <vector>

#include "commands/project/file_commands.hpp"
#include "commands/project/project_commands.hpp"
#include "commands/project/session_commands.hpp"
#include "commands/records/calendar_commands.hpp"
#include "commands/records/record_commands.hpp"
#include "commands/records/year_commands.hpp"
#include "commands/surveillance/surveillance_commands.hpp"
#include "commands/surveillance/surveillance_record_commands.hpp"
#include "commands/timetable/generation_commands.hpp"
#include "commands/timetable/import_commands.hpp"
#include "commands/timetable/issue_commands.hpp"
#include "commands/timetable/timetable_edit_commands.hpp"

namespace vorne::commands {

// To add a command, include the header that declares its handler and write a row whose parameters
// follow the handler's own, one for one. A value that cannot convert to the handler's type stops
// the build, but two values of the same type can be swapped unnoticed: permute_teacher_activities
// takes four texts in a row, and only their order says which teacher goes with which activity. The
// quoted keys are part of the interface with the callers, so renaming one changes what they must
// send, even though the handler still compiles.
std::span<const CommandEntry> command_table() {
  // Built on the first call and kept for the rest of the program; the language makes that first
  // construction happen once, even with several threads. The braces copy the entries into the
  // vector, so what a row captures must be copyable, which std::function requires too. Take the
  // move_block row with "a1", 0, 2 and 3 as its activityId, blockIndex, day and period: the
  // handler is called with the app, the state, "a1", 0, 2, 3. If blockIndex cannot be read, day
  // and period are not looked at and nothing is moved.
  static const std::vector<CommandEntry> kCommands = {
      // School identity, grid and subject catalogue.
      command<&set_institution_info>("set_institution_info", state(), text("name"),
                                     argument<model::InstitutionInfo>("info")),
      command<&set_time_grid>("set_time_grid", state(), argument<model::TimeGrid>("grid")),
      command<&get_subject_catalog>("get_subject_catalog"),
      // Teachers.
      command<&add_teacher>("add_teacher", state(), text("name"), text("shortName"),
                            text_list("subjectIds"), optional_text("matricule"),
                            optional_uint32("officialHours"), text_list("assignedClassIds")),
      command<&update_teacher>("update_teacher", state(), text("id"), text("name"),
                               text("shortName"), text_list("subjectIds"),
                               optional_text("matricule"), optional_uint32("officialHours"),
                               text_list("assignedClassIds")),
      command<&delete_teacher>("delete_teacher", state(), text("id")),
      // Subjects.
      command<&add_subject>("add_subject", state(), text("name"), text("shortName")),
      command<&update_subject>("update_subject", state(), text("id"), text("name"),
                               text("shortName")),
      command<&set_subject_level_hours>("set_subject_level_hours", state(), text("subjectId"),
                                        text("levelId"), optional_uint32("hours")),
      command<&delete_subject>("delete_subject", state(), text("id")),
      // Rooms.
      command<&add_room>("add_room", state(), text("name"), uint32("capacity"),
                         boolean("isShared"), optional_text("roomType"),
                         optional_text("mainClassId")),
      command<&update_room>("update_room", state(), text("id"), text("name"), uint32("capacity"),
                            boolean("isShared"), optional_text("roomType"),
                            optional_text("mainClassId")),
      command<&delete_room>("delete_room", state(), text("id")),
      // Student sets.
      command<&add_student_set>("add_student_set", state(), text("name"),
                                optional_text("parentId"),
                                argument<model::StudentSetLevel>("level"),
                                uint32("studentCount"), text_list("memberClassIds")),
      command<&update_student_set>("update_student_set", state(), text("id"), text("name"),
                                   optional_text("parentId"),
                                   argument<model::StudentSetLevel>("level"),
                                   uint32("studentCount"), text_list("memberClassIds")),
      command<&delete_student_set>("delete_student_set", state(), text("id")),
      // Vacations (school shifts).
      command<&add_vacation>("add_vacation", state(), text("name"),
                             argument<std::vector<model::TimeSlot>>("allowedSlots")),
      command<&update_vacation>("update_vacation", state(), text("id"), text("name"),
                                argument<std::vector<model::TimeSlot>>("allowedSlots")),
      command<&delete_vacation>("delete_vacation", state(), text("id")),
      command<&set_student_set_vacation>("set_student_set_vacation", state(), text("id"),
                                         optional_text("vacationId")),
      // Activities.
      command<&add_activity>("add_activity", state(), argument<model::ActivityInput>("activity")),
      command<&update_activity>("update_activity", state(), text("id"),
                                argument<model::ActivityInput>("activity")),
      command<&delete_activity>("delete_activity", state(), text("id")),
      // Constraints.
      command<&add_constraint>("add_constraint", state(),
                               argument<model::Constraint>("constraint")),
      command<&update_constraint>("update_constraint", state(), text("id"),
                                  argument<model::Constraint>("constraint")),
      command<&delete_constraint>("delete_constraint", state(), text("id")),
      // Academic calendar.
      command<&set_academic_calendar>("set_academic_calendar", state(),
                                      optional_text("yearStartDate"),
                                      optional_text("yearEndDate")),
      command<&add_non_teaching_period>("add_non_teaching_period", state(), text("label"),
                                        text("startDate"), text("endDate")),
      command<&update_non_teaching_period>("update_non_teaching_period", state(), text("id"),
                                           text("label"), text("startDate"), text("endDate")),
      command<&delete_non_teaching_period>("delete_non_teaching_period", state(), text("id")),
      // Attendance exceptions.
      command<&add_attendance_exception>(
          "add_attendance_exception", state(), text("activityId"), uint64("blockIndex"),
          text("date"), argument<model::AttendanceStatus>("status"), optional_text("makeupDate"),
          optional_text("note"), optional_argument<model::AttendanceReason>("reason")),
      command<&update_attendance_exception>(
          "update_attendance_exception", state(), text("id"),
          argument<model::AttendanceStatus>("status"), optional_text("makeupDate"),
          optional_text("note"), optional_argument<model::AttendanceReason>("reason"),
          boolean("validated")),
      command<&delete_attendance_exception>("delete_attendance_exception", state(), text("id")),
      // Invigilation records.
      command<&add_evaluation_period>("add_evaluation_period", state(), text("name"),
                                      text("notes")),
      command<&update_evaluation_period>("update_evaluation_period", state(), text("id"),
                                         text("name"), text("notes")),
      command<&delete_evaluation_period>("delete_evaluation_period", state(), text("id")),
      command<&add_surveillance_session>("add_surveillance_session", state(),
                                         argument<model::SurveillanceSession>("session")),
      command<&add_surveillance_sessions_bulk>(
          "add_surveillance_sessions_bulk", state(),
          argument<std::vector<model::SurveillanceSession>>("sessions")),
      command<&update_surveillance_session>("update_surveillance_session", state(), text("id"),
                                            argument<model::SurveillanceSession>("session")),
      command<&delete_surveillance_session>("delete_surveillance_session", state(), text("id")),
      command<&add_additional_staff>("add_additional_staff", state(), text("name")),
      command<&update_additional_staff>("update_additional_staff", state(), text("id"),
                                        text("name")),
      command<&delete_additional_staff>("delete_additional_staff", state(), text("id")),
      command<&add_surveillance_discipline>("add_surveillance_discipline", state(), text("name")),
      command<&update_surveillance_discipline>("update_surveillance_discipline", state(),
                                               text("id"), text("name")),
      command<&delete_surveillance_discipline>("delete_surveillance_discipline", state(),
                                               text("id")),
      command<&set_surveillance_settings>("set_surveillance_settings", state(),
                                          argument<model::SurveillanceSettings>("settings")),
      command<&set_surveillance_templates>("set_surveillance_templates", state(),
                                           json_list("templates")),
      command<&add_surveillance_constraint>("add_surveillance_constraint", state(),
                                            argument<model::SurveillanceConstraintKind>("kind"),
                                            boolean("isHard")),
      command<&delete_surveillance_constraint>("delete_surveillance_constraint", state(),
                                               text("id")),
      command<&get_institution>("get_institution", state()),
      command<&restore_institution>("restore_institution", state(),
                                    argument<model::Institution>("institution")),
      command<&generate_timetable>("generate_timetable", app(), state(), cancel_flag(),
                                   uint32("maxIterations")),
      command<&complete_timetable>("complete_timetable", app(), state(), cancel_flag()),
      command<&cancel_generation>("cancel_generation", cancel_flag()),
      command<&generate_exact>("generate_exact", app(), state(), cancel_flag(), uint32("seconds"),
                               boolean("minimalChange")),
      command<&restore_generation>("restore_generation", app(), state(), text("historyId")),
      command<&precheck_generation>("precheck_generation", state()),
      command<&list_issues>("list_issues", state()),
      command<&count_timetable_faults>("count_timetable_faults", state()),
      command<&move_block>("move_block", app(), state(), text("activityId"), uint64("blockIndex"),
                           uint64("day"), uint64("period")),
      command<&preview_swap>("preview_swap", app(), state(), text("activityId"),
                             uint64("blockIndex"), uint64("day"), uint64("period")),
      command<&apply_swap>("apply_swap", app(), state(), text("activityId"), uint64("blockIndex"),
                           uint64("day"), uint64("period")),
      command<&check_slot_availability>("check_slot_availability", state(), text("activityId"),
                                        uint64("blockIndex")),
      command<&unlock_block>("unlock_block", state(), text("activityId"), uint64("blockIndex")),
      command<&unplace_block>("unplace_block", app(), state(), text("activityId"),
                              uint64("blockIndex")),
      command<&set_locks_bulk>("set_locks_bulk", state(), text("scope"), text_list("ids"),
                               boolean("lock")),
      command<&detach_class_from_activity>("detach_class_from_activity", state(),
                                           text("activityId"), text("studentSetId")),
      command<&permute_teacher_activities>("permute_teacher_activities", state(),
                                           text("activityAId"), text("teacherAId"),
                                           text("activityBId"), text("teacherBId")),
      command<&save_project>("save_project", state(), text("path")),
      command<&load_project>("load_project", app(), state(), text("path")),
      command<&reset_project>("reset_project", state()),
      command<&export_text_file>("export_text_file", text("path"), text("content")),
      command<&export_binary_file>("export_binary_file", text("path"), text("contentBase64")),
      command<&read_text_file>("read_text_file", text("path")),
      command<&read_binary_file>("read_binary_file", text("path")),
      command<&list_school_years>("list_school_years", app()),
      command<&stored_year_conflict>("stored_year_conflict", app(), state()),
      command<&switch_school_year>("switch_school_year", app(), state(), text("year"),
                                   unrepeated_argument<state::NewYearCarryOver>("carryOver"),
                                   optional_boolean("replaceStoredYear")),
      command<&persist_current_session>("persist_current_session", app(), state()),
      command<&load_current_session>("load_current_session", app(), state()),
      command<&list_backups>("list_backups", app()),
      command<&restore_backup>("restore_backup", app(), state(), text("filename")),
      command<&import_timetable_sessions>(
          "import_timetable_sessions", app(), state(), text("studentSetId"),
          argument<std::vector<model::ImportedSession>>("sessions")),
      command<&import_timetable_batch>("import_timetable_batch", app(), state(),
                                       argument<std::vector<model::ImportClassJob>>("jobs"),
                                       boolean("replaceExisting")),
      command<&assistant_read>("assistant_read", state(), text("tool"), json_value("args")),
      command<&generate_surveillance_schedule>("generate_surveillance_schedule", app(), state(),
                                               text("periodId")),
      command<&restore_surveillance_generation>("restore_surveillance_generation", state(),
                                                text("historyId")),
      command<&add_manual_surveillance_assignment>(
          "add_manual_surveillance_assignment", state(), text("sessionId"),
          argument<model::SurveillantKind>("kind"), text("id")),
      command<&remove_surveillance_assignment>(
          "remove_surveillance_assignment", state(), text("sessionId"),
          argument<model::SurveillantKind>("kind"), text("id")),
      command<&swap_surveillance_assignments>(
          "swap_surveillance_assignments", state(), text("sessionIdA"),
          argument<model::SurveillantKind>("kindA"), text("idA"), text("sessionIdB"),
          argument<model::SurveillantKind>("kindB"), text("idB")),
      command<&suggest_surveillants>("suggest_surveillants", state(), text("sessionId"),
                                     optional_argument<model::SurveillantKind>("replacingKind"),
                                     optional_text("replacingId")),
  };
  // The span is a pointer and a count over the vector, so returning it copies no entry. That is
  // valid because the vector is static: a plain local would be destroyed on return and leave the
  // span dangling. The vector is const and does not grow, so spans from different calls see the
  // same entries at the same addresses, in the order of the rows. Callers can read and run the
  // entries but not change them.
  return kCommands;
}

}  // namespace vorne::commands
