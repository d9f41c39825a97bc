/*
 * Checks how lessons locked to a slot are placed and which room they get. The helpers build a
 * small school with four rooms, expand its activities into occurrences and run
 * place_locked_and_groups on empty results; the tests then compare placements, flags and
 * occupancy. Expected placements give day, period, occurrence index and room, and their order
 * counts, because it shows which pass placed what. Locks that clash are still recorded, whereas a
 * lock that does not fit the grid is left out.
 */
#include "scheduler/model/locked_placement.hpp"

#include <gtest/gtest.h>

#include "model_probe.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

// Teacher and class ids derive from the activity id, so two locks at one slot compete for rooms
// alone unless a test overwrites the teacher or the student sets.
model::Activity locked(const char* id, model::TimeSlot at, std::optional<std::string> fixed = {},
                       std::vector<std::string> preferred = {}, std::uint32_t duration = 1) {
  auto activity = lesson(id, {std::string("t-") + id}, {std::string("c-") + id},
                         {block(duration, model::BlockRelation::Free, at)});
  activity.room_id = std::move(fixed);
  activity.preferred_room_ids = std::move(preferred);
  return activity;
}

struct Run {
  SchedulingModel model;
  std::vector<Placement> placements;
  std::vector<bool> placed;
};

// `previous` maps an occurrence index to a room index: {{2, 1}} says that the third occurrence had
// the second room. The model is returned with the results because placements hold room indexes
// that have to be looked up in it.
Run place_locks(const model::Institution& project, PreviousRooms previous = {}) {
  Run run{build_scheduling_model(project), {}, {}};
  const auto occurrences = expand_occurrences(project.activities);
  run.placed.assign(occurrences.size(), false);
  place_locked_and_groups(occurrences, run.model, run.placements, run.placed, previous);
  return run;
}

// The order of the rooms matters, since tests write some room indexes by hand, such as 1 for Q.
// Period 3 is a break.
SchoolBuilder rooms() {
  SchoolBuilder builder;
  builder.grid(3, 6, {3}).room("R", "Labo R").room("Q", "Salle Q").room("A", "A").room("B", "B");
  return builder;
}

TEST(PlaceLockedAndGroups, LeavesLocksOutsideTheGridUnplaced) {
  // Days run from 0 to 2 and periods from 0 to 5. Two periods from 5 would need period 6, day 3
  // does not exist, and two periods from 2 would cover the break at 3. The fourth lesson has no
  // lock and stays unplaced as well.
  const auto run = place_locks(rooms()
                                   .activity(locked("past-end", {0, 5}, {}, {}, 2))
                                   .activity(locked("far-day", {3, 0}))
                                   .activity(locked("on-break", {0, 2}, {}, {}, 2))
                                   .activity(lesson("free", {"t"}, {"c"}))
                                   .build());
  EXPECT_TRUE(run.placements.empty());
  EXPECT_EQ(run.placed, (std::vector<bool>{false, false, false, false}));
}

// Every lock is placed, clashes included, in the order: previous rooms, matching, listed rooms,
// forgiving choice; within a pass by occurrence order.
TEST(PlaceLockedAndGroups, PlacesClashingLocksPassByPass) {
  auto project = rooms()
                     .activity(locked("first-r", {0, 0}, "R"))
                     .activity(locked("second-r", {0, 0}, "R"))
                     .activity(locked("previous", {0, 0}, "R"))
                     .activity(locked("wide", {0, 0}, {}, {"A", "B"}))
                     .activity(locked("narrow", {0, 0}, {}, {"A"}))
                     .build();
  project.activities[1].teacher_ids = {"t-first-r"};  // the same teacher twice at one slot
  auto run = place_locks(project, {{2, 1}});          // "previous" had room Q there
  const auto& m = run.model;
  const std::vector<Placement> expected{
      {0, 0, 2, room(m, "Q")},  // pass 0, although Q is none of its rooms
      {0, 0, 3, room(m, "B")},  // the matching gives A to the one that can only use A
      {0, 0, 4, room(m, "A")}, {0, 0, 0, room(m, "R")},  // pass 1
      {0, 0, 1, room(m, "R")},  // pass 2: the forgiving choice answers the taken room
  };
  EXPECT_EQ(run.placements, expected);
  EXPECT_EQ(run.placed, std::vector<bool>(5, true));
  // A busy mask has one bit per period, so the teacher's two lessons at period 0 still read as a
  // single bit.
  EXPECT_EQ(teacher_busy(m, "t-first-r", 0), periods_mask({0}));
}

TEST(PlaceLockedAndGroups, GivesEachClashingTeacherLockItsOwnRoom) {
  auto project =
      rooms().activity(locked("x", {1, 1}, "R")).activity(locked("y", {1, 1}, "Q")).build();
  // Both locks now share teacher t-x at day 1, period 1; that clash must not disturb the choice of
  // rooms.
  project.activities[1].teacher_ids = {"t-x"};
  const auto run = place_locks(project);
  EXPECT_EQ(run.placements, (std::vector<Placement>{{1, 1, 0, room(run.model, "R")},
                                                    {1, 1, 1, room(run.model, "Q")}}));
}

TEST(PlaceLockedAndGroups, PreviousRoomTakenFallsThroughToLaterPasses) {
  // Both occurrences want Q in pass 0. The earlier one takes it, and the later one gets A from its
  // preferred rooms instead of sharing Q.
  const auto run = place_locks(rooms()
                                   .activity(locked("holder", {0, 0}, "Q"))
                                   .activity(locked("late", {0, 0}, {}, {"A"}))
                                   .build(),
                               {{0, 1}, {1, 1}});  // both had Q (room index 1) before
  EXPECT_EQ(run.placements, (std::vector<Placement>{{0, 0, 0, room(run.model, "Q")},
                                                    {0, 0, 1, room(run.model, "A")}}));
}

TEST(PlaceLockedAndGroups, MatchesOnlyCompetitorsAndSharesARoomOnce) {
  const struct {
    const char* name;
    std::vector<model::Activity> activities;
    std::vector<Placement> expected;  // rooms as indexes: R 0, Q 1, A 2, B 3
  } kCases[] = {
      {"a single lock takes its first free preferred room in pass 1",
       {locked("solo", {0, 0}, {}, {"B", "A"})},
       {{0, 0, 0, 3}}},
      {"locks on different days: A once by matching, once in pass 1",
       {locked("mon", {0, 0}, {}, {"A"}), locked("tue", {1, 0}, {}, {"A"})},
       {{0, 0, 0, 2}, {1, 0, 1, 2}}},
      {"a lock without rooms is placed without one", {locked("bare", {2, 4})}, {{2, 4, 0, kNone}}},
      {"a taken fixed room gives way to a free preferred room",
       {locked("r-user", {0, 1}, "R"), locked("fallback", {0, 1}, "R", {"A"})},
       {{0, 1, 0, 0}, {0, 1, 1, 2}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto builder = rooms();
    for (const auto& activity : c.activities) builder.activity(activity);
    EXPECT_EQ(place_locks(builder.build()).placements, c.expected);
  }
}

TEST(PlaceLockedAndGroups, PassesTheOptionGroupThrough) {
  auto project = rooms().set("G", model::StudentSetLevel::Group, {"c"}).build();
  auto first = locked("g1", {0, 0});
  first.student_set_ids = {"G"};
  first.option_group_id = "O";
  project.activities.push_back(first);
  const auto run = place_locks(project);
  const auto& m = run.model;
  const Index c = m.rules().student_set_ids.find("c");
  // The lesson names the set G alone, yet the cell of its member class c must carry O: the option
  // group has to reach the occupancy tables along with the lock.
  EXPECT_EQ(m.occupancy().set_group[m.cell(c, 0, 0)], group(m, "O"));
}

}  // namespace
}  // namespace vorne::scheduler::testing
