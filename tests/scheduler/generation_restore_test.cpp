/*
 * Puts a recorded generation result back onto a school edited since, and checks what survives. The
 * table test edits a fresh school and result in each case, then expects either the result back
 * untouched or a reduced timetable with new explanations, score and soft-violation count. A
 * smaller test shows that kept placements influence the explanations. The last one restores
 * through the project's history, where the entry is looked up by id and the outcome lands in
 * last_generation.
 */
#include "scheduler/generation_restore.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "model/generation_score.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::GenerationResult;
using model::PlacedActivity;

// The id and the room are taken by value so they can be moved into the result; the braces follow
// the member order of PlacedActivity. An empty room means the session keeps its slot without a
// room.
PlacedActivity placed(std::string id, std::uint64_t block, model::TimeSlot start,
                      std::optional<std::string> room) {
  return {std::move(id), block, start, std::move(room)};
}

// Class c has a (two blocks) and b; u, for class d, could not be placed.
model::Institution recorded_school() {
  // The cases below reach into this school by position: activity 0 is a, activity 1 is b, and the
  // last room, r2, is the one b uses. Reordering these calls would change what each case edits.
  return SchoolBuilder()
      .grid(2, 3)
      .room("r1")
      .room("r2")
      .activity(lesson("a", {"T1"}, {"c"}, {block(1), block(1)}))
      .activity(lesson("b", {"T2"}, {"c"}))
      .activity(lesson("u", {"T3"}, {"d"}))
      .build();
}

// The score fits the lists: three sessions placed out of four gives 75. The 7 soft violations
// cannot come from this school, which has no rules, so the figure reveals whether a result was
// returned as recorded or counted again.
GenerationResult recorded_result() {
  return {.placements = {placed("a", 0, {0, 0}, "r1"), placed("a", 1, {1, 0}, "r1"),
                         placed("b", 0, {0, 1}, "r2")},
          .unplaced_activity_ids = {"u"},
          .soft_violations = 7,
          .score = 75.0,
          .diagnostics = {"Note enregistrée."},
          .unplaced_explanations = {"Explication enregistrée."},
          .quality_breakdown = model::QualityBreakdown{65.0, 100.0, 100.0, 100.0}};
}

TEST(ReconcileRestoredResult, FitsTheTimetableToTheProjectAsItIsNow) {
  using Change = std::function<void(model::Institution&, GenerationResult&)>;
  // In the lengthened case, b starts at period 1 and now needs periods 1 to 3, but the day stops
  // at period 2, so b loses its place. In the shrunk case only block 1 of a stood on the removed
  // day: block 0 stays placed while a is also listed as unplaced.
  const struct {
    const char* name;
    Change change;
    std::vector<PlacedActivity> placements;  // empty: the result comes back as recorded
    std::vector<std::string> unplaced;
  } kCases[] = {
      {"nothing changed", [](auto&, auto&) {}, {}, {}},
      {"the unplaced listed in another order",
       [](auto& project, auto& result) {
         project.activities.push_back(lesson("v", {"T4"}, {"d"}));
         // The project order would be u, v. Listing v first checks that the same sessions in
         // another order do not count as a change; the explanations are swapped with the ids so
         // that each text stays beside its session.
         result.unplaced_activity_ids = {"v", "u"};
         result.unplaced_explanations = {"deux", "un"};
       },
       {},
       {}},
      {"an activity deleted",
       [](auto& project, auto&) { project.activities.erase(project.activities.begin() + 1); },
       {placed("a", 0, {0, 0}, "r1"), placed("a", 1, {1, 0}, "r1")},
       {"u"}},
      {"a block removed",
       [](auto& project, auto&) { project.activities[0].blocks = {block(1)}; },
       {placed("a", 0, {0, 0}, "r1"), placed("b", 0, {0, 1}, "r2")},
       {"u"}},
      {"the grid shrunk",
       [](auto& project, auto&) { project.time_grid.days.pop_back(); },
       {placed("a", 0, {0, 0}, "r1"), placed("b", 0, {0, 1}, "r2")},
       {"a", "u"}},
      {"a break added under a placement",
       [](auto& project, auto&) { project.time_grid.periods[1].is_break = true; },
       {placed("a", 0, {0, 0}, "r1"), placed("a", 1, {1, 0}, "r1")},
       {"b", "u"}},
      {"a block lengthened past the end of the day",
       [](auto& project, auto&) { project.activities[1].blocks = {block(3)}; },
       {placed("a", 0, {0, 0}, "r1"), placed("a", 1, {1, 0}, "r1")},
       {"b", "u"}},
      {"an activity added",
       [](auto& project, auto&) { project.activities.push_back(lesson("n", {"T4"}, {"e"})); },
       {placed("a", 0, {0, 0}, "r1"), placed("a", 1, {1, 0}, "r1"), placed("b", 0, {0, 1}, "r2")},
       {"u", "n"}},
      {"a room deleted",
       [](auto& project, auto&) { project.rooms.pop_back(); },
       {placed("a", 0, {0, 0}, "r1"), placed("a", 1, {1, 0}, "r1"),
        placed("b", 0, {0, 1}, std::nullopt)},
       {"u"}},
      {"a block placed twice",
       [](auto&, auto& result) {
         // Slot (1, 2) is free for T1, class c and r2, so this entry can only be dropped because
         // block 0 of a already has a placement. The first one wins.
         result.placements.push_back(placed("a", 0, {1, 2}, "r2"));
       },
       {placed("a", 0, {0, 0}, "r1"), placed("a", 1, {1, 0}, "r1"), placed("b", 0, {0, 1}, "r2")},
       {"u"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = recorded_school();
    GenerationResult recorded = recorded_result();
    // The edit must come before the call, and it may touch the recorded result too, so the
    // comparisons below use the edited copy.
    c.change(project, recorded);
    const GenerationResult restored = reconcile_restored_result(project, recorded);
    if (c.placements.empty()) {
      // Whole-result equality also covers the 7 soft violations and the recorded French texts, so
      // any recomputation would show here.
      EXPECT_EQ(restored, recorded);
      continue;
    }
    EXPECT_EQ(restored.placements, c.placements);
    EXPECT_EQ(restored.unplaced_activity_ids, c.unplaced);
    // Explanations pair with unplaced ids by index, so the two lists must have the same length.
    ASSERT_EQ(restored.unplaced_explanations.size(), c.unplaced.size());
    for (const std::string& text : restored.unplaced_explanations) {
      EXPECT_FALSE(text.empty());
      EXPECT_NE(text, "Explication enregistrée.") << "explained against the project as it is";
    }
    // Sessions are counted by block, not by activity. With b deleted, two placements and one
    // unplaced id make three sessions, so the score is that of 2 out of 3.
    const std::size_t sessions = c.placements.size() + c.unplaced.size();
    EXPECT_DOUBLE_EQ(restored.score, model::placement_score(c.placements.size(), sessions));
    EXPECT_EQ(restored.diagnostics, recorded.diagnostics);
    EXPECT_FALSE(restored.cancelled);
    ASSERT_TRUE(restored.quality_breakdown);
    EXPECT_EQ(restored.soft_violations, 0u) << "nothing in this school breaks a rule";
  }
}

// The kept placements are in the model the explanations read: a session whose only slot is
// taken by a kept placement is not told that slot is free.
TEST(ReconcileRestoredResult, ExplainsAgainstTheKeptPlacements) {
  // One slot and one shared teacher: as soon as a holds the slot, b has nowhere to go.
  const model::Institution project = SchoolBuilder()
                                         .grid(1, 1)
                                         .activity(lesson("a", {"T"}, {}))
                                         .activity(lesson("b", {"T"}, {}))
                                         .build();
  // b is missing from both recorded lists, so reconciling has to find it from the project's
  // activities.
  const GenerationResult recorded{.placements = {placed("a", 0, {0, 0}, std::nullopt)}};
  const GenerationResult restored = reconcile_restored_result(project, recorded);
  EXPECT_EQ(restored.placements, recorded.placements);
  ASSERT_EQ(restored.unplaced_activity_ids, (std::vector<std::string>{"b"}));
  model::Institution empty_timetable = project;
  // An empty result leaves both a and b unplaced, which gives the explanation of b when the slot
  // is still free.
  const GenerationResult alone = reconcile_restored_result(empty_timetable, {});
  ASSERT_EQ(alone.unplaced_explanations.size(), 2u);
  // The indexes differ because b is the only unplaced session in the first result but follows a in
  // the second.
  EXPECT_NE(restored.unplaced_explanations[0], alone.unplaced_explanations[1]);
}

TEST(RestoreFromHistory, TakesTheFirstEntryWithTheExactIdAndKeepsTheHistory) {
  model::Institution project = recorded_school();
  GenerationResult first = recorded_result();
  GenerationResult second = recorded_result();
  second.score = 10.0;
  // Two entries share the id x and differ in score, 75 against 10, so the restored result tells
  // which one was taken.
  project.generation_history = {{"x", 1, first}, {"y", 2, second}, {"x", 3, second}};
  const auto history = project.generation_history;

  // Ids match by exact case, and a miss leaves the project without a timetable.
  EXPECT_FALSE(restore_from_history(project, "X"));
  EXPECT_FALSE(project.last_generation);
  EXPECT_TRUE(restore_from_history(project, "x"));
  EXPECT_EQ(project.last_generation, first);
  EXPECT_EQ(project.generation_history, history);
}

}  // namespace
}  // namespace vorne::scheduler::testing
