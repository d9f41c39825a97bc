#include "scheduler/rooms/room_repair_pool.hpp"

#include <unordered_map>

namespace vorne::scheduler {
namespace {

using RoomUse = std::unordered_map<std::string, std::unordered_set<std::string>>;

// Room id to the distinct subjects of the activities that name it, fixed or preferred.
RoomUse room_use(const model::Institution& project) {
  RoomUse use;
  for (const auto& activity : project.activities) {
    if (activity.room_id) use[*activity.room_id].insert(activity.subject_id);
    for (const auto& room : activity.preferred_room_ids) use[room].insert(activity.subject_id);
  }
  return use;
}

// A home room, a room of several subjects, or an untyped room that no one names.
bool shared(const model::Room& room, const RoomUse& use) {
  if (room.main_class_id) return true;
  const auto found = use.find(room.id);
  if (found != use.end()) return found->second.size() >= 2;
  return !room.room_type.has_value();
}

}  // namespace

std::unordered_set<std::string> shared_room_pool(const model::Institution& project) {
  const RoomUse use = room_use(project);
  std::unordered_set<std::string> pool;
  for (const auto& room : project.rooms) {
    if (shared(room, use)) pool.insert(room.id);
  }
  return pool;
}

}  // namespace vorne::scheduler
