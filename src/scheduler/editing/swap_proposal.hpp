#pragma once

// Swapping a session with the one in its way. When a drop is refused because one session holds
// the cell, that session (the occupant) can go elsewhere so that the dragged session, with its
// option-group partners, takes the cell. The occupant's new start is feasible, leaves its people
// the fewest idle periods, and is drawn at random among the starts of that least cost; the swap
// is judged whole, so a start that would break a rule elsewhere is passed over.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/result.hpp"
#include "model/codec/record.hpp"
#include "model/institution.hpp"
#include "scheduler/editing/session_groups.hpp"
#include "scheduler/generation/generation_random.hpp"

namespace vorne::scheduler::editing {

struct SwapPreview {
  std::string occupant_activity_id;
  std::uint64_t occupant_block_index = 0;
  model::TimeSlot relocated_slot;  // where the occupant would go
  friend bool operator==(const SwapPreview&, const SwapPreview&) = default;
};

// A swap worked out: where each session goes and with which room.
struct SwapPlan {
  SwapPreview preview;
  std::optional<std::string> occupant_room;
  std::vector<BlockRef> moved;  // the dragged session and its partners
  std::vector<std::optional<std::string>> moved_rooms;
};

// The swap for a drop of the session at (day, period), or the text saying why there is none.
// Reads only; draws the occupant's start from `random`.
Result<SwapPlan> plan_swap(const model::Institution& project, const std::string& activity_id,
                           std::uint64_t block_index, std::uint64_t day, std::uint64_t period,
                           GenerationRandom& random);

Result<SwapPreview> propose_swap(const model::Institution& project, const std::string& activity_id,
                                 std::uint64_t block_index, std::uint64_t day, std::uint64_t period,
                                 GenerationRandom& random);

// Works the swap out afresh (its draw may land on another start of the same cost than a preview
// did) and carries it out: the occupant, then the dragged sessions, each locked where it lands.
Status apply_swap(model::Institution& project, const std::string& activity_id,
                  std::uint64_t block_index, std::uint64_t day, std::uint64_t period,
                  GenerationRandom& random);

}  // namespace vorne::scheduler::editing

namespace vorne::model {

// clang-format off
template <>
inline constexpr auto record_of<scheduler::editing::SwapPreview> = record("SwapPreview",
    field("occupant_activity_id", &scheduler::editing::SwapPreview::occupant_activity_id, required),
    field("occupant_block_index", &scheduler::editing::SwapPreview::occupant_block_index, required,
          usize),
    field("relocated_slot", &scheduler::editing::SwapPreview::relocated_slot, required));
// clang-format on

}  // namespace vorne::model
