/*
 * Restores a timetable from the project's history by id and checks the result stored in
 * last_generation. One test uses an unchanged school to see which entry is picked; the other edits
 * the school first, so the stored result has to be adapted to it. Both check that the history
 * itself is left as it was.
 */
#include "scheduler/history/generation_restore.hpp"

#include <gtest/gtest.h>

#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::GenerationResult;
using model::PlacedActivity;

PlacedActivity placed(std::string id, std::uint64_t block, model::TimeSlot start,
                      std::optional<std::string> room) {
  return {std::move(id), block, start, std::move(room)};
}

// Class c has a (two blocks) and b; u, for class d, could not be placed.
model::Institution recorded_school() {
  return SchoolBuilder()
      .grid(2, 3)
      .room("r1")
      .room("r2")
      .activity(lesson("a", {"T1"}, {"c"}, {block(1), block(1)}))
      .activity(lesson("b", {"T2"}, {"c"}))
      .activity(lesson("u", {"T3"}, {"d"}))
      .build();
}

// Holds three placed sessions out of four, hence the 75. The soft-violation count and the quality
// figures are arbitrary markers that show whether restoring changes them.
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

TEST(RestoreFromHistory, TakesTheFirstEntryWithTheExactIdAndKeepsTheHistory) {
  model::Institution project = recorded_school();
  GenerationResult first = recorded_result();
  GenerationResult second = recorded_result();
  // Only the score separates the two results, so it identifies the entry that was restored.
  second.score = 10.0;
  project.generation_history = {{"x", 1, first}, {"y", 2, second}, {"x", 3, second}};
  const auto history = project.generation_history;

  EXPECT_FALSE(restore_from_history(project, "X"));
  EXPECT_FALSE(project.last_generation);
  EXPECT_TRUE(restore_from_history(project, "x"));
  EXPECT_EQ(project.last_generation, first);
  EXPECT_EQ(project.generation_history, history);
}

// The restored timetable is reconciled as every edit reconciles it: what is gone goes, the
// sessions left without a slot are listed, and the penalty figures stay as the run found them.
TEST(RestoreFromHistory, ReconcilesTheEntryWithTheProjectAsItIsNow) {
  model::Institution project = recorded_school();
  project.generation_history = {{"x", 1, recorded_result()}};
  project.activities.erase(project.activities.begin() + 1);  // b
  project.activities.push_back(lesson("n", {"T4"}, {"e"}));
  // Both blocks of a use r1. They must keep their slots and lose only the room.
  project.rooms.erase(project.rooms.begin());  // r1

  ASSERT_TRUE(restore_from_history(project, "x"));
  // Starting from the recorded result means that whatever is not overwritten below, such as the 7
  // soft violations and the diagnostics, has to come through unchanged.
  GenerationResult expected = recorded_result();
  expected.placements = {placed("a", 0, {0, 0}, std::nullopt),
                         placed("a", 1, {1, 0}, std::nullopt)};
  expected.unplaced_activity_ids = {"u", "n"};
  // u was already unplaced and keeps its recorded text; n is new to the timetable and gets the
  // standard one. The order matches the ids above.
  expected.unplaced_explanations = {"Explication enregistrée.",
                                    "Cours ajouté ou modifié depuis la dernière génération — "
                                    "placez-le à la main ou utilisez « Compléter »."};
  // Two blocks of a are placed, u and n are not: 2 out of 4.
  expected.score = 50.0;
  EXPECT_EQ(project.last_generation, expected);
  EXPECT_EQ(project.generation_history[0].result, recorded_result());
}

}  // namespace
}  // namespace vorne::scheduler::testing
