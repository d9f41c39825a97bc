#pragma once
// The assistant's read-only questions about the project, answered as JSON: the courses left
// unplaced ("cours_non_places"), one timetable ("emploi_du_temps"), the free rooms at one slot
// ("salles_libres") and the invigilation of an evaluation period ("surveillances"). It knows the
// project document only, and changes nothing.

#include <string_view>

#include "assistant/invigilation_reading.hpp"
#include "assistant/lookup_maps.hpp"
#include "assistant/period_times.hpp"
#include "assistant/reading_parameters.hpp"
#include "assistant/timetable_readings.hpp"
#include "assistant/unplaced_reading.hpp"
#include "json/result.hpp"
#include "json/value.hpp"

namespace vorne::assistant {

// The reading named by `tool` (compared byte for byte), or "lecture inconnue : {tool}", or the
// reading's own error.
Result<json::Value> run_assistant_tool(const model::Institution& project, std::string_view tool,
                                       const json::Value& args);

}  // namespace vorne::assistant
