#include "commands/command_table.hpp"

#include <vector>

#include "commands/file_commands.hpp"
#include "commands/generation_commands.hpp"
#include "commands/project_commands.hpp"
#include "commands/session_commands.hpp"
#include "commands/surveillance_commands.hpp"
#include "commands/year_commands.hpp"

namespace vorne::commands {

std::span<const CommandEntry> command_table() {
  static const std::vector<CommandEntry> kCommands = {
      command<&get_institution>("get_institution", state()),
      command<&restore_institution>("restore_institution", state(),
                                    argument<model::Institution>("institution")),
      command<&generate_timetable>("generate_timetable", app(), state(), cancel_flag(),
                                   uint32("maxIterations")),
      command<&complete_timetable>("complete_timetable", app(), state(), cancel_flag()),
      command<&cancel_generation>("cancel_generation", cancel_flag()),
      command<&generate_exact>("generate_exact", app(), state(), cancel_flag(), uint32("seconds"),
                               boolean("minimalChange")),
      command<&restore_generation>("restore_generation", state(), text("historyId")),
      command<&save_project>("save_project", state(), text("path")),
      command<&load_project>("load_project", state(), text("path")),
      command<&reset_project>("reset_project", state()),
      command<&export_text_file>("export_text_file", text("path"), text("content")),
      command<&export_binary_file>("export_binary_file", text("path"), text("contentBase64")),
      command<&read_text_file>("read_text_file", text("path")),
      command<&read_binary_file>("read_binary_file", text("path")),
      command<&list_school_years>("list_school_years", app()),
      command<&switch_school_year>("switch_school_year", app(), state(), text("year"),
                                   argument<state::NewYearCarryOver>("carryOver")),
      command<&persist_current_session>("persist_current_session", app(), state()),
      command<&load_current_session>("load_current_session", app(), state()),
      command<&list_backups>("list_backups", app()),
      command<&restore_backup>("restore_backup", app(), state(), text("filename")),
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
  return kCommands;
}

}  // namespace vorne::commands
