#include "scheduler/generation/generation_repair.hpp"

#include <gtest/gtest.h>

#include "model_probe.hpp"
#include "scheduler/model/placement.hpp"
#include "school_builder.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

struct RepairRun : WeekUnderTest {
  using WeekUnderTest::WeekUnderTest;

  void repair(std::uint64_t seed = 1) {
    GenerationRandom random(seed);
    eject_and_repair(occurrences, model, placements, unplaced, random);
    draws = random.draws();
  }

  std::uint64_t draws = 0;
};

TEST(EjectAndRepair, LeavesTheStateAloneWhenNothingMayBeRepaired) {
  // Nothing unplaced; only locked sessions unplaced; only unmovable sessions placed (locked or
  // of an option group) although a free slot waits: every iteration ejects before it places.
  auto locked =
      lesson("locked", {"T"}, {}, {block(1, model::BlockRelation::Free, model::TimeSlot{0, 0})});
  auto grouped = lesson("grouped", {"T2"}, {});
  grouped.option_group_id = "opt";
  RepairRun nothing(SchoolBuilder().grid(1, 3).activity(lesson("a", {"T"}, {})).build());
  nothing.place(0, 0, 1);

  RepairRun only_locked(SchoolBuilder().grid(1, 3).activity(locked).build());
  only_locked.unplaced = {0};

  RepairRun unmovable(SchoolBuilder()
                         .grid(1, 3)
                         .activity(locked)
                         .activity(grouped)
                         .activity(lesson("free", {"T3"}, {}))
                         .build());
  unmovable.place(0, 0, 0);
  unmovable.place(1, 0, 1);
  unmovable.unplaced = {2};

  for (RepairRun* state : {&nothing, &only_locked, &unmovable}) {
    const auto placements = state->placements;
    const auto unplaced = state->unplaced;
    const auto busy = state->model.occupancy().teacher_busy;
    state->repair();
    EXPECT_EQ(state->placements, placements);
    EXPECT_EQ(state->unplaced, unplaced);
    EXPECT_EQ(state->model.occupancy().teacher_busy, busy);
  }
  EXPECT_EQ(nothing.draws, 0u);
  EXPECT_EQ(only_locked.draws, 0u);
}

TEST(EjectAndRepair, SwapsRolesWhenTheEjectedSessionFitsNowhere) {
  // One slot, one teacher: U takes B's slot and B becomes the unplaced one. U belongs to an
  // option group so that later iterations cannot eject it and swap the two back.
  auto u = lesson("U", {"T"}, {});
  u.option_group_id = "opt";
  RepairRun state(SchoolBuilder().grid(1, 1).activity(lesson("B", {"T"}, {})).activity(u).build());
  state.place(0, 0, 0);
  state.unplaced = {1};
  state.repair();
  EXPECT_EQ(state.placements, (std::vector<Placement>{{0, 0, 1, kNone}}));
  EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{0}));
  EXPECT_EQ(teacher_busy(state.model, "T", 0), periods_mask({0}));
}

TEST(EjectAndRepair, PlacesTheUnplacedSessionAndPutsTheEjectedOneBack) {
  // U's teacher is free only at period 1; B shares U's class, so B must return to period 0. U was
  // listed twice: both entries go.
  RepairRun state(SchoolBuilder()
                     .grid(1, 2)
                     .activity(lesson("B", {"T1"}, {"c"}))
                     .activity(lesson("U", {"T2"}, {"c"}))
                     .rule(model::TeacherNotAvailable{"T2", {{0, 0}}})
                     .build());
  state.place(0, 0, 0);
  state.unplaced = {1, 1};
  state.repair();
  EXPECT_EQ(state.placements, (std::vector<Placement>{{0, 0, 0, kNone}, {0, 1, 1, kNone}}));
  EXPECT_TRUE(state.unplaced.empty());
  EXPECT_EQ(teacher_busy(state.model, "T1", 0), periods_mask({0}));
  EXPECT_EQ(teacher_busy(state.model, "T2", 0), periods_mask({1}));
}

TEST(EjectAndRepair, OffersAGroupSessionOnlyItsPartnersStart) {
  // The partner sits at period 2; period 0 is free, but the grouped session may only join it.
  auto a = lesson("a", {"T1"}, {"c1"});
  a.option_group_id = "opt";
  auto b = lesson("b", {"T2"}, {"c2"});
  b.option_group_id = "opt";
  RepairRun state(SchoolBuilder()
                     .grid(1, 3)
                     .activity(a)
                     .activity(b)
                     .activity(lesson("movable", {"T9"}, {"c9"}))
                     .rule(model::TeacherNotAvailable{"T2", {{0, 2}}})
                     .build());
  state.place(0, 0, 2);
  state.place(2, 0, 1);
  state.unplaced = {1};
  for (std::uint64_t seed = 0; seed < 10; ++seed) {
    RepairRun copy = state;
    copy.repair(seed);
    EXPECT_EQ(copy.unplaced, (std::vector<std::size_t>{1}));
    EXPECT_EQ(copy.placements.front(), (Placement{0, 2, 0, kNone}));  // never ejected
  }
}

TEST(EjectAndRepair, NeverTakesOutASessionWhoseAbsenceBreaksARule) {
  for (std::uint64_t seed = 0; seed < 10; ++seed) {
    RepairRun state(hole_guarded_school());
    state.place(0, 0, 0);
    state.place(1, 0, 1);
    state.place(2, 0, 2);
    state.unplaced = {3};
    const auto placements = state.placements;
    state.repair(seed);
    EXPECT_EQ(state.placements, placements);
    EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{3}));
  }
}

TEST(EjectAndRepair, JudgesARemovalOnceTheExchangeIsMade) {
  for (std::uint64_t seed = 0; seed < 5; ++seed) {
    RepairRun state(hole_filled_by_newcomer_school());
    state.place(0, 0, 0);
    state.place(1, 0, 1);
    state.place(2, 0, 2);
    state.unplaced = {3};
    state.repair(seed);
    EXPECT_TRUE(state.unplaced.empty()) << seed;
    EXPECT_EQ(state.placements,
              (std::vector<Placement>{
                  {0, 0, 0, kNone}, {0, 3, 1, kNone}, {0, 2, 2, kNone}, {0, 1, 3, kNone}}))
        << seed;
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
