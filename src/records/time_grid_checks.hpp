#pragma once

// What a weekly grid may not hold: a period that does not end after it starts, or two periods that
// share minutes. The settings page refuses the same grids with the same texts before it sends
// them; the command refuses them too, so a script through the loopback hears the same thing.

#include <optional>
#include <string_view>

#include "json/result.hpp"
#include "model/institution.hpp"

namespace vorne::records {

// A period's clock times, in minutes after midnight.
struct ClockSpan {
  unsigned start = 0;
  unsigned end = 0;
};

// The times a period label writes: "8h-9h", "8h30-9h30", "13h-15h (Pause déjeuner)". A label
// written otherwise ("M1", "Matin") has none, and is not checked.
std::optional<ClockSpan> clock_span_of(std::string_view label);

// The first fault in period order: a period that does not end after it starts, or one that
// overlaps earlier periods (all of them named). The periods may stand in any order.
Status check_time_grid(const model::TimeGrid& grid);

}  // namespace vorne::records
