#pragma once

// Moving a session by hand, and the starts the grid shades while the user drags it. A session
// moves with its option-group partners and is locked where it lands, so later generations keep
// it there. A start the free slots list is a start the move accepts.

#include <cstdint>
#include <string>
#include <vector>

#include "json/result.hpp"
#include "model/institution.hpp"
#include "scheduler/editing/session_groups.hpp"

namespace vorne::scheduler::editing {

// Moves the session and its partners to (day, period) and locks them there, or refuses with the
// first failing check's text, the project untouched. A session already at that start is not
// tested again: moving it onto its own start locks it.
Status move_block(model::Institution& project, const std::string& activity_id,
                  std::uint64_t block_index, std::uint64_t day, std::uint64_t period);

// Every start, day by day and period by period, where the session and its partners may go; the
// session's activity must find one of its preferred rooms free there when it lists some.
std::vector<model::TimeSlot> free_slots_for_session(const model::Institution& project,
                                                    const std::vector<BlockRef>& sessions);

// "Activité introuvable." or "Séance introuvable.", else the free starts.
Result<std::vector<model::TimeSlot>> check_slot_availability(const model::Institution& project,
                                                             const std::string& activity_id,
                                                             std::uint64_t block_index);

}  // namespace vorne::scheduler::editing
