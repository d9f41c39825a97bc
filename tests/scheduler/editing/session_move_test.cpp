// Moving a session by hand and the free starts of a session: the move obeys the generation's hard
// rules on the day it leaves and over the week as well as at its target, rooms are never shared,
// option-group partners go along, and every start listed as free is a start the move accepts.

#include <gtest/gtest.h>

#include "editing_fixtures.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::scheduler::editing::testing {
namespace {

// Drives move_block and check_slot_availability over small timetables where one rule at a time
// decides the answer. A successful move writes the start, the room and the lock of the session and
// its partners; a refused one must leave the project equal to a copy taken beforehand. Several
// tests put the same start to both functions, so the list offered and the moves accepted cannot
// drift apart unnoticed. Where both are asked about one project, the list is read first if the
// move may succeed, because a move changes what is free.
const char* const kConflict =
    "Conflit : ce créneau est déjà occupé ou interdit par une contrainte \"dure\".";

// Returns the builder and not a finished school, so each case can build its own. r1 and r2 share a
// kind and the lab has another, which limits what may replace r1. "o1" and "o2" have teachers and
// classes of their own, so they can get in the way of a move only through a room.
SchoolBuilder rooms_school() {
  return SchoolBuilder()
      .grid(2, 4)
      .room("r1", "Salle 1", "salle")
      .room("r2", "Salle 2", "salle")
      .room("lab", "Labo", "labo")
      .activity(with_preferred_rooms(lesson("maths", {"T1"}, {"c1"}), {"r1"}))
      .activity(with_room(lesson("physics", {"T2"}, {"c2"}), "lab"))
      .activity(lesson("o1", {"T3"}, {"c3"}))
      .activity(lesson("o2", {"T4"}, {"c4"}));
}

TEST(MoveBlock, KeepsTheRoomOnlyWhereItIsFree) {
  const struct {
    const char* name;
    const char* moved;
    // These stand at day 1, period 0, the start the session is moved to, and serve to occupy rooms
    // there.
    std::vector<model::PlacedActivity> others;
    // An empty value means the move succeeds and leaves the session without a room. With r1 and r2
    // both taken, "maths" does not fall back to the lab, although it is free.
    std::optional<std::string> room;
  } kCases[] = {
      {"its room, free at the new start, is kept", "maths", {}, "r1"},
      {"its room taken there: the first free room of its kind",
       "maths",
       {placed("o1", 0, 1, 0, "r1")},
       "r2"},
      {"every room it may use taken: no room",
       "maths",
       {placed("o1", 0, 1, 0, "r1"), placed("o2", 0, 1, 0, "r2")},
       std::nullopt},
      {"a room other than its activity's own is kept where free", "physics", {}, "r2"},
      {"that room taken there: its activity's own room",
       "physics",
       {placed("o1", 0, 1, 0, "r2")},
       "lab"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<model::PlacedActivity> placements = c.others;
    placements.push_back(placed("maths", 0, 0, 0, "r1"));
    // "physics" starts in r2 although its activity names the lab, so keeping the present room and
    // returning to the activity's own room give different results.
    placements.push_back(placed("physics", 0, 0, 1, "r2"));
    model::Institution project = with_timetable(rooms_school().build(), placements);
    ASSERT_TRUE(move_block(project, c.moved, 0, 1, 0).ok());
    EXPECT_EQ(placement_of(project, c.moved)->room_id, c.room);
    EXPECT_EQ(placement_of(project, c.moved)->start, (model::TimeSlot{1, 0}));
  }
}

TEST(MoveBlock, OnItsOwnStartLocksWithoutATest) {
  // Two sessions of one teacher in one slot: a timetable at fault, as a restored one can be.
  model::Institution project = with_timetable(SchoolBuilder()
                                                  .grid(1, 3)
                                                  .activity(lesson("a", {"T"}, {"c1"}))
                                                  .activity(lesson("b", {"T"}, {"c2"}))
                                                  .build(),
                                              {placed("a", 0, 0, 1), placed("b", 0, 0, 1)});
  const auto before = project.last_generation;
  // Teacher T already has "b" in this slot, so a feasibility test would refuse the start. Dropping
  // a session where it stands skips that test and only adds the lock.
  ASSERT_TRUE(move_block(project, "a", 0, 0, 1).ok());
  EXPECT_EQ(project.last_generation, before);
  EXPECT_EQ(lock_of(project, "a"), (model::TimeSlot{0, 1}));
  // A real move is tested, and passes because T is free at period 2. It also sets up the next
  // line, where "b" meets "a" at that same period.
  EXPECT_EQ(move_block(project, "a", 0, 0, 2).ok(), true);
  EXPECT_EQ(move_block(project, "b", 0, 0, 2).error().text, kConflict);
}

TEST(MoveBlock, PartnersMoveAndLockTogetherOrNotAtAll) {
  // The partners start apart, g1 at period 0 and g2 at period 1. The flag puts another lesson of
  // g2's teacher at period 0, exactly where g2 would have to join g1.
  const auto school = [](bool partner_teacher_busy) {
    std::vector<model::PlacedActivity> placements{placed("g1", 0, 0, 0), placed("g2", 0, 0, 1)};
    if (partner_teacher_busy) placements.push_back(placed("busy", 0, 0, 0));
    return with_timetable(SchoolBuilder()
                              .grid(1, 3)
                              .activity(in_option_group("opt", lesson("g1", {"T1"}, {"c"})))
                              .activity(in_option_group("opt", lesson("g2", {"T2"}, {"c"})))
                              .activity(lesson("busy", {"T2"}, {"d"}))
                              .build(),
                          placements);
  };
  // g1 stands on its own start; its partner is tested there.
  model::Institution refused = school(true);
  const model::Institution before = refused;
  EXPECT_EQ(move_block(refused, "g1", 0, 0, 0).error().text, kConflict);
  // The refusal comes from the partner, yet g1 must not keep a lock either: the sessions are
  // tested before anything is written.
  EXPECT_EQ(refused, before);

  model::Institution moved = school(false);
  // g1 keeps its start and only gains a lock, while g2 is brought from period 1 to period 0.
  ASSERT_TRUE(move_block(moved, "g1", 0, 0, 0).ok());
  for (const char* id : {"g1", "g2"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(placement_of(moved, id)->start, (model::TimeSlot{0, 0}));
    EXPECT_EQ(lock_of(moved, id), (model::TimeSlot{0, 0}));
  }
}

TEST(MoveBlock, PartnersAreTestedAgainstOneAnotherToo) {
  // Two courses of one option group that need the same room cannot meet together.
  model::Institution project = with_timetable(
      SchoolBuilder()
          .grid(1, 3)
          .room("lab")
          .activity(in_option_group("opt", with_room(lesson("g1", {"T1"}, {"c"}), "lab")))
          .activity(in_option_group("opt", with_room(lesson("g2", {"T2"}, {"c"}), "lab")))
          .build(),
      {});
  // The timetable is empty, so the clash can only come from the two partners both needing the lab.
  // A room named by the activity is a hard need here, unlike the preferred room of "maths", which
  // can be replaced.
  EXPECT_EQ(move_block(project, "g1", 0, 0, 0).error().text, kConflict);
  // The clash follows the pair to any of the three periods, so the list is empty, which is a valid
  // answer and not an error.
  EXPECT_TRUE(check_slot_availability(project, "g1", 0).value().empty());
}

TEST(MoveBlock, OnAProjectNeverGeneratedStartsItsTimetable) {
  model::Institution project =
      SchoolBuilder().grid(1, 3).activity(lesson("a", {"T"}, {"c"})).build();
  ASSERT_TRUE(move_block(project, "a", 0, 0, 2).ok());
  // The move has to create last_generation itself, and the new timetable holds just the moved
  // session.
  EXPECT_EQ(project.last_generation->placements, std::vector{placed("a", 0, 0, 2)});
}

// The class may have no hole: taking B out of the middle of the day would leave one.
model::Institution hole_school() {
  // A, B and C fill periods 0, 1 and 2 of day 0, and day 1 is empty. Only B has a lesson on both
  // sides, so only its departure opens a hole.
  return with_timetable(SchoolBuilder()
                            .grid(2, 3)
                            .activity(lesson("A", {"TA"}, {"c"}))
                            .activity(lesson("B", {"TB"}, {"c"}))
                            .activity(lesson("C", {"TC"}, {"c"}))
                            .rule(model::MaxHolesPerDayStudentSet{"c", 0})
                            .build(),
                        {placed("A", 0, 0, 0), placed("B", 0, 0, 1), placed("C", 0, 0, 2)});
}

TEST(MoveBlock, KeepsTheRulesOfTheDayItLeaves) {
  // Locked sessions left behind keep their rules too: a lock only says where a generation starts.
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "A and C locked" : "nothing locked");
    model::Institution project = hole_school();
    if (locked) {
      // The locks match the present placements, so they add no conflict of their own and the
      // outcome has to be the same in both rounds.
      activity_named(project, "A").blocks[0].locked_slot = model::TimeSlot{0, 0};
      activity_named(project, "C").blocks[0].locked_slot = model::TimeSlot{0, 2};
    }
    const model::Institution before = project;
    // The target itself is free and breaks nothing on day 1. The refusal comes from day 0, where A
    // at 0 and C at 2 would surround an empty period 1.
    EXPECT_EQ(move_block(project, "B", 0, 1, 0).error().text, kConflict);
    EXPECT_EQ(project, before);
    // Just B's present start is left: periods 0 and 2 of day 0 are taken by the same class, and
    // any start on day 1 opens the hole.
    EXPECT_EQ(check_slot_availability(project, "B", 0).value(),
              (std::vector<model::TimeSlot>{{0, 1}}));
    EXPECT_TRUE(move_block(project, "B", 0, 0, 1).ok());
  }
  model::Institution project = hole_school();
  // C is at the end of the day, so A and B stay adjacent at 0 and 1 and the class has no hole on
  // either day.
  EXPECT_TRUE(move_block(project, "C", 0, 1, 0).ok());
}

TEST(MoveBlock, LeavesNoHardWeekRuleWorseThanItWas) {
  // T must teach at least two periods on a day he teaches.
  const auto school = [](std::vector<model::PlacedActivity> placements) {
    return with_timetable(SchoolBuilder()
                              .grid(2, 3)
                              .activity(lesson("a", {"T"}, {"c1"}))
                              .activity(lesson("b", {"T"}, {"c2"}))
                              .activity(lesson("x", {"T"}, {"c3"}))
                              .activity(lesson("y", {"U"}, {"c4"}))
                              .rule(model::MinActivitiesPerDayTeacher{"T", 2})
                              .build(),
                          std::move(placements));
  };
  // T has two lessons on day 0 and one on day 1, so this timetable already breaks the rule. Moves
  // are judged against that state, not against a perfect week.
  const std::vector kFull{placed("a", 0, 0, 0), placed("b", 0, 0, 1), placed("x", 0, 1, 0),
                          placed("y", 0, 1, 1)};
  // In the first row T goes from 2 and 0 lessons to 1 and 1, which makes two short days out of
  // none. Sending "x" to day 0 gives 3 and 0, and a day without lessons is not short. Sending "a"
  // to day 1 turns 2 and 1 into 1 and 2, still one short day.
  const struct {
    const char* name;
    std::vector<model::PlacedActivity> placements;
    const char* moved;
    model::TimeSlot to;
    bool accepted;
  } kCases[] = {
      {"leaving two short days", {placed("a", 0, 0, 0), placed("b", 0, 0, 1)}, "b", {1, 0}, false},
      {"within the day", {placed("a", 0, 0, 0), placed("b", 0, 0, 1)}, "b", {0, 2}, true},
      {"a short day stays as short", kFull, "x", {1, 2}, true},
      {"a short day filled", kFull, "x", {0, 2}, true},
      {"the short day moves to another day: no worse", kFull, "a", {1, 2}, true},
      {"a lesson of another teacher", kFull, "y", {0, 2}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = school(c.placements);
    // Read before the move, since a successful move would change the placements that the list is
    // computed from.
    const auto free = check_slot_availability(project, c.moved, 0).value();
    // One expected value serves both functions, so a start that is listed but refused, or accepted
    // but not listed, fails the case.
    EXPECT_EQ(std::find(free.begin(), free.end(), c.to) != free.end(), c.accepted);
    EXPECT_EQ(move_block(project, c.moved, 0, c.to.day, c.to.period).ok(), c.accepted);
  }
}

TEST(MoveBlock, SpreadsNoShortDayOverANewDay) {
  // Day 1 is short by two periods of the minimum of three. Moving a lesson from day 0 to day 1
  // keeps the total shortfall at two, but leaves two short days: the report lists one breach
  // more. The feasibility test cannot see daily minimums, so only the week check refuses it.
  const std::vector kWeek{placed("a", 0, 0, 0), placed("b", 0, 0, 1), placed("x", 0, 0, 2),
                          placed("y", 0, 1, 0)};
  // The four lessons share teacher T and class c1, so the same placements test the teacher rule
  // and the class rule. The accepted target, period 3 of day 0, keeps three lessons on that day.
  const struct {
    const char* name;
    model::ConstraintKind rule;
    model::TimeSlot to;
    bool accepted;
  } kCases[] = {
      {"teacher: a second short day", model::MinActivitiesPerDayTeacher{"T", 3}, {1, 1}, false},
      {"teacher: within its day", model::MinActivitiesPerDayTeacher{"T", 3}, {0, 3}, true},
      {"class: a second short day", model::MinActivitiesPerDayStudentSet{"c1", 3}, {1, 1}, false},
      {"class: within its day", model::MinActivitiesPerDayStudentSet{"c1", 3}, {0, 3}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = with_timetable(SchoolBuilder()
                                                    .grid(2, 4)
                                                    .activity(lesson("a", {"T"}, {"c1"}))
                                                    .activity(lesson("b", {"T"}, {"c1"}))
                                                    .activity(lesson("x", {"T"}, {"c1"}))
                                                    .activity(lesson("y", {"T"}, {"c1"}))
                                                    .rule(c.rule)
                                                    .build(),
                                                kWeek);
    const auto free = check_slot_availability(project, "a", 0).value();
    EXPECT_EQ(std::find(free.begin(), free.end(), c.to) != free.end(), c.accepted);
    EXPECT_EQ(move_block(project, "a", 0, c.to.day, c.to.period).ok(), c.accepted);
  }
}

TEST(CheckSlotAvailability, ListsStartsInGridOrderWithAFreePreferredRoom) {
  // "q" holds the only preferred room of "p" at (0, 1); period 2 is a break.
  const model::Institution project =
      with_timetable(SchoolBuilder()
                         .grid(2, 4, {2})
                         .room("r1", "Salle 1", "salle")
                         .room("r2", "Salle 2", "salle")
                         .activity(with_preferred_rooms(lesson("p", {"T1"}, {"c1"}), {"r1"}))
                         .activity(lesson("q", {"T2"}, {"c2"}))
                         .build(),
                     {placed("p", 0, 0, 0, "r1"), placed("q", 0, 0, 1, "r1")});
  // Period 1 of day 0 is missing because r1 is taken there, although r2 is free. The list is thus
  // stricter than move_block, which gives "maths" another room of the kind in the same situation:
  // a start missing here is not always one the move refuses. The present start is listed, since
  // the session does not block itself.
  EXPECT_EQ(check_slot_availability(project, "p", 0).value(),
            (std::vector<model::TimeSlot>{{0, 0}, {0, 3}, {1, 0}, {1, 1}, {1, 3}}));
  EXPECT_EQ(check_slot_availability(project, "nobody", 0).error().text, "Activité introuvable.");
  // "p" has a single block, so index 1 is past the end and gives an error, not an empty list.
  EXPECT_EQ(check_slot_availability(project, "p", 1).error().text, "Séance introuvable.");
}

TEST(CheckSlotAvailability, TestsTheOptionGroupPartnersAtEachStart) {
  // T1 is free all week, so whatever is missing from g1's list on day 1 is missing because of its
  // partner's teacher.
  model::Institution project =
      with_timetable(SchoolBuilder()
                         .grid(2, 2)
                         .activity(in_option_group("opt", lesson("g1", {"T1"}, {"c"})))
                         .activity(in_option_group("opt", lesson("g2", {"T2"}, {"c"})))
                         .rule(model::TeacherNotAvailable{"T2", {{1, 0}, {1, 1}}})
                         .build(),
                     {placed("g1", 0, 0, 0), placed("g2", 0, 0, 0)});
  // Both starts of day 1 drop out through T2, and the move below refuses one of them for the same
  // reason.
  EXPECT_EQ(check_slot_availability(project, "g1", 0).value(),
            (std::vector<model::TimeSlot>{{0, 0}, {0, 1}}));
  EXPECT_EQ(move_block(project, "g1", 0, 1, 0).error().text, kConflict);
}

// No period is written between "12h-13h" and "15h-16h": a two-hour session is never moved
// across the lunch, and is not offered there.
TEST(MoveBlock, NeverSpansAGapInTheGridsClock) {
  model::Institution project = with_timetable(
      SchoolBuilder().grid(1, 4).activity(lesson("a", {"T"}, {"c"}, {block(2)})).build(),
      {placed("a", 0, 0, 0)});
  const char* labels[] = {"11h-12h", "12h-13h", "15h-16h", "16h-17h"};
  for (std::size_t period = 0; period < 4; ++period) {
    // The labels are set after the build, and they alone place the gap: periods 1 and 2 are
    // neighbours by index but lie two hours apart by their text.
    project.time_grid.periods[period].label = labels[period];
  }
  // Start 0 covers 11h to 13h and start 2 covers 15h to 17h. Start 1 would cross the gap, and
  // start 3 would run past the end of the day.
  EXPECT_EQ(check_slot_availability(project, "a", 0).value(),
            (std::vector<model::TimeSlot>{{0, 0}, {0, 2}}));
  // No other session is on the grid, so only the gap can refuse this start, and it has its own
  // message, distinct from kConflict.
  EXPECT_EQ(move_block(project, "a", 0, 0, 1).error().text,
            "Impossible de placer un cours à cheval sur une interruption entre deux créneaux.");
  ASSERT_TRUE(move_block(project, "a", 0, 0, 2).ok());
  EXPECT_EQ(placement_of(project, "a")->start, (model::TimeSlot{0, 2}));
}

}  // namespace
}  // namespace vorne::scheduler::editing::testing
