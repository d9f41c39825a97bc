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
#include "search/displacement_run.hpp"

namespace vorne::scheduler::testing {
namespace {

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

}  // namespace
}  // namespace vorne::scheduler::testing
