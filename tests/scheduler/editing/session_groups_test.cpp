// The shared pieces of the editing commands: a session expanded into its option group, the
// timetable written after a move, and the model holding the current timetable.

#include <gtest/gtest.h>

#include "editing_fixtures.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::scheduler::editing::testing {
namespace {

// Builds small in-memory schools and checks three steps one at a time: turning a dragged session
// into the sessions that move with it, writing those sessions into the timetable, and testing a
// start against what is already placed. The expansion yields BlockRef values, and the writer takes
// the same type, so the tests hand it written-out lists without calling the expansion first. A
// write touches two states that must agree, the placement in last_generation and the lock in the
// activity's block. The partners here have unlike block lengths, so that a length or index taken
// from the wrong activity shows up in the result.
model::Institution option_school() {
  return SchoolBuilder()
      .grid(2, 4)
      .activity(lesson("alone", {"T0"}, {"c"}))
      .activity(in_option_group("opt", lesson("g1", {"T1"}, {"c"}, {block(1), block(1), block(2)})))
      .activity(in_option_group("opt", lesson("g2", {"T2"}, {"c"}, {block(2), block(1), block(1)})))
      .activity(in_option_group("opt", lesson("g3", {"T3"}, {"c"}, {block(1), block(1)})))
      .activity(in_option_group("OPT", lesson("x", {"T4"}, {"c"}, {block(1), block(1), block(1)})))
      .build();
}

TEST(SessionsToMove, ExpandsASessionIntoItsOptionGroup) {
  const model::Institution project = option_school();
  const struct {
    const char* name;
    const char* activity;
    std::uint64_t block;
    // The third number of a BlockRef is the length of that activity's own block: block 0 of g2
    // lasts two periods while block 0 of g1 and g3 lasts one, so partners can end at different
    // times.
    std::vector<BlockRef> expected;
  } kCases[] = {
      {"an activity without option group moves alone", "alone", 0, {{"alone", 0, 1}}},
      {"partners follow in project order, the dragged session first",
       "g2",
       0,
       {{"g2", 0, 2}, {"g1", 0, 1}, {"g3", 0, 1}}},
      {"a partner without the block is passed over", "g1", 2, {{"g1", 2, 2}, {"g2", 2, 1}}},
      {"option groups differing only by case are not partners", "x", 1, {{"x", 1, 1}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto sessions = sessions_to_move(project.activities, c.activity, c.block);
    ASSERT_TRUE(sessions.ok()) << sessions.error().text;
    EXPECT_EQ(sessions.value(), c.expected);
  }
  EXPECT_EQ(sessions_to_move(project.activities, "nobody", 0).error().text,
            "Activité introuvable.");
  // g3 has blocks 0 and 1 only. Asked for directly, block 2 is an error, whereas the case of g1
  // with block 2 above silently skips g3 as a partner.
  EXPECT_EQ(sessions_to_move(project.activities, "g3", 2).error().text, "Séance introuvable.");
}

TEST(PlaceAndLockSessions, StartsATimetableOnAProjectNeverGenerated) {
  model::Institution project = option_school();
  place_and_lock_sessions(project, {{"alone", 0, 1}}, 1, 2);
  ASSERT_TRUE(project.last_generation);
  // Comparing the whole vector also proves that the new timetable holds nothing but the session
  // that was passed in.
  EXPECT_EQ(project.last_generation->placements, std::vector{placed("alone", 0, 1, 2)});
  EXPECT_EQ(lock_of(project, "alone"), (model::TimeSlot{1, 2}));
}

TEST(PlaceAndLockSessions, MovesAPlacementOrMakesOneInItsActivitysRoom) {
  // Activity "a" stands in a room other than its own r1, and "b" has no placement yet, so one call
  // has to take both the update path and the insert path.
  model::Institution project =
      with_timetable(SchoolBuilder()
                         .grid(1, 4)
                         .activity(with_room(lesson("a", {"T1"}, {"c"}), "r1"))
                         .activity(with_room(lesson("b", {"T2"}, {"d"}), "r2"))
                         .build(),
                     {placed("a", 0, 0, 0, "other")});
  place_and_lock_sessions(project, {{"a", 0, 1}, {"b", 0, 1}}, 0, 3);
  // The update changes the start and keeps "other"; the insert is appended and takes the room its
  // activity names, r2.
  EXPECT_EQ(project.last_generation->placements,
            (std::vector{placed("a", 0, 0, 3, "other"), placed("b", 0, 0, 3, "r2")}));
  EXPECT_EQ(lock_of(project, "a"), (model::TimeSlot{0, 3}));
  EXPECT_EQ(lock_of(project, "b"), (model::TimeSlot{0, 3}));
}

TEST(PlaceAndLockSessions, AnActivityLeavesTheUnplacedListOnceEveryBlockIsPlaced) {
  model::Institution project = SchoolBuilder()
                                   .grid(1, 4)
                                   .activity(lesson("a", {"T1"}, {"c"}, {block(1), block(1)}))
                                   .activity(lesson("b", {"T2"}, {"d"}))
                                   .build();
  // "a" is listed twice, and the explanations match the ids by position, so a removal has to treat
  // both lists alike.
  project.last_generation = model::GenerationResult{.unplaced_activity_ids = {"a", "b", "a"},
                                                    .unplaced_explanations = {"x", "y", "z"}};
  // Block 1 of "a" is still off the grid after this call, so neither of its entries may go yet.
  place_and_lock_sessions(project, {{"a", 0, 1}}, 0, 0);
  EXPECT_EQ(project.last_generation->unplaced_activity_ids,
            (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(project.last_generation->unplaced_explanations,
            (std::vector<std::string>{"x", "y", "z"}));
  // Now both blocks are placed: positions 0 and 2 leave both lists, and "b" stays paired with "y".
  place_and_lock_sessions(project, {{"a", 1, 1}}, 0, 1);
  EXPECT_EQ(project.last_generation->unplaced_activity_ids, std::vector<std::string>{"b"});
  EXPECT_EQ(project.last_generation->unplaced_explanations, std::vector<std::string>{"y"});

  // Lists out of step keep their explanations as they are.
  project.last_generation->unplaced_activity_ids = {"b"};
  // One id against no explanation: removing the same position from both lists would reach past the
  // end of the empty one.
  project.last_generation->unplaced_explanations = {};
  place_and_lock_sessions(project, {{"b", 0, 1}}, 0, 2);
  EXPECT_TRUE(project.last_generation->unplaced_activity_ids.empty());
}

TEST(BuildModelWithTimetable, LeavesOutExcludedSessionsAndPlacementsOffTheGrid) {
  // Block "long" of two periods was placed at the last period before the grid shrank.
  const model::Institution project =
      with_timetable(SchoolBuilder()
                         .grid(1, 4)
                         .activity(lesson("long", {"T"}, {"c"}, {block(2)}))
                         .activity(lesson("short", {"T"}, {"d"}))
                         .activity(lesson("other", {"T"}, {"e"}))
                         .build(),
                     {placed("long", 0, 0, 3), placed("short", 0, 0, 1)});
  const model::Activity& other = project.activities[2];
  // The arguments after the activity are length, day and period. The stale placement of "long"
  // would cover periods 3 and 4 of a four-period day; since it is left out of the model, teacher T
  // counts as free at period 3.
  EXPECT_TRUE(can_place_session_at(project, {}, other, 1, 0, 3));
  EXPECT_FALSE(can_place_session_at(project, {}, other, 1, 0, 1));
  // "short" holds teacher T at period 1, which refuses the call above. Naming its block 0 as
  // excluded lifts it out of the model, as a move must do with the session it is moving.
  EXPECT_TRUE(can_place_session_at(project, {{"short", 0}}, other, 1, 0, 1));
}

}  // namespace
}  // namespace vorne::scheduler::editing::testing
