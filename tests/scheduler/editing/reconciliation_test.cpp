/*
 * Checks how a stored timetable is brought back in line after its project was edited. Reconciling
 * drops placements that no longer fit, lists the sessions left without a place together with an
 * explanation, and recomputes the score as 100 times the placed sessions over all sessions. The
 * table changes one project and its recorded result together, reconciles, and compares the lists
 * and the score; the tests after it cover rounder counts, a missing timetable, repeated ids and
 * the variant that only rescores.
 */
#include "scheduler/editing/reconciliation.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::GenerationResult;
using model::PlacedActivity;

// The explanation expected for an unplaced session whose activity has none in the recorded result.
constexpr std::string_view kAdded = kSessionAddedOrChanged;

PlacedActivity placed(std::string id, std::uint64_t block, model::TimeSlot start,
                      std::optional<std::string> room = std::nullopt) {
  return {std::move(id), block, start, std::move(room)};
}

// A: two blocks, both placed; B: three blocks, only block 1 placed; a 2 x 4 grid, room r1.
model::Institution two_courses() {
  return SchoolBuilder()
      .grid(2, 4)
      .room("r1")
      .activity(lesson("A", {"T1"}, {"c"}, {block(1), block(1)}))
      .activity(lesson("B", {"T2"}, {"c"}, {block(1), block(1), block(1)}))
      .build();
}

// Three of the five blocks are placed, hence the score of 60. The two entries for B have different
// explanations, "x" and "y", so a case can tell which one is carried over: the later one.
GenerationResult two_courses_timetable() {
  return {.placements = {placed("A", 0, {0, 0}, "r1"), placed("A", 1, {1, 0}, "r1"),
                         placed("B", 1, {0, 1})},
          .unplaced_activity_ids = {"B", "B"},
          .soft_violations = 4,
          .score = 60.0,
          .diagnostics = {"Note du rapport."},
          .unplaced_explanations = {"x", "y"},
          .quality_breakdown = model::QualityBreakdown{80.0, 100.0, 100.0, 100.0}};
}

// Each case works on its own project and result. Unplaced ids are expected in the order of the
// project's activities, one entry per block, with the explanations in step with them.
TEST(ReconcileLastGeneration, BringsTheTimetableInLineWithTheProject) {
  using Change = std::function<void(model::Institution&, GenerationResult&)>;
  // Even without a change the explanations become "y" and "y", since both blocks of B take the
  // last one recorded for it.
  const auto no_change = [](model::Institution&, GenerationResult&) {};
  const std::string added(kAdded);
  const struct {
    const char* name;
    Change change;
    std::vector<PlacedActivity> placements;
    std::vector<std::string> unplaced;
    std::vector<std::string> explanations;
    // Written as placed over total where it is not a round number: with one block of A removed, 2
    // of 4 sessions are placed, which gives 50.
    double score;
  } kCases[] = {
      {"unplaced blocks take the last explanation of their activity",
       no_change,
       two_courses_timetable().placements,
       {"B", "B"},
       {"y", "y"},
       60.0},
      {"a block removed from a placed activity is neither placed nor unplaced",
       [](auto& project, auto&) { project.activities[0].blocks.pop_back(); },
       {placed("A", 0, {0, 0}, "r1"), placed("B", 1, {0, 1})},
       {"B", "B"},
       {"y", "y"},
       100.0 * 2 / 4},
      {"a block added to a placed activity is listed with the text for new sessions",
       [](auto& project, auto&) { project.activities[0].blocks.push_back(block(1)); },
       two_courses_timetable().placements,
       {"A", "B", "B"},
       {added, "y", "y"},
       50.0},
      {"an activity that is gone leaves both lists",
       [](auto& project, auto&) { project.activities.erase(project.activities.begin() + 1); },
       {placed("A", 0, {0, 0}, "r1"), placed("A", 1, {1, 0}, "r1")},
       {},
       {},
       100.0},
      {"a new activity is unplaced with the text for new sessions",
       [](auto& project, auto&) { project.activities.push_back(lesson("N", {"T3"}, {"d"})); },
       two_courses_timetable().placements,
       {"B", "B", "N"},
       {"y", "y", added},
       50.0},
      {"a placement under a new break goes",
       [](auto& project, auto&) { project.time_grid.periods[1].is_break = true; },
       {placed("A", 0, {0, 0}, "r1"), placed("A", 1, {1, 0}, "r1")},
       {"B", "B", "B"},
       {"y", "y", "y"},
       40.0},
      {"a placement on a day that is gone goes",
       [](auto& project, auto&) { project.time_grid.days.pop_back(); },
       {placed("A", 0, {0, 0}, "r1"), placed("B", 1, {0, 1})},
       {"A", "B", "B"},
       {added, "y", "y"},
       40.0},
      {"a block lengthened past the end of the day goes",
       [](auto& project, auto& result) {
         // Starting at period 3 with a length of 2, the block would need period 4, but the grid
         // has only periods 0 to 3. In the next case the start stays at period 1, and a length of
         // 3 covers periods 1 to 3, so the block stays.
         result.placements[2].start.period = 3;
         project.activities[1].blocks[1].duration = 2;
       },
       {placed("A", 0, {0, 0}, "r1"), placed("A", 1, {1, 0}, "r1")},
       {"B", "B", "B"},
       {"y", "y", "y"},
       40.0},
      {"a block lengthened that still fits stays",
       [](auto& project, auto&) { project.activities[1].blocks[1].duration = 3; },
       two_courses_timetable().placements,
       {"B", "B"},
       {"y", "y"},
       60.0},
      {"a room that is gone leaves its placements without a room",
       [](auto& project, auto&) { project.rooms.clear(); },
       {placed("A", 0, {0, 0}), placed("A", 1, {1, 0}), placed("B", 1, {0, 1})},
       {"B", "B"},
       {"y", "y"},
       60.0},
      {"of two placements of one block the first stays",
       [](auto&, auto& result) {
         // The second placement of A's block 0 is on a free slot, so it goes because the block
         // already has one, not because of where it sits.
         result.placements.push_back(placed("A", 0, {1, 3}));
       },
       two_courses_timetable().placements,
       {"B", "B"},
       {"y", "y"},
       60.0},
      {"a placement of an unknown activity or block goes",
       [](auto&, auto& result) {
         result.placements.push_back(placed("Z", 0, {1, 3}));
         // A has only blocks 0 and 1, so index 2 names no block although the activity exists.
         result.placements.push_back(placed("A", 2, {1, 3}));
       },
       two_courses_timetable().placements,
       {"B", "B"},
       {"y", "y"},
       60.0},
      {"more unplaced ids than explanations: only the pairs count",
       [](auto& project, auto& result) {
         project.activities.push_back(lesson("N", {"T3"}, {"d"}));
         // Ids and explanations are paired by position: B with "x" and N with "n". The third id
         // has no partner, so "x" remains the last explanation for B and serves both of its
         // blocks.
         result.unplaced_activity_ids = {"B", "N", "B"};
         result.unplaced_explanations = {"x", "n"};
       },
       two_courses_timetable().placements,
       {"B", "B", "N"},
       {"x", "x", "n"},
       50.0},
      // Sessions as the scheduler expands them.
      {"a block of 0 periods counts one period and goes when that period is a break",
       [](auto& project, auto& result) {
         // Length 0 is treated as one period, so the block occupies period 2 and is hit by the
         // break set there. Without that rule it would cover nothing and stay. A had no recorded
         // explanation, so it gets the text for new sessions.
         project.activities[0].blocks[1].duration = 0;
         result.placements[1].start = {1, 2};
         project.time_grid.periods[2].is_break = true;
       },
       {placed("A", 0, {0, 0}, "r1"), placed("B", 1, {0, 1})},
       {"A", "B", "B"},
       {added, "y", "y"},
       40.0},
      {"a block of 0 periods placed past the grid goes",
       [](auto& project, auto& result) {
         project.activities[0].blocks[1].duration = 0;
         // Period 4 is one past the last of the four, so even a block of length 0 does not fit
         // there.
         result.placements[1].start = {1, 4};
       },
       {placed("A", 0, {0, 0}, "r1"), placed("B", 1, {0, 1})},
       {"A", "B", "B"},
       {added, "y", "y"},
       40.0},
      {"an activity without blocks placed at its block 0 stays placed",
       [](auto& project, auto& result) {
         // An empty block list counts as one session with index 0. The total becomes 6 with 4
         // placed; the next case leaves E unplaced and gives 3 of 6.
         project.activities.push_back(lesson("E", {"T3"}, {"d"}, {}));
         result.placements.push_back(placed("E", 0, {1, 3}));
       },
       {placed("A", 0, {0, 0}, "r1"), placed("A", 1, {1, 0}, "r1"), placed("B", 1, {0, 1}),
        placed("E", 0, {1, 3})},
       {"B", "B"},
       {"y", "y"},
       100.0 * 4 / 6},
      {"an activity without blocks and without placement is one unplaced session",
       [](auto& project, auto&) { project.activities.push_back(lesson("E", {"T3"}, {"d"}, {})); },
       two_courses_timetable().placements,
       {"B", "B", "E"},
       {"y", "y", added},
       50.0},
      {"no activity at all scores 100",
       [](auto& project, auto&) { project.activities.clear(); },
       {},
       {},
       {},
       100.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = two_courses();
    GenerationResult recorded = two_courses_timetable();
    c.change(project, recorded);
    // The project gets a copy, so recorded keeps the values from before the run for the
    // comparisons below.
    project.last_generation = recorded;
    reconcile_last_generation(project);
    ASSERT_TRUE(project.last_generation);
    const GenerationResult& result = *project.last_generation;
    EXPECT_EQ(result.placements, c.placements);
    EXPECT_EQ(result.unplaced_activity_ids, c.unplaced);
    EXPECT_EQ(result.unplaced_explanations, c.explanations);
    // Compared with a small tolerance because scores such as 100 times 4 over 6 have no exact
    // binary value.
    EXPECT_DOUBLE_EQ(result.score, c.score);
    // The report's other figures are the run's own.
    EXPECT_EQ(result.soft_violations, recorded.soft_violations);
    EXPECT_EQ(result.quality_breakdown, recorded.quality_breakdown);
    EXPECT_EQ(result.diagnostics, recorded.diagnostics);
    EXPECT_EQ(result.cancelled, recorded.cancelled);

    // Reconciling must be repeatable: the lists written by the first run are the input of the
    // second, so the explanations it stored have to lead to the same ones again.
    const model::Institution once = project;
    reconcile_last_generation(project);
    EXPECT_EQ(project, once) << "a second run changes nothing";
  }
}

TEST(ReconcileLastGeneration, ScoresTenBlocksWithSevenPlacedAtSeventy) {
  model::Institution project = SchoolBuilder()
                                   .grid(2, 5)
                                   .activity(lesson("A", {"T"}, {"c"}, std::vector(10, block(1))))
                                   .build();
  GenerationResult result;
  for (std::uint64_t index = 0; index < 7; ++index) {
    // Spreads the seven blocks over two days: index 6 lands on day 0, period 3, within the five
    // periods, and no two blocks share a slot.
    result.placements.push_back(placed("A", index, {index % 2, index / 2}));
  }
  project.last_generation = result;
  reconcile_last_generation(project);
  EXPECT_EQ(project.last_generation->score, 70.0);
  // The recorded result listed nothing as unplaced, so the three entries for blocks 7 to 9 come
  // from the project's own blocks.
  EXPECT_EQ(project.last_generation->unplaced_activity_ids, std::vector<std::string>(3, "A"));
}

TEST(ReconcileLastGeneration, LeavesAProjectWithoutTimetableWithoutOne) {
  model::Institution project = two_courses();
  reconcile_last_generation(project);
  EXPECT_EQ(project, two_courses());
}

// Two activities with one id: the placement is judged against the first; both are counted.
TEST(ReconcileLastGeneration, JudgesAPlacementByTheFirstActivityWithItsId) {
  // The first A has only block 0, so the placement of block 1 goes although the second A has such
  // a block. The score counts all three blocks, 1 placed of 3. The unplaced list has a single A,
  // since the kept placement of block 0 answers for that index in both activities.
  model::Institution project = SchoolBuilder()
                                   .grid(1, 4)
                                   .activity(lesson("A", {"T1"}, {"c"}, {block(1)}))
                                   .activity(lesson("A", {"T2"}, {"d"}, {block(1), block(1)}))
                                   .build();
  project.last_generation =
      GenerationResult{.placements = {placed("A", 0, {0, 3}), placed("A", 1, {0, 1})}};
  reconcile_last_generation(project);
  EXPECT_EQ(project.last_generation->placements, std::vector{placed("A", 0, {0, 3})});
  EXPECT_EQ(project.last_generation->unplaced_activity_ids, std::vector<std::string>{"A"});
  EXPECT_DOUBLE_EQ(project.last_generation->score, 100.0 / 3);
}

// Only the score moves, counted over the project's sessions: B and its placement are gone.
TEST(RescoreLastGeneration, CountsThePlacementsOverTheProjectsSessions) {
  model::Institution project = two_courses();
  // Without a timetable there is nothing to score, and the call must not create one.
  rescore_last_generation(project);
  EXPECT_FALSE(project.last_generation);
  project.activities.erase(project.activities.begin() + 1);
  GenerationResult recorded = two_courses_timetable();
  // Removes B's placement by hand, as rescoring counts the placements it finds and is not asked to
  // drop any. That leaves 2 placed of 2 sessions, so 100.
  recorded.placements.pop_back();
  project.last_generation = recorded;
  rescore_last_generation(project);
  GenerationResult expected = recorded;
  expected.score = 100.0;
  // The unplaced ids still name B, which is no longer in the project: rescoring leaves both lists
  // alone, where reconciling would have cleared them.
  EXPECT_EQ(project.last_generation, expected);
  project.activities.push_back(lesson("N", {"T3"}, {"d"}, {block(1), block(1)}));
  rescore_last_generation(project);
  // The two blocks of N raise the total to 4 while 2 stay placed.
  EXPECT_EQ(project.last_generation->score, 50.0);
}

}  // namespace
}  // namespace vorne::scheduler::testing
