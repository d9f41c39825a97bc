/*
 * Builds small weeks with a session left out, lets a rematch redistribute the sessions that share
 * a teacher list or a room list, and compares the outcome with the expected week. The rematch
 * changes the placements, the unplaced list and the model together, so the three must describe the
 * same week before the call. Occurrences are numbered in the order the activities are added, with
 * one number for each block. A Placement literal reads day, period, occurrence, room, whereas
 * place takes the occurrence first.
 */
#include "scheduler/generation/rematch.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "model_probe.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"
#include "school_builder.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

// A timetable under repair: the caller's Placements and unplaced list, kept in step with a model.
struct Attempt : WeekUnderTest {
  using WeekUnderTest::WeekUnderTest;

  // The room named by its identifier.
  void place(std::size_t occurrence, std::uint64_t day, std::uint64_t period,
             const char* room_id = nullptr) {
    // Without a room identifier the session is placed with kNone, the value the expected
    // placements carry for sessions that have no room.
    WeekUnderTest::place(occurrence, day, period, room_id ? room(model, room_id) : kNone);
  }
};

// One teacher, two lessons, two periods. Lesson X's class is away at period 1, so X fits only at
// period 0; a greedy order that put Y there first left X out.
TEST(RematchTeacher, PlacesASessionThatTheGreedyOrderLeftOut) {
  // X is occurrence 0 and Y occurrence 1. Both belong to the group of teacher T, so the rematch
  // may lift Y from period 0 to make way for X.
  Attempt attempt(SchoolBuilder()
                      .grid(1, 2)
                      .activity(lesson("X", {"T"}, {"cx"}))
                      .activity(lesson("Y", {"T"}, {"cy"}))
                      .rule(model::StudentSetNotAvailable{"cx", {{0, 1}}})
                      .build());
  attempt.place(1, 0, 0);
  attempt.unplaced = {0};
  // Period 1 is the only one T has free and X is refused there, so no direct placement can help: X
  // gets in only if Y moves.
  ASSERT_FALSE(can_place(attempt.model, attempt.model.activity(0), 1, 0, 1, kNone, kNone));

  rematch_teacher(attempt.occurrences, attempt.model, attempt.placements, attempt.unplaced);

  EXPECT_TRUE(attempt.unplaced.empty());
  EXPECT_EQ(attempt.placements, (std::vector<Placement>{{0, 0, 0, kNone}, {0, 1, 1, kNone}}));
  // The model is checked as well as the list, since a move that updated only one of them would
  // leave later feasibility tests working on a different week.
  EXPECT_EQ(teacher_busy(attempt.model, "T", 0), periods_mask({0, 1}));
}

// X fits only at period 1, where Y is. Moving Y away would leave a hole in its class's day between
// A and B, which that class may not have: the exchange is refused and nothing moves.
TEST(RematchTeacher, KeepsTheDaysOfTheSessionsLeftBehindWithinTheRules) {
  // Y could go only to period 3, as its class has A at 0 and B at 2. That class would then be busy
  // at 0, 2 and 3 with a hole at 1. A and B are taught by others and are not moved, yet the rules
  // of their day still decide whether the exchange stands.
  Attempt attempt(SchoolBuilder()
                      .grid(1, 4)
                      .activity(lesson("X", {"T"}, {"cx"}))
                      .activity(lesson("Y", {"T"}, {"cy"}))
                      .activity(lesson("A", {"U"}, {"cy"}))
                      .activity(lesson("B", {"V"}, {"cy"}))
                      .rule(model::StudentSetNotAvailable{"cx", {{0, 0}, {0, 2}, {0, 3}}})
                      .rule(model::MaxHolesPerDayStudentSet{"cy", 0})
                      .build());
  attempt.place(2, 0, 0);
  attempt.place(1, 0, 1);
  attempt.place(3, 0, 2);
  attempt.unplaced = {0};
  // The sessions were placed at periods 0, 1 and 2, so this copy is already in period order.
  const auto before = attempt.placements;

  rematch_teacher(attempt.occurrences, attempt.model, attempt.placements, attempt.unplaced);

  EXPECT_EQ(attempt.unplaced, (std::vector<std::size_t>{0}));
  // Undoing an exchange may put the group's sessions back at the end of the list. Sorting by
  // period takes that order out of the comparison.
  std::sort(attempt.placements.begin(), attempt.placements.end(),
            [](const Placement& a, const Placement& b) { return a.period < b.period; });
  EXPECT_EQ(attempt.placements, before);
  EXPECT_EQ(set_busy(attempt.model, "cy", 0), periods_mask({0, 1, 2}));
}

// X needs period 0, where Z holds B and Y holds A. X and Y form one group although their room
// lists are written in different orders, so Y can give up A at period 0 and move to period 1. Z is
// fixed to B alone, which is another list, so it stays put.
TEST(RematchRoom, PlacesASessionThatTheGreedyOrderLeftOut) {
  auto x = lesson("X", {"TX"}, {"cx"});
  x.preferred_room_ids = {"A", "B"};
  auto y = lesson("Y", {"TY"}, {"cy"});
  y.preferred_room_ids = {"B", "A"};  // the same room list, in another order
  auto z = lesson("Z", {"TZ"}, {"cz"});
  z.room_id = "B";
  Attempt attempt(SchoolBuilder()
                      .grid(1, 2)
                      .room("A")
                      .room("B")
                      .activity(x)
                      .activity(y)
                      .activity(z)
                      .rule(model::StudentSetNotAvailable{"cx", {{0, 1}}})
                      .build());
  attempt.place(2, 0, 0, "B");
  attempt.place(1, 0, 0, "A");
  attempt.unplaced = {0};

  rematch_room(attempt.occurrences, attempt.model, attempt.placements, attempt.unplaced);

  EXPECT_TRUE(attempt.unplaced.empty());
  const Index a = room(attempt.model, "A");
  // Z keeps the front of the list because it was never lifted. X and Y are added again behind it,
  // and both end up in A, one period apart.
  EXPECT_EQ(
      attempt.placements,
      (std::vector<Placement>{{0, 0, 2, room(attempt.model, "B")}, {0, 0, 0, a}, {0, 1, 1, a}}));
}

// Placing one lesson in exchange for another leaves the count at one, and the exchange still goes
// through. A caller therefore cannot expect a session that was placed before the call to be placed
// after it: here occurrence 0 goes in and occurrence 1 comes out.
TEST(Rematch, AcceptedExchangeMayUnplaceAnotherMember) {
  // One usable slot for two lessons of one teacher: the first member takes it.
  Attempt attempt(SchoolBuilder()
                      .grid(1, 2)
                      .activity(lesson("first", {"T"}, {"c1"}))
                      .activity(lesson("second", {"T"}, {"c2"}))
                      .rule(model::TeacherNotAvailable{"T", {{0, 1}}})
                      .build());
  attempt.place(1, 0, 0);
  attempt.unplaced = {0};
  rematch_teacher(attempt.occurrences, attempt.model, attempt.placements, attempt.unplaced);
  EXPECT_EQ(attempt.placements, (std::vector<Placement>{{0, 0, 0, kNone}}));
  EXPECT_EQ(attempt.unplaced, (std::vector<std::size_t>{1}));
}

// T is free at period 1, but the holder's two blocks, occurrences 2 and 3, keep R busy at both
// periods. The fixed room thus leaves the unplaced session no slot at all, and the group's other
// lesson must not lose its own because of that.
TEST(Rematch, FixedRoomBusyEverywhereGetsNoSlot) {
  auto fixed = lesson("fixed", {"T"}, {"c1"});
  fixed.room_id = "R";
  auto holder = lesson("holder", {"U"}, {"c3"}, {block(1), block(1)});
  holder.room_id = "R";
  Attempt attempt(SchoolBuilder()
                      .grid(1, 2)
                      .room("R")
                      .activity(fixed)
                      .activity(lesson("free", {"T"}, {"c2"}))
                      .activity(holder)
                      .build());
  attempt.place(2, 0, 0, "R");
  attempt.place(3, 0, 1, "R");
  attempt.place(1, 0, 0);
  attempt.unplaced = {0};
  rematch_teacher(attempt.occurrences, attempt.model, attempt.placements, attempt.unplaced);
  EXPECT_EQ(attempt.unplaced, (std::vector<std::size_t>{0}));
  // The free lesson was placed last and would also be last if lifted and added again, so this
  // holds for either path.
  EXPECT_EQ(attempt.placements.back(), (Placement{0, 0, 1, kNone}));
}

// The matching finds no slot for either lesson and would end with none placed instead of one. The
// earlier placement is then put back as it was, without having to pass the feasibility test that
// it fails.
TEST(Rematch, RestoresThePreviousPlacementsAtTheEndWhenTheMatchingDoesWorse) {
  // "forced" sits where its class is away (as a clashing lock may); the matching cannot put it
  // back, so nothing changes but the order of the Placement list.
  Attempt attempt(SchoolBuilder()
                      .grid(1, 1)
                      .activity(lesson("forced", {"T"}, {"away"}))
                      .activity(lesson("other", {"T"}, {"away"}))
                      .activity(lesson("bystander", {"U"}, {"c"}))
                      .rule(model::StudentSetNotAvailable{"away", {{0, 0}}})
                      .build());
  attempt.place(0, 0, 0);
  attempt.place(2, 0, 0);
  attempt.unplaced = {1};
  rematch_teacher(attempt.occurrences, attempt.model, attempt.placements, attempt.unplaced);
  // The bystander has moved to the front: the forced lesson was taken out of the list and added
  // again behind it.
  EXPECT_EQ(attempt.placements, (std::vector<Placement>{{0, 0, 2, kNone}, {0, 0, 0, kNone}}));
  EXPECT_EQ(attempt.unplaced, (std::vector<std::size_t>{1}));
  EXPECT_EQ(teacher_busy(attempt.model, "T", 0), periods_mask({0}));
}

// These sessions are no members of a rematch: one with a lock, one in an option group, and one
// whose activity has no teachers or no rooms to group by.
TEST(Rematch, LeavesLocksGroupsAndUnrelatedSessionsAlone) {
  auto grouped = lesson("grouped", {"T"}, {"g"});
  grouped.option_group_id = "O";
  auto locked =
      lesson("locked", {"T"}, {"l"}, {block(1, model::BlockRelation::Free, model::TimeSlot{0, 0})});
  const auto project = SchoolBuilder()
                           .grid(1, 3)
                           .activity(grouped)
                           .activity(locked)
                           .activity(lesson("nobody", {}, {"n"}))
                           .activity(lesson("roomless", {"T"}, {"r"}))
                           .build();
  const struct {
    const char* name;
    std::vector<std::size_t> unplaced;
    bool by_room;
  } kCases[] = {
      {"nothing unplaced", {}, false},
      {"only locked and grouped sessions unplaced", {0, 1}, false},
      {"an activity without teachers", {2}, false},
      {"an activity without rooms", {3}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new week for each case keeps one case's moves from reaching the next. T has nothing at
    // period 1, so an unchanged unplaced list does not come from a full teacher.
    Attempt attempt(project);
    attempt.place(1, 0, 0);
    attempt.place(3, 0, 2);
    attempt.unplaced = c.unplaced;
    const auto before = attempt.placements;
    if (c.by_room) {
      rematch_room(attempt.occurrences, attempt.model, attempt.placements, attempt.unplaced);
    } else {
      rematch_teacher(attempt.occurrences, attempt.model, attempt.placements, attempt.unplaced);
    }
    // The order is compared too, with no sorting first: where there is nothing to rematch,
    // placements are not even lifted and added again.
    EXPECT_EQ(attempt.placements, before);
    EXPECT_EQ(attempt.unplaced, c.unplaced);
  }
}

// The two pairs name the same teachers in opposite orders and count as one group. T1 alone has a
// different list and stays outside it, though it shares a teacher and so blocks period 1 for both
// pairs.
TEST(Rematch, GroupsMembersByTheirSortedTeacherList) {
  Attempt attempt(SchoolBuilder()
                      .grid(1, 2)
                      .activity(lesson("pair", {"T2", "T1"}, {"c1"}))
                      .activity(lesson("same pair", {"T1", "T2"}, {"c2"}))
                      .activity(lesson("T1 alone", {"T1"}, {"c3"}))
                      .build());
  attempt.place(2, 0, 1);  // not a member: keeps its slot although "pair" could use it
  attempt.place(1, 0, 0);
  attempt.unplaced = {0};
  rematch_teacher(attempt.occurrences, attempt.model, attempt.placements, attempt.unplaced);
  // "same pair" was a member: the first member took the one slot left and it became unplaced.
  EXPECT_EQ(attempt.placements, (std::vector<Placement>{{0, 1, 2, kNone}, {0, 0, 0, kNone}}));
  EXPECT_EQ(attempt.unplaced, (std::vector<std::size_t>{1}));
}

// The activities are compiled against a finished model without being part of its school, so one
// model with two rooms serves all three cases.
TEST(RoomsOfActivity, FixedRoomAloneElsePreferredRoomsSorted) {
  auto model = build_scheduling_model(SchoolBuilder().grid(1, 1).room("A").room("B").build());
  const auto ref = [&](std::optional<std::string> fixed, std::vector<std::string> preferred) {
    auto activity = lesson("x", {"t"}, {});
    activity.room_id = std::move(fixed);
    activity.preferred_room_ids = std::move(preferred);
    return model.compile_activity(activity);
  };
  const Index a = room(model, "A"), b = room(model, "B");
  EXPECT_EQ(rooms_of_activity(model, ref("A", {"B"})), (std::vector<Index>{a}));
  // Sorting makes lists that differ only in order equal. Repeats stay in: B named twice gives two
  // entries.
  EXPECT_EQ(rooms_of_activity(model, ref({}, {"B", "A", "B"})), (std::vector<Index>{a, b, b}));
  // No room named at all gives no list, which a caller must tell apart from a list of rooms before
  // reading it.
  EXPECT_EQ(rooms_of_activity(model, ref({}, {})), std::nullopt);
}

}  // namespace
}  // namespace vorne::scheduler::testing
