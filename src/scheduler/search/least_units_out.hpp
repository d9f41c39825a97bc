#pragma once

// How many units (a lone session, or an option group's block) every week must leave out, in whole
// or in part, whatever the search does: the lone sessions with no start at all, and the units a
// teacher's or a class's open hours cannot hold. A run whose best week leaves out no more has
// nothing left to place, and stops as on a complete week.

#include <cstddef>

#include "scheduler/model/scheduling_model.hpp"
#include "scheduler/search/search_facts.hpp"

namespace vorne::scheduler {

// A lower bound, never more than the fewest units out of any week; locks count nowhere (the
// search drops those it cannot keep). It counts a lone session none of whose starts passes the
// cell rules; and of a teacher's units that have a start, those her days cannot hold, where a
// day holds no more of them than fit in the cells their starts cover (shortest first), nor more
// than one block of an activity whose blocks go on different days. An option group's block may
// stand in part, so there her session's own starts count: each unit counted leaves at least her
// session out. A class counts the same way, unless one of its lessons is in an option group
// (partners share the class's cells). A teacher or class counts only while it shares no unit
// with one already counted (the one short of most first), so no unit counts twice. `model`
// holds nothing placed.
std::size_t least_units_out(const SearchFacts& facts, const SchedulingModel& model);

}  // namespace vorne::scheduler
