// The displacement search's larger moves: option groups that move whole, chains of ejections,
// blocks taking another block's day, the ruin of a class's day, and a common hour cleared for a
// course over a year group.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model_probe.hpp"
#include "scheduler/model/placement.hpp"
#include "school_builder.hpp"
#include "search/displacement_run.hpp"

namespace vorne::scheduler::testing {
namespace {

model::Activity option(std::string id, std::string teacher, std::string set) {
  auto activity = lesson(std::move(id), {std::move(teacher)}, {std::move(set)});
  activity.option_group_id = "opt";
  return activity;
}

TEST(DisplacementSearch, MovesAnOptionGroupThatCannotMeetWhereItsPartnerIs) {
  // "esp" sits at (0, 0), where ar's teacher is away: ar, offered only that start, would stay
  // out for good. The group moves as a whole to a start where both fit; a locked partner stays.
  struct Case {
    const char* name;
    bool locked;
  };
  for (const Case& c : {Case{"movable", false}, Case{"locked", true}}) {
    auto esp = option("esp", "TE", "ge");
    if (c.locked) esp.blocks = {block(1, model::BlockRelation::Free, model::TimeSlot{0, 0})};
    RunState state(SchoolBuilder()
                       .grid(1, 3)
                       .activity(esp)
                       .activity(option("ar", "TA", "ga"))
                       .rule(model::TeacherNotAvailable{"TA", {{0, 0}}})
                       .build());
    state.place(0, 0, 0);
    state.unplaced = {1};
    state.search(50);
    if (c.locked) {
      EXPECT_EQ(state.placements, (std::vector<Placement>{{0, 0, 0, kNone}})) << c.name;
      EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{1})) << c.name;
      continue;
    }
    EXPECT_TRUE(state.unplaced.empty()) << c.name;
    ASSERT_EQ(state.placements.size(), 2u) << c.name;
    EXPECT_EQ(state.placements[0].period, state.placements[1].period) << c.name;
    EXPECT_NE(state.placements[0].period, 0u) << c.name;
  }
}

TEST(DisplacementSearch, ALessonTakesTheStartOfAWholeOptionGroupWhichMeetsAgainElsewhere) {
  // U, a lesson of class ga whose teacher is away at period 1, can only start at 0, where the
  // option group (esp for ge, ar for ga) meets. The whole group leaves, both partners together,
  // and meets again at 1; with a locked partner the group stays and U stays out.
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked);
    auto esp = option("esp", "TE", "ge");
    if (locked) esp.blocks = {block(1, model::BlockRelation::Free, model::TimeSlot{0, 0})};
    RunState state(SchoolBuilder()
                       .grid(1, 2)
                       .activity(esp)
                       .activity(option("ar", "TA", "ga"))
                       .activity(lesson("U", {"TU"}, {"ga"}))
                       .rule(model::TeacherNotAvailable{"TU", {{0, 1}}})
                       .build());
    state.place(0, 0, 0);
    state.place(1, 0, 0);
    state.unplaced = {2};
    state.search(50);
    if (locked) {
      EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{2}));
      continue;
    }
    EXPECT_TRUE(state.unplaced.empty());
    std::sort(state.placements.begin(), state.placements.end(),
              [](const Placement& a, const Placement& b) {
                return a.occurrence_index < b.occurrence_index;
              });
    EXPECT_EQ(state.placements,
              (std::vector<Placement>{{0, 1, 0, kNone}, {0, 1, 1, kNone}, {0, 0, 2, kNone}}));
  }
}

TEST(DisplacementSearch, AMovingGroupDisplacesAnotherGroupAsAWhole) {
  // ar cannot join esp at (0, 0); at (0, 1) it meets x, of another option group, over set ga.
  // x's group leaves for the start the first group left, and everything is placed.
  auto x = lesson("x", {"TX"}, {"ga"});
  x.option_group_id = "other";
  RunState state(SchoolBuilder()
                     .grid(1, 2)
                     .activity(option("esp", "TE", "ge"))
                     .activity(option("ar", "TA", "ga"))
                     .activity(x)
                     .rule(model::TeacherNotAvailable{"TA", {{0, 0}}})
                     .build());
  state.place(0, 0, 0);
  state.place(2, 0, 1);
  state.unplaced = {1};
  state.search(50);
  EXPECT_TRUE(state.unplaced.empty());
  EXPECT_EQ(state.placements,
            (std::vector<Placement>{{0, 1, 0, kNone}, {0, 1, 1, kNone}, {0, 0, 2, kNone}}));
}

TEST(DisplacementSearch, ASessionDisplacedByAMovingGroupTakesTheStartItLeaves) {
  // Class c (one hole at most) holds A (locked), the group's esp, M and N (locked); period 4 is
  // free. ar can join esp neither at period 1 nor at 4, so the group goes to period 2, and M,
  // displaced from there, takes period 1 rather than leaving the timetable.
  const auto locked = [](std::string id, std::string teacher, std::uint64_t period) {
    return lesson(std::move(id), {std::move(teacher)}, {"c"},
                  {block(1, model::BlockRelation::Free, model::TimeSlot{0, period})});
  };
  RunState state(SchoolBuilder()
                     .grid(1, 5)
                     .activity(locked("A", "TA0", 0))
                     .activity(option("esp", "TE", "c"))
                     .activity(lesson("M", {"TM"}, {"c"}))
                     .activity(locked("N", "TN", 3))
                     .activity(option("ar", "TA", "c"))
                     .rule(model::MaxHolesPerDayStudentSet{"c", 1})
                     .rule(model::TeacherNotAvailable{"TA", {{0, 1}, {0, 4}}})
                     .build());
  state.place(0, 0, 0);
  state.place(1, 0, 1);
  state.place(2, 0, 2);
  state.place(3, 0, 3);
  state.unplaced = {4};
  state.search(1);
  EXPECT_TRUE(state.unplaced.empty());
  EXPECT_EQ(state.placements, (std::vector<Placement>{{0, 0, 0, kNone},
                                                      {0, 2, 1, kNone},
                                                      {0, 1, 2, kNone},
                                                      {0, 3, 3, kNone},
                                                      {0, 2, 4, kNone}}));
}

std::vector<Placement> by_session(std::vector<Placement> placements) {
  std::sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
    return a.occurrence_index < b.occurrence_index;
  });
  return placements;
}

TEST(DisplacementSearch, AChainOfTwoEjectionsPlacesWhatNoSingleEjectionMay) {
  // Class ca (no hole allowed) has W, A, X on day 0 and B on day 1. U, of class cu and A's
  // teacher T, can only start at (0, 1), where A is; A alone may not leave (ca's day would keep
  // a hole), and T can only go to (1, 0), where B is. In one iteration the chain moves A to
  // (1, 0) and B to (0, 1), which closes ca's day again. A locked B stops the chain: nothing
  // moves.
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked);
    const auto b_block = locked ? block(1, model::BlockRelation::Free, model::TimeSlot{1, 0})
                                : block(1);
    RunState state(SchoolBuilder()
                       .grid(2, 3)
                       .activity(lesson("W", {"TW"}, {"ca"}))
                       .activity(lesson("A", {"T"}, {"ca"}))
                       .activity(lesson("X", {"TX"}, {"ca"}))
                       .activity(lesson("B", {"T2"}, {"ca"}, {b_block}))
                       .activity(lesson("U", {"T"}, {"cu"}))
                       .rule(model::MaxHolesPerDayStudentSet{"ca", 0})
                       .rule(model::StudentSetNotAvailable{"cu", {{0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}})
                       .rule(model::TeacherNotAvailable{"T", {{0, 0}, {0, 2}, {1, 1}, {1, 2}}})
                       .rule(model::TeacherNotAvailable{"T2", {{1, 1}, {1, 2}}})
                       .build());
    state.place(0, 0, 0).place(1, 0, 1).place(2, 0, 2).place(3, 1, 0);
    state.unplaced = {4};
    const auto before = state.placements;
    state.search(1);
    if (locked) {
      EXPECT_EQ(state.placements, before);
      EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{4}));
      continue;
    }
    EXPECT_TRUE(state.unplaced.empty());
    EXPECT_EQ(by_session(state.placements), (std::vector<Placement>{{0, 0, 0, kNone},
                                                                    {1, 0, 1, kNone},
                                                                    {0, 2, 2, kNone},
                                                                    {0, 1, 3, kNone},
                                                                    {0, 1, 4, kNone}}));
    EXPECT_EQ(set_busy(state.model, "ca", 0), periods_mask({0, 1, 2}));
    EXPECT_EQ(teacher_busy(state.model, "T", 1), periods_mask({0}));
  }
}

TEST(DisplacementSearch, AChainGoesOnThroughTheRoomItsLessonNeeds) {
  // U (teacher T, class cu) may only start at (0, 0) and needs one of the grounds g1 and g2; g2
  // is closed there and H, another class's lesson, holds g1. Teacher and class are free: only
  // the room is in the way. In one iteration the chain takes H out of g1, places U there and H
  // at (1, 0), its teacher's other start; when K, of H's class, stands there, K moves on too.
  // Nobody is left out (a single ejection would place U and leave H out).
  for (const bool deeper : {false, true}) {
    SCOPED_TRACE(deeper);
    model::Activity h = lesson("H", {"TH"}, {"ch"});
    model::Activity u = lesson("U", {"T"}, {"cu"});
    h.preferred_room_ids = u.preferred_room_ids = {"g1", "g2"};
    RunState state(SchoolBuilder()
                       .grid(2, 2)
                       .room("g1")
                       .room("g2")
                       .activity(h)
                       .activity(u)
                       .activity(lesson("K", {"TK"}, {"ch"}))
                       .rule(model::TeacherNotAvailable{"T", {{0, 1}, {1, 0}, {1, 1}}})
                       .rule(model::TeacherNotAvailable{"TH", {{0, 1}, {1, 1}}})
                       .rule(model::RoomNotAvailable{"g2", {{0, 0}}})
                       .build());
    const Index g1 = room(state.model, "g1");
    state.place(0, 0, 0, g1).place(2, deeper ? 1 : 0, deeper ? 0 : 1);
    state.unplaced = {1};
    state.search(1);
    EXPECT_TRUE(state.unplaced.empty());
    const auto placed = by_session(state.placements);
    ASSERT_EQ(placed.size(), 3U);
    EXPECT_EQ(placed[0], (Placement{1, 0, 0, g1}));
    EXPECT_EQ(placed[1], (Placement{0, 0, 1, g1}));
    EXPECT_FALSE(placed[2].day == 1 && placed[2].period == 0);
    const SchedulingModel rebuilt =
        rebuilt_model(state.project, state.occurrences, state.placements);
    EXPECT_EQ(state.model.occupancy().room_busy, rebuilt.occupancy().room_busy);
    EXPECT_EQ(state.model.occupancy().set_busy, rebuilt.occupancy().set_busy);
  }
}

TEST(DisplacementSearch, ABlockOutTakesTheDayOfTheLessonsBlockOfAnotherLength) {
  // F's two blocks (two periods, one period) fall on different days; the one-period block is at
  // (0, 1) and the two-period one is out. Class c (one hole a day at most) has A and E at (0, 0)
  // and (0, 3), B (two periods) and G at (1, 0) and (1, 3), each the one start its teacher has:
  // day 1 has no two free periods running, and the one-period block may not leave day 0 alone
  // (two holes). The out block takes (0, 1) and the one-period block goes to (1, 2). A fixed
  // one-period block keeps a block out.
  for (const bool fixed : {false, true}) {
    SCOPED_TRACE(fixed);
    const auto one = fixed ? block(1, model::BlockRelation::DifferentDay, model::TimeSlot{0, 1})
                           : block(1, model::BlockRelation::DifferentDay);
    const auto only = [](std::string teacher, std::uint64_t day, std::uint64_t period) {
      std::vector<model::TimeSlot> away;
      for (std::uint64_t d = 0; d < 2; ++d) {
        for (std::uint64_t p = 0; p < 4; ++p) {
          if (d != day || p != period) away.push_back({d, p});
        }
      }
      return model::TeacherNotAvailable{std::move(teacher), away};
    };
    RunState state(SchoolBuilder()
                       .grid(2, 4)
                       .activity(lesson("A", {"TA"}, {"c"}))
                       .activity(lesson("E", {"TE"}, {"c"}))
                       .activity(lesson("B", {"TB"}, {"c"}, {block(2)}))
                       .activity(lesson("G", {"TG"}, {"c"}))
                       .activity(lesson("F", {"TF"}, {"c"},
                                        {block(2, model::BlockRelation::DifferentDay), one}))
                       .rule(model::MaxHolesPerDayStudentSet{"c", 1})
                       .rule(only("TA", 0, 0))
                       .rule(only("TE", 0, 3))
                       .rule(only("TB", 1, 0))
                       .rule(only("TG", 1, 3))
                       .build());
    state.place(0, 0, 0).place(1, 0, 3).place(2, 1, 0).place(3, 1, 3).place(5, 0, 1);
    state.unplaced = {4};
    const std::uint64_t made = state.search(50);
    if (fixed) {
      EXPECT_EQ(state.unplaced.size(), 1U);
      continue;
    }
    EXPECT_EQ(made, 1U);
    EXPECT_TRUE(state.unplaced.empty());
    const auto placed = by_session(state.placements);
    ASSERT_EQ(placed.size(), 6U);
    EXPECT_EQ(placed[4], (Placement{0, 1, 4, kNone}));
    EXPECT_EQ(placed[5], (Placement{1, 2, 5, kNone}));
    EXPECT_EQ(set_busy(state.model, "c", 0), periods_mask({0, 1, 2, 3}));
    EXPECT_EQ(set_busy(state.model, "c", 1), periods_mask({0, 1, 2, 3}));
  }
}

TEST(DisplacementSearch, ABlockOutTakesItsSiblingsDayWhileTheSiblingMovesOnByAChain) {
  // F's two blocks (two periods, one period, room r) fall on different days; the one-period
  // block is at (0, 0) in r and the two-period one is out. Class c has A at (0, 1) and three
  // locked lessons on day 1, whose last period alone is free; H, another class's lesson, holds r
  // there and may also start at (1, 0). No start beside the one-period block is free, so the
  // exchange of free starts fails; in one iteration the two-period block takes (0, 2) and the
  // one-period block goes to (1, 3) through r, H moving on to (1, 0). A locked H keeps the block
  // out, and the model as the list says.
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked);
    const auto locked_at = [](std::string id, std::uint64_t period) {
      return lesson(std::move(id), {"TL" + id}, {"c"},
                    {block(1, model::BlockRelation::Free, model::TimeSlot{1, period})});
    };
    model::Activity f = lesson("F", {"TF"}, {"c"},
                               {block(2, model::BlockRelation::DifferentDay),
                                block(1, model::BlockRelation::DifferentDay)});
    model::Activity h =
        lesson("H", {"TH"}, {"ch"},
               {locked ? block(1, model::BlockRelation::Free, model::TimeSlot{1, 3}) : block(1)});
    f.preferred_room_ids = h.preferred_room_ids = {"r"};
    RunState state(SchoolBuilder()
                       .grid(2, 4)
                       .room("r")
                       .activity(lesson("A", {"TA"}, {"c"}))
                       .activity(locked_at("L0", 0))
                       .activity(locked_at("L1", 1))
                       .activity(locked_at("L2", 2))
                       .activity(h)
                       .activity(f)
                       .rule(model::TeacherNotAvailable{"TA", {{0, 0}, {0, 2}, {0, 3}, {1, 3}}})
                       .rule(model::TeacherNotAvailable{
                           "TH", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}}})
                       .build());
    const Index r = room(state.model, "r");
    state.place(0, 0, 1).place(1, 1, 0).place(2, 1, 1).place(3, 1, 2).place(4, 1, 3, r);
    state.place(6, 0, 0, r);
    state.unplaced = {5};
    const std::uint64_t made = state.search(locked ? 1 : 50);
    const SchedulingModel rebuilt =
        rebuilt_model(state.project, state.occurrences, state.placements);
    EXPECT_EQ(state.model.occupancy().room_busy, rebuilt.occupancy().room_busy);
    EXPECT_EQ(state.model.occupancy().set_busy, rebuilt.occupancy().set_busy);
    if (locked) {
      EXPECT_NE(std::find(state.unplaced.begin(), state.unplaced.end(), 5), state.unplaced.end());
      continue;
    }
    EXPECT_EQ(made, 1U);
    EXPECT_TRUE(state.unplaced.empty());
    EXPECT_EQ(by_session(state.placements), (std::vector<Placement>{{0, 1, 0, kNone},
                                                                    {1, 0, 1, kNone},
                                                                    {1, 1, 2, kNone},
                                                                    {1, 2, 3, kNone},
                                                                    {1, 0, 4, r},
                                                                    {0, 2, 5, r},
                                                                    {1, 3, 6, r}}));
  }
}

TEST(DisplacementSearch, TheRuinClearsTheClassOnTheLessonsOpenDayAndOnItsFreeDay) {
  // L, of class c, can only start on day 0 (its teacher is away on days 1 and 2), where c is
  // full; c's one free period is on day 1. The ruin takes c's lessons on those two days out (A
  // and C), whatever the draws, and keeps the locked B, c's full day 2 (D, E) and the other
  // class's X; the displacement then places all of them.
  for (const std::uint64_t seed : {1, 2, 3, 4}) {
    SCOPED_TRACE(seed);
    RunState state(
        SchoolBuilder()
            .grid(3, 2)
            .activity(lesson("A", {"TA"}, {"c"}))
            .activity(lesson("B", {"TB"}, {"c"},
                             {block(1, model::BlockRelation::Free, model::TimeSlot{0, 1})}))
            .activity(lesson("C", {"TC"}, {"c"}))
            .activity(lesson("D", {"TD"}, {"c"}))
            .activity(lesson("E", {"TE"}, {"c"}))
            .activity(lesson("X", {"TX"}, {"d"}))
            .activity(lesson("L", {"TL"}, {"c"}))
            .rule(model::TeacherNotAvailable{"TL", {{1, 0}, {1, 1}, {2, 0}, {2, 1}}})
            .build());
    state.place(0, 0, 0).place(1, 0, 1).place(2, 1, 0).place(3, 2, 0).place(4, 2, 1).place(5, 0, 0);
    state.unplaced = {6};
    GenerationRandom random(seed);
    ruin_around_unplaced(state.project, state.occurrences, state.model, state.placements,
                         state.unplaced, random, 1);
    std::vector<std::size_t> out = state.unplaced;
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<std::size_t>{0, 2, 6}));
    EXPECT_EQ(by_session(state.placements), (std::vector<Placement>{{0, 1, 1, kNone},
                                                                    {2, 0, 3, kNone},
                                                                    {2, 1, 4, kNone},
                                                                    {0, 0, 5, kNone}}));
    EXPECT_EQ(set_busy(state.model, "c", 0), periods_mask({1}));
    EXPECT_EQ(set_busy(state.model, "c", 1), periods_mask({}));
    state.search(100);
    EXPECT_TRUE(state.unplaced.empty());
  }
}

TEST(DisplacementSearch, TheRuinKeepsALessonWhoseAbsenceBreaksARule) {
  // L, of class c, can only start on day 0, where c is full (A, B, F); c's free periods are on
  // day 1 (C), and c may not have lessons on day 2. B's teacher, allowed no hole, teaches class d
  // on either side of B: B stays, the others of days 0 and 1 leave.
  RunState state(
      SchoolBuilder()
          .grid(3, 3)
          .activity(lesson("A", {"TA"}, {"c"}))
          .activity(lesson("B", {"TB"}, {"c"}))
          .activity(lesson("F", {"TF"}, {"c"}))
          .activity(lesson("C", {"TC"}, {"c"}))
          .activity(lesson("Y1", {"TB"}, {"d"}))
          .activity(lesson("Y2", {"TB"}, {"d"}))
          .activity(lesson("L", {"TL"}, {"c"}))
          .rule(model::TeacherNotAvailable{"TL", {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}})
          .rule(model::StudentSetNotAvailable{"c", {{2, 0}, {2, 1}, {2, 2}}})
          .rule(model::MaxHolesPerDayTeacher{"TB", 0})
          .build());
  state.place(0, 0, 0).place(1, 0, 1).place(2, 0, 2).place(3, 1, 0).place(4, 0, 0).place(5, 0, 2);
  state.unplaced = {6};
  for (const std::uint64_t seed : {1, 2, 3, 4}) {
    SCOPED_TRACE(seed);
    RunState ruined = state;
    GenerationRandom random(seed);
    ruin_around_unplaced(ruined.project, ruined.occurrences, ruined.model, ruined.placements,
                         ruined.unplaced, random, 1);
    std::vector<std::size_t> out = ruined.unplaced;
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<std::size_t>{0, 2, 3, 6}));
    EXPECT_EQ(teacher_busy(ruined.model, "TB", 0), periods_mask({0, 1, 2}));
  }
}

TEST(DisplacementSearch, AWholeOptionGroupEjectedByALessonMeetsAgainInTheSameMove) {
  // U, of class ga, can only start at 0, where the option group (esp for ge, ar for ga) meets.
  // In one iteration the whole group leaves and meets again at 2, the one start where both
  // partners fit (esp's teacher is away at 1); with a locked partner the group stays and U stays
  // out.
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked);
    auto esp = option("esp", "TE", "ge");
    if (locked) esp.blocks = {block(1, model::BlockRelation::Free, model::TimeSlot{0, 0})};
    RunState state(SchoolBuilder()
                       .grid(1, 3)
                       .activity(esp)
                       .activity(option("ar", "TA", "ga"))
                       .activity(lesson("U", {"TU"}, {"ga"}))
                       .rule(model::TeacherNotAvailable{"TU", {{0, 1}, {0, 2}}})
                       .rule(model::TeacherNotAvailable{"TE", {{0, 1}}})
                       .build());
    state.place(0, 0, 0).place(1, 0, 0);
    state.unplaced = {2};
    state.search(1);
    if (locked) {
      EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{2}));
      EXPECT_EQ(state.placements, (std::vector<Placement>{{0, 0, 0, kNone}, {0, 0, 1, kNone}}));
      continue;
    }
    EXPECT_TRUE(state.unplaced.empty());
    EXPECT_EQ(by_session(state.placements),
              (std::vector<Placement>{{0, 2, 0, kNone}, {0, 2, 1, kNone}, {0, 0, 2, kNone}}));
    EXPECT_EQ(set_busy(state.model, "ga", 0), periods_mask({0, 2}));
  }
}

// A year group of eight sets, four pairs a-d, each busy four periods of five: the course W
// over all eight may start only at period 0, where the four pairs each have a lesson, and each
// pair's free period is another (a: 1, b: 2, c: 3, d: 4). No chain opens period 0 (four lessons
// are in the way, each alone) and a single ejection leaves them out; in one iteration the pairs'
// lessons are laid out again over the five periods and W is placed. When a's lesson at period 0
// may be nowhere else (its teacher away the other periods), period 0 cannot be cleared and the
// iteration ends with sessions out.
TEST(DisplacementSearch, ACourseOverAYearGroupGetsAnHourItsSetsClearTogether) {
  const std::vector<std::string> pairs[] = {{"s1", "s2"}, {"s3", "s4"}, {"s5", "s6"}, {"s7", "s8"}};
  for (const bool pinned : {false, true}) {
    SCOPED_TRACE(pinned);
    SchoolBuilder school;
    school.grid(1, 5).activity(lesson("W", {"TW"}, {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"}));
    school.rule(model::TeacherNotAvailable{"TW", {{0, 1}, {0, 2}, {0, 3}, {0, 4}}});
    // Lesson (pair p, period h) for every period but the pair's free one, each its own teacher.
    std::vector<std::pair<std::size_t, std::uint64_t>> lessons;
    for (std::size_t pair = 0; pair < 4; ++pair) {
      for (std::uint64_t period = 0; period < 5; ++period) {
        if (period == pair + 1) continue;
        const std::string id = "L" + std::to_string(pair) + std::to_string(period);
        school.activity(lesson(id, {"T" + id}, pairs[pair]));
        lessons.emplace_back(pair, period);
      }
    }
    if (pinned) school.rule(model::TeacherNotAvailable{"TL00", {{0, 1}, {0, 2}, {0, 3}, {0, 4}}});
    RunState state(school.build());
    for (std::size_t l = 0; l < lessons.size(); ++l) state.place(l + 1, 0, lessons[l].second);
    state.unplaced = {0};
    state.search(1);
    if (pinned) {
      EXPECT_FALSE(state.unplaced.empty());
      continue;
    }
    ASSERT_TRUE(state.unplaced.empty());
    EXPECT_EQ(by_session(state.placements).front(), (Placement{0, 0, 0, kNone}));
    for (const std::string set : {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"}) {
      EXPECT_EQ(set_busy(state.model, set, 0), periods_mask({0, 1, 2, 3, 4})) << set;
    }
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
