#include "scheduler/rooms/room_repair_pool.hpp"

#include <gtest/gtest.h>

#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using Pool = std::unordered_set<std::string>;

model::Activity of_subject(const char* id, const char* subject, std::optional<std::string> fixed,
                           std::vector<std::string> preferred = {}) {
  auto activity = lesson(id, {"t"}, {"c"});
  activity.subject_id = subject;
  activity.room_id = std::move(fixed);
  activity.preferred_room_ids = std::move(preferred);
  return activity;
}

TEST(SharedRoomPool, SharesHomeRoomsMixedRoomsAndPlainRooms) {
  EXPECT_EQ(shared_room_pool(SchoolBuilder().activity(lesson("x", {"t"}, {"c"})).build()), Pool{});

  auto project = SchoolBuilder()
                     .room("home", "Salle 6e A", "Labo")
                     .room("lab", "Labo SVT")
                     .room("mixed", "Salle 12")
                     .room("plain", "Salle 13")
                     .room("gym", "Gymnase", "Sport")
                     .room("named-home", "Salle 6e B")
                     .activity(of_subject("svt-1", "svt", "lab"))
                     .activity(of_subject("svt-2", "svt", {}, {"lab", "lab"}))
                     .activity(of_subject("maths", "maths", "mixed"))
                     .activity(of_subject("fr", "fr", {}, {"mixed", "ghost-room"}))
                     .activity(of_subject("pc", "pc", "named-home"))
                     .build();
  project.rooms[0].main_class_id = "c";
  project.rooms[5].main_class_id = "c2";
  // A home room whatever its use; a room of two subjects (fixed for one, preferred for the
  // other); an untyped room no one names. Not the one-subject laboratory nor the unnamed gym.
  EXPECT_EQ(shared_room_pool(project), (Pool{"home", "mixed", "plain", "named-home"}));
}

}  // namespace
}  // namespace vorne::scheduler::testing
