/*
 * These tests check how a week made earlier is carried into a new one. The week is a list of
 * activity blocks with a start and perhaps a room. It is indexed by activity and block to recover
 * the rooms of locked sessions, or replayed to seed placements. Each project goes through
 * expand_occurrences and build_scheduling_model, and the results are read by occurrence index and
 * model room index. In these projects each activity has one block, so its occurrence index equals
 * its position in the builder chain.
 */
#include "scheduler/generation/generation_previous.hpp"

#include <gtest/gtest.h>

#include "model_probe.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::BlockRelation;
using model::PlacedActivity;
using model::TimeSlot;

// Shorthand for one entry of the earlier week. The start is {day, period}, and leaving out the
// room gives nullopt, which the tests use for an entry without a room.
PlacedActivity at(std::string id, std::uint64_t block_index, TimeSlot start,
                  std::optional<std::string> room = std::nullopt) {
  return {std::move(id), block_index, start, std::move(room)};
}

TEST(PreviousPlacements, IndexKeepsTheLatestRoomedPlacementOfEachBlock) {
  // Block 0 of "a" appears twice, so the later entry at {2, 2} in r2 replaces the one at {0, 0} in
  // r1. Block 0 of "b" has no room and gets no entry, which leaves a size of 1.
  const auto index = index_previous_placements(
      {at("a", 0, {0, 0}, "r1"), at("b", 0, {1, 1}), at("a", 0, {2, 2}, "r2")});
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index.at({"a", 0}).start, (TimeSlot{2, 2}));
  EXPECT_EQ(index.at({"a", 0}).room_id, "r2");
}

TEST(PreviousPlacements, ALockKeepsItsRoomOnlyAtItsPresentSlotWhileTheRoomExists) {
  struct Case {
    const char* name;
    // The earlier placement of the lock. The project below always locks "l" at day 1, period 2 and
    // has only room r1, so each case after the first departs from the kept one in a single
    // respect.
    PlacedActivity previous;
    bool kept;
  };
  const Case cases[] = {
      {"same slot, existing room", at("l", 0, {1, 2}, "r1"), true},
      {"no room", at("l", 0, {1, 2}), false},
      {"lock moved since", at("l", 0, {1, 3}, "r1"), false},
      {"room deleted", at("l", 0, {1, 2}, "gone"), false},
  };
  for (const auto& c : cases) {
    auto project =
        SchoolBuilder()
            .grid(2, 4)
            .room("r1")
            .activity(lesson("free", {"T"}, {}))
            .activity(lesson("l", {"T"}, {}, {block(1, BlockRelation::Free, TimeSlot{1, 2})}))
            .build();
    const auto occurrences = expand_occurrences(project.activities);
    const auto model = build_scheduling_model(project);
    // "free" also has an existing room at this slot, yet it is not locked, so it must never show
    // up in the result, even when the lock itself loses its room.
    const auto rooms = previous_rooms_of_locks(
        occurrences, project, index_previous_placements({c.previous, at("free", 0, {1, 2}, "r1")}),
        model);
    if (c.kept) {
      // Key 1 is the occurrence of "l", since "free" was added first and takes 0. Expecting the
      // whole map also proves that no other session was given a room.
      EXPECT_EQ(rooms, (PreviousRooms{{1, room(model, "r1")}})) << c.name;
    } else {
      EXPECT_TRUE(rooms.empty()) << c.name;
    }
  }
}

// Every session has its own teacher and class, so "plain" and "locked" can share period 0 and no
// entry is turned away by a clash of people.
TEST(SeedExistingPlacements, PutsBackWhatStillFitsAndLeavesTheRestUnplaced) {
  auto fixed = lesson("fixed", {"T1"}, {"c1"});
  fixed.room_id = "r1";
  auto preferring = lesson("preferring", {"T2"}, {"c2"});
  preferring.preferred_room_ids = {"r2"};
  auto grown = lesson("grown", {"T3"}, {"c3"}, {block(3)});
  auto locked = lesson("locked", {"T4"}, {"c4"}, {block(1, BlockRelation::Free, TimeSlot{0, 0})});
  const auto project = SchoolBuilder()
                           .grid(1, 3)
                           .room("r1")
                           .room("r2")
                           .activity(fixed)
                           .activity(preferring)
                           .activity(lesson("plain", {"T5"}, {"c5"}))
                           .activity(grown)
                           .activity(locked)
                           .build();
  const auto occurrences = expand_occurrences(project.activities);
  const auto model = build_scheduling_model(project);
  // Locks are placed before the week is replayed: "locked" is the last activity and the last
  // entry, yet it comes first in the expected placements, at its lock {0, 0} and not at {0, 2}.
  const auto seeded = seed_existing_placements(
      project, occurrences,
      {
          at("fixed", 0, {0, 1}, "deleted"),       // back with its fixed room
          at("preferring", 0, {0, 2}, "deleted"),  // back with its free preferred room
          at("plain", 0, {0, 0}, "deleted"),       // back without a room
          at("plain", 0, {0, 1}),                  // the same block again: skipped
          at("grown", 0, {0, 1}),                  // three periods from period 1 leave the grid
          at("gone", 0, {0, 2}),                   // no such activity
          at("plain", 4, {0, 2}),                  // no such block
          at("locked", 0, {0, 2}),                 // already placed at its lock
      });
  const Index r1 = room(model, "r1");
  const Index r2 = room(model, "r2");
  // The lock names no room and gets none from the forgiving choice: no room has its kind.
  EXPECT_EQ(
      seeded.placements,
      (std::vector<Placement>{{0, 0, 4, kNone}, {0, 1, 0, r1}, {0, 2, 1, r2}, {0, 0, 2, kNone}}));
  // Only "grown", occurrence 3, is listed. The entries for "gone" and for block 4 of "plain" match
  // no occurrence, so they leave nothing behind here.
  EXPECT_EQ(seeded.unplaced, (std::vector<std::size_t>{3}));
}

// A locked lesson keeps the room the given week names for it: given another, the lesson the week
// puts in that room at the same hour would be left out.
TEST(SeedExistingPlacements, ALockTakesTheRoomTheWeekGivesIt) {
  auto locked = lesson("locked", {"T1"}, {"c1"}, {block(1, BlockRelation::Free, TimeSlot{0, 0})});
  locked.preferred_room_ids = {"r1", "r2"};
  auto other = lesson("other", {"T2"}, {"c2"});
  other.preferred_room_ids = {"r1", "r2"};
  const auto project =
      SchoolBuilder().grid(1, 2).room("r1").room("r2").activity(locked).activity(other).build();
  const auto occurrences = expand_occurrences(project.activities);
  const auto model = build_scheduling_model(project);
  // Both rooms are tried because a lock that simply took its first preferred room would pass with
  // r1 and fail with r2.
  for (const char* lock_room : {"r1", "r2"}) {
    SCOPED_TRACE(lock_room);
    const std::string other_room = std::string(lock_room) == "r1" ? "r2" : "r1";
    const auto seeded = seed_existing_placements(
        project, occurrences,
        {at("locked", 0, {0, 0}, lock_room), at("other", 0, {0, 0}, other_room)});
    // Both sessions start at day 0, period 0 with different teachers and classes, so the room is
    // the only thing they can compete for. The lock comes first here too.
    EXPECT_EQ(seeded.placements, (std::vector<Placement>{{0, 0, 0, room(model, lock_room)},
                                                         {0, 0, 1, room(model, other_room)}}));
    EXPECT_TRUE(seeded.unplaced.empty());
  }
}

TEST(SeedExistingPlacements, WithNothingToSeedPlacesOnlyTheLocks) {
  auto a = lesson("a", {"T1"}, {"c1"});
  a.option_group_id = "opt";
  auto b = lesson("b", {"T2"}, {"c2"});
  b.option_group_id = "opt";
  const auto project = SchoolBuilder()
                           .grid(2, 3)
                           .activity(a)
                           .activity(b)
                           .activity(lesson("plain", {"T3"}, {"c3"}))
                           .activity(lesson("locked", {"T4"}, {"c4"},
                                            {block(1, BlockRelation::Free, TimeSlot{1, 1})}))
                           .build();
  // With an empty week, "plain" (occurrence 2) stays out although the grid has space for it:
  // seeding restores earlier starts and does not look for new ones.
  const auto seeded = seed_existing_placements(project, expand_occurrences(project.activities), {});
  std::vector<std::size_t> placed;
  for (const auto& p : seeded.placements) placed.push_back(p.occurrence_index);
  // Sorting makes the check independent of placement order. The unplaced list is compared as
  // returned, so it must come out in ascending occurrence order.
  std::sort(placed.begin(), placed.end());
  // Option-group sessions are left to the search, which joins them to their partners.
  EXPECT_EQ(placed, (std::vector<std::size_t>{3}));
  EXPECT_EQ(seeded.unplaced, (std::vector<std::size_t>{0, 1, 2}));
}

}  // namespace
}  // namespace vorne::scheduler::testing
