/*
 * Runs the displacement search on tiny schools where the outcome can be worked out by hand. A test
 * builds a RunState, places some sessions, lists the others as unplaced, calls search and then
 * reads the placements, the unplaced list and the model, which the search changes in place. The
 * fake clock turns the deadline into an iteration budget and its read count shows how many
 * iterations started. The random seed is fixed, so runs repeat exactly.
 */
#include "scheduler/generation_search.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "model_probe.hpp"
#include "scheduler/placement.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A clock that moves one millisecond each time it is read, so a deadline of n milliseconds
// allows exactly n iterations.
struct FakeClock {
  // Shared, because the clock function is copied into the search: the copies must advance the same
  // counter that the tests read afterwards.
  std::shared_ptr<std::uint64_t> reads = std::make_shared<std::uint64_t>(0);
  GenerationClock clock() const {
    // The count is returned before it is increased, so the first read gives 0.
    return [reads = reads] { return Clock::time_point{} + std::chrono::milliseconds((*reads)++); };
  }
  // With a budget of 3, reads 0, 1 and 2 come before the deadline and the fourth read reaches it.
  // A budget of 0 has run out at the first read.
  static Clock::time_point after(std::uint64_t milliseconds) {
    return Clock::time_point{} + std::chrono::milliseconds(milliseconds);
  }
};

// The members depend on their declaration order: occurrences and model are built from project,
// which therefore has to be declared, and so initialised, first.
struct RunState {
  explicit RunState(model::Institution school)
      : project(std::move(school)),
        occurrences(expand_occurrences(project.activities)),
        model(build_scheduling_model(project)) {}

  // Enters a session in both the model and the placement list. The search receives the two
  // together, so a test that filled only one would start from a contradictory state.
  void place(std::size_t occurrence, std::uint64_t day, std::uint64_t period) {
    const auto& o = occurrences[occurrence];
    place_occurrence(model, model.activity(o.activity_index), o.duration, day, period, kNone,
                     model.group_index(o.group));
    // The fields are day, period, occurrence index and room, the order needed to read the literals
    // below: {0, 1, 1, kNone} is occurrence 1 on day 0 at period 1, without a room.
    placements.push_back({day, period, occurrence, kNone});
  }
  // Meant to be called once per state: the clock counter is not reset, so a second call would
  // start with part of its budget already used.
  void search(std::uint64_t iterations, std::function<bool()> is_cancelled = {}) {
    GenerationRandom random(3);
    displacement_search(project, occurrences, model, placements, unplaced, random,
                        {FakeClock::after(iterations), clock.clock(), std::move(is_cancelled)});
    // The generator is local to this call, so its draw count is copied out for the tests.
    draws = random.draws();
  }

  model::Institution project;
  std::vector<Occurrence> occurrences;
  SchedulingModel model;
  std::vector<Placement> placements;
  std::vector<std::size_t> unplaced;
  FakeClock clock;
  std::uint64_t draws = 0;
};

// The start slot given to the block is what locks it. There are no student sets, so such a lesson
// can only clash through its teacher.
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
  // The same locked occurrence is listed twice to check that both entries are dropped, not just
  // the first.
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
  // Occurrence 0 is locked and goes, while occurrence 1 has a free slot but no iteration left to
  // take it.
  late.unplaced = {0, 1};
  late.search(0);
  EXPECT_EQ(late.unplaced, (std::vector<std::size_t>{1}));
  EXPECT_TRUE(late.placements.empty());

  // An unused generator shows that these early steps leave the random sequence of a seed
  // unchanged.
  for (const RunState* state : {&empty, &locked_only, &late}) EXPECT_EQ(state->draws, 0u);
}

TEST(DisplacementSearch, PlacesASessionWithAFreeSlot) {
  // All six slots are open, so the slot chosen depends on the draws and is not checked.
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
  // T is still busy at period 0, now because of U: the model has followed the swap.
  EXPECT_EQ(teacher_busy(state.model, "T", 0), periods_mask({0}));
}

TEST(DisplacementSearch, NeverDisplacesLockedOrGroupedSessions) {
  auto grouped = lesson("g", {"T"}, {});
  grouped.option_group_id = "opt";
  // Each holder shares teacher T with U. The rule closes period 1 to T, so U could only get in by
  // pushing the holder out of period 0, and 50 iterations must not do that.
  for (const model::Activity& holder : {locked_lesson("l", "T", {0, 0}), grouped}) {
    RunState state(SchoolBuilder()
                       .grid(1, 2)
                       .activity(holder)
                       .activity(lesson("U", {"T"}, {}))
                       .rule(model::TeacherNotAvailable{"T", {{0, 1}}})
                       .build());
    state.place(0, 0, 0);
    state.unplaced = {1};
    state.search(50);
    EXPECT_EQ(state.placements, (std::vector<Placement>{{0, 0, 0, kNone}})) << holder.id;
    EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{1})) << holder.id;
  }
}

TEST(DisplacementSearch, OptionGroupPartnersShareSetsButNotTeachers) {
  struct Case {
    const char* name;
    std::vector<std::string> partner_teachers;
    bool placed;
  };
  // Partner a sits at period 1 and period 0 is empty in both cases. With T2, b joins a at period 1
  // although both are for class c. With T1 the teacher is already busy there, and b stays unplaced
  // rather than take period 0 apart from its partner.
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
  // A budget of one iteration leaves no time to put B back by an ordinary move, so its return can
  // only come from the saved best state.
  state.search(1);
  EXPECT_EQ(state.placements, (std::vector<Placement>{{0, 1, 0, kNone}}));
  EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{1}));
  // The busy periods are checked as well as the list, since restoring the placements alone would
  // leave T1 free at period 1.
  EXPECT_EQ(teacher_busy(state.model, "T1", 0), periods_mask({1}));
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
  // The budget is far beyond what the test allows, so only the cancellation can end the run.
  state.search(1000000, [&] {
    ++checks;
    return true;
  });
  // The first true answer is enough; the callback is not asked again.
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
    // Copied before the search, which edits the list in place. Occurrences 0 to 2 fill the first
    // three periods, and after 100 iterations they must still be there in the same order.
    const auto placements = state.placements;
    state.search(100);
    EXPECT_EQ(state.placements, placements);
    EXPECT_EQ(state.unplaced, (std::vector<std::size_t>{3}));
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
