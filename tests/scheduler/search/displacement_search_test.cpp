#include "scheduler/search/displacement/displacement_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <optional>

#include "model_probe.hpp"
#include "scheduler/model/placement.hpp"
#include "school_builder.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A clock that moves one millisecond each time it is read, so a deadline of n milliseconds
// allows exactly n iterations.
struct FakeClock {
  std::shared_ptr<std::uint64_t> reads = std::make_shared<std::uint64_t>(0);
  GenerationClock clock() const {
    return [reads = reads] { return Clock::time_point{} + std::chrono::milliseconds((*reads)++); };
  }
  static Clock::time_point after(std::uint64_t milliseconds) {
    return Clock::time_point{} + std::chrono::milliseconds(milliseconds);
  }
};

struct RunState : WeekUnderTest {
  using WeekUnderTest::WeekUnderTest;

  std::uint64_t search(std::uint64_t iterations, std::function<bool()> is_cancelled = {},
                       std::atomic<std::uint64_t>* cutoff = nullptr) {
    GenerationRandom random(3);
    const std::uint64_t made = displacement_search(
        project, occurrences, model, placements, unplaced, random,
        {FakeClock::after(iterations), clock.clock(), std::move(is_cancelled)}, {.cutoff = cutoff});
    draws = random.draws();
    return made;
  }

  FakeClock clock;
  std::uint64_t draws = 0;
};

model::Activity locked_lesson(std::string id, std::string teacher, model::TimeSlot at) {
  return lesson(std::move(id), {std::move(teacher)}, {},
                {block(1, model::BlockRelation::Free, at)});
}

TEST(DisplacementSearch, EntryStepsDropLockedEntriesAndDrawNothing) {
  RunState empty(SchoolBuilder().grid(1, 2).activity(lesson("a", {"T"}, {})).build());
  empty.search(100);
  EXPECT_EQ(*empty.clock.reads, 0u);

  RunState locked_only(
      SchoolBuilder().grid(1, 2).activity(locked_lesson("l", "T", {0, 0})).build());
  locked_only.unplaced = {0, 0};
  locked_only.search(100);
  EXPECT_TRUE(locked_only.unplaced.empty());
  EXPECT_TRUE(locked_only.placements.empty());

  // A deadline already passed: only the locked entries go.
  RunState late(SchoolBuilder()
                    .grid(1, 2)
                    .activity(locked_lesson("l", "T", {0, 0}))
                    .activity(lesson("a", {"T2"}, {}))
                    .build());
  late.unplaced = {0, 1};
  late.search(0);
  EXPECT_EQ(late.unplaced, (std::vector<std::size_t>{1}));
  EXPECT_TRUE(late.placements.empty());

  for (const RunState* state : {&empty, &locked_only, &late}) EXPECT_EQ(state->draws, 0u);
}

TEST(DisplacementSearch, PlacesASessionWithAFreeSlot) {
  RunState state(SchoolBuilder().grid(2, 3).activity(lesson("a", {"T"}, {"c"})).build());
  state.unplaced = {0};
  state.search(100);
  EXPECT_TRUE(state.unplaced.empty());
  ASSERT_EQ(state.placements.size(), 1u);
  EXPECT_EQ(state.placements[0].occurrence_index, 0u);
  EXPECT_EQ(*state.clock.reads, 1u);  // the loop ends as soon as nothing is unplaced
}

TEST(DisplacementSearch, DisplacesAMovableSessionAndKeepsAnEqualFinalState) {
  // One slot: U takes it from B in the first iteration. The count is unchanged, so the final
  // state is kept although it differs from the best one.
  RunState state(SchoolBuilder()
                     .grid(1, 1)
                     .activity(lesson("B", {"T"}, {}))
                     .activity(lesson("U", {"T"}, {}))
                     .build());
  state.place(0, 0, 0);
  state.unplaced = {1};
  state.search(1);
  EXPECT_EQ(state.placements, (std::vector<Placement>{{0, 0, 1, kNone}}));
  EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{0}));
  EXPECT_EQ(teacher_busy(state.model, "T", 0), periods_mask({0}));
}

TEST(DisplacementSearch, NeverDisplacesALockedSession) {
  RunState state(SchoolBuilder()
                     .grid(1, 2)
                     .activity(locked_lesson("l", "T", {0, 0}))
                     .activity(lesson("U", {"T"}, {}))
                     .rule(model::TeacherNotAvailable{"T", {{0, 1}}})
                     .build());
  state.place(0, 0, 0);
  state.unplaced = {1};
  state.search(50);
  EXPECT_EQ(state.placements, (std::vector<Placement>{{0, 0, 0, kNone}}));
  EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{1}));
}

TEST(DisplacementSearch, OptionGroupPartnersShareSetsButNotTeachers) {
  struct Case {
    const char* name;
    std::vector<std::string> partner_teachers;
    bool placed;
  };
  const Case cases[] = {{"other teacher", {"T2"}, true}, {"same teacher", {"T1"}, false}};
  for (const auto& c : cases) {
    auto a = lesson("a", {"T1"}, {"c"});
    a.option_group_id = "opt";
    auto b = lesson("b", c.partner_teachers, {"c"});
    b.option_group_id = "opt";
    RunState state(SchoolBuilder().grid(1, 2).activity(a).activity(b).build());
    state.place(0, 0, 1);
    state.unplaced = {1};
    state.search(20);
    EXPECT_EQ(state.unplaced.empty(), c.placed) << c.name;
    if (c.placed) {
      EXPECT_EQ(state.placements.back(), (Placement{0, 1, 1, kNone})) << c.name;
    }
  }
}

TEST(DisplacementSearch, ReturnsToTheBestStateWhenItEndsWorse) {
  // U fits nowhere, so the iteration ejects B, which shares U's class: two unplaced instead of
  // one. The slice ends there and the best state comes back, with the model rebuilt.
  RunState state(SchoolBuilder()
                     .grid(1, 2)
                     .activity(lesson("B", {"T1"}, {"c"}))
                     .activity(lesson("U", {"T2"}, {"c"}))
                     .rule(model::TeacherNotAvailable{"T2", {{0, 0}, {0, 1}}})
                     .build());
  state.place(0, 0, 1);
  state.unplaced = {1};
  state.search(1);
  EXPECT_EQ(state.placements, (std::vector<Placement>{{0, 1, 0, kNone}}));
  EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{1}));
  EXPECT_EQ(teacher_busy(state.model, "T1", 0), periods_mask({1}));
}

// T works one day a week and has three lessons. Day 0 holds two of them, so the one left out
// always takes the place of another there; day 1 takes all three, but only once none is left on
// day 0. Only a kick that ejects the others lets the week move.
std::unique_ptr<RunState> teacher_cycle_week() {
  auto state = std::make_unique<RunState>(SchoolBuilder()
                                              .grid(2, 3)
                                              .activity(lesson("A", {"T"}, {"a"}))
                                              .activity(lesson("B", {"T"}, {"b"}))
                                              .activity(lesson("R", {"T"}, {"r"}))
                                              .rule(model::TeacherMaxDaysPerWeek{"T", 1})
                                              .rule(model::TeacherNotAvailable{"T", {{0, 2}}})
                                              .build());
  state->place(1, 0, 0);
  state->place(2, 0, 1);
  state->unplaced = {0};
  return state;
}

TEST(DisplacementSearch, LeavesACycleByEjectingTheSessionsAroundIt) {
  const auto week = teacher_cycle_week();
  RunState& state = *week;
  state.search(50000);

  EXPECT_TRUE(state.unplaced.empty());
  ASSERT_EQ(state.placements.size(), 3u);
  for (const Placement& p : state.placements) EXPECT_EQ(p.day, 1u);
  EXPECT_EQ(teacher_busy(state.model, "T", 1), periods_mask({0, 1, 2}));
}

// Copies of one week searched side by side share a cutoff: the copy that places everything
// lowers it to the iterations it needed, and a copy stops once it has made that many, so the
// copy kept (fewest iterations) never depends on which thread ran faster.
TEST(DisplacementSearch, ACopyThatPlacesEverythingSetsTheIterationsTheOthersStopAt) {
  std::atomic<std::uint64_t> cutoff{std::numeric_limits<std::uint64_t>::max()};
  const auto first = teacher_cycle_week();
  const std::uint64_t needed = first->search(50000, {}, &cutoff);
  ASSERT_TRUE(first->unplaced.empty());
  ASSERT_GT(needed, 1u);  // the cycle takes a kick: many iterations
  EXPECT_EQ(cutoff.load(), needed);

  // The same copy again reaches the same week at the same count, and leaves the cutoff as it is.
  const auto again = teacher_cycle_week();
  EXPECT_EQ(again->search(50000, {}, &cutoff), needed);
  EXPECT_EQ(again->placements, first->placements);
  EXPECT_EQ(cutoff.load(), needed);

  // A copy still short at the cutoff stops there, its best week kept, and does not lower it.
  std::atomic<std::uint64_t> lower{needed - 1};
  const auto short_of_it = teacher_cycle_week();
  EXPECT_EQ(short_of_it->search(50000, {}, &lower), needed - 1);
  EXPECT_EQ(short_of_it->unplaced.size(), 1u);
  EXPECT_EQ(lower.load(), needed - 1);
}

TEST(DisplacementSearch, SeesACancellationWithin32Iterations) {
  // U never fits and nothing is related to it: the search would spin until its deadline.
  RunState state(SchoolBuilder()
                     .grid(1, 1)
                     .activity(lesson("U", {"T"}, {}))
                     .rule(model::TeacherNotAvailable{"T", {{0, 0}}})
                     .build());
  state.unplaced = {0};
  int checks = 0;
  state.search(1000000, [&] {
    ++checks;
    return true;
  });
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(*state.clock.reads, kCancelCheckInterval);  // iterations 0 to 31 started
  EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{0}));
}

TEST(DisplacementSearch, NeverTakesOutASessionWhoseAbsenceBreaksARule) {
  {
    RunState state(hole_guarded_school());
    state.place(0, 0, 0);
    state.place(1, 0, 1);
    state.place(2, 0, 2);
    state.unplaced = {3};
    const auto placements = state.placements;
    state.search(100);
    EXPECT_EQ(state.placements, placements);
    EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{3}));
  }
}

TEST(DisplacementSearch, JudgesARemovalWithTheSessionInPlace) {
  RunState state(hole_filled_by_newcomer_school());
  state.place(0, 0, 0);
  state.place(1, 0, 1);
  state.place(2, 0, 2);
  state.unplaced = {3};
  state.search(100);
  EXPECT_TRUE(state.unplaced.empty());
  EXPECT_EQ(state.placements,
            (std::vector<Placement>{
                {0, 0, 0, kNone}, {0, 2, 2, kNone}, {0, 1, 3, kNone}, {0, 3, 1, kNone}}));
}

TEST(DisplacementSearch, DisplacesASessionThatFillsTheDayAlready) {
  // U's teacher T gives one lesson a day and is away on day 1; U's class is away at (0, 1). So U
  // can only take (0, 0), which overlaps nothing but is refused while B holds T's one lesson of
  // day 0. B is displaced with it, in the first iteration; a locked B never is.
  struct Case {
    const char* name;
    std::optional<model::TimeSlot> lock;
    std::vector<Placement> placements;
    std::vector<std::size_t> unplaced;
  };
  const Case cases[] = {
      {"movable", std::nullopt, {{0, 0, 1, kNone}}, {0}},
      {"locked", model::TimeSlot{0, 1}, {{0, 1, 0, kNone}}, {1}},
  };
  for (const Case& c : cases) {
    RunState state(
        SchoolBuilder()
            .grid(2, 2)
            .activity(lesson("B", {"T"}, {"b"}, {block(1, model::BlockRelation::Free, c.lock)}))
            .activity(lesson("U", {"T"}, {"u"}))
            .rule(model::MaxActivitiesPerDayTeacher{"T", 1})
            .rule(model::TeacherNotAvailable{"T", {{1, 0}, {1, 1}}})
            .rule(model::StudentSetNotAvailable{"u", {{0, 1}}})
            .build());
    state.place(0, 0, 1);
    state.unplaced = {1};
    state.search(1);
    EXPECT_EQ(state.placements, c.placements) << c.name;
    EXPECT_EQ(state.unplaced, c.unplaced) << c.name;
  }
}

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
