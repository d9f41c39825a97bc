/*
 * Picks the reading that matches the tool name and hands it the project, building the lookup maps
 * only for the two readings that take them.
 */
#include "assistant/assistant.hpp"

#include <string>

#include "assistant/reading_answers.hpp"

namespace vorne::assistant {

Result<json::Value> run_assistant_tool(const model::Institution& project, std::string_view tool,
                                       const json::Value& args) {
  if (tool == "cours_non_places") {
    // The arguments are ignored here: this reading takes no filter.
    return text_array(list_unplaced_courses(project, build_lookup_maps(project)));
  }
  if (tool == "emploi_du_temps") return read_timetable(project, args);
  if (tool == "salles_libres") return read_free_rooms(project, args);
  if (tool == "surveillances") {
    return list_invigilation_sessions(project, args, build_lookup_maps(project));
  }
  return Error{"lecture inconnue : " + std::string(tool)};
}

}  // namespace vorne::assistant
