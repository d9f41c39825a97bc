#pragma once

// The shared room pool: the rooms that may be given to a class lesson whose activity names no
// room of its own. Home rooms of classes, rooms that several subjects use and plain unnamed
// rooms are shared; a room that one subject keeps for itself, or a typed room no one names
// (a laboratory, a gym), is not.

#include <string>
#include <unordered_set>

#include "model/institution.hpp"

namespace vorne::scheduler {

// Ids of the project's rooms in the pool; computed afresh on each call.
std::unordered_set<std::string> shared_room_pool(const model::Institution& project);

}  // namespace vorne::scheduler
