#include "exact/completion.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scheduler/scheduler.hpp"
#include "school_builder.hpp"

namespace vorne::exact {
namespace {

using model::BlockRelation;
using model::PlacedActivity;
using model::TimeSlot;
using scheduler::testing::block;
using scheduler::testing::lesson;
using scheduler::testing::SchoolBuilder;
using Proposal = std::vector<SolverPlacement>;

const std::string kRefusedOne =
    "1 séance(s) proposée(s) par le solveur refusée(s) par la vérification finale.";

struct Completed {
  model::GenerationResult result;
  std::uint64_t draws = 0;  // random draws of the repair
};

Completed complete(const model::Institution& project, const Proposal& proposal,
                   bool cancelled = false, std::vector<std::string> notes = {}) {
  scheduler::GenerationRandom random(1);
  Completed completed;
  completed.result = complete_from_solver_result(project, proposal, cancelled, std::move(notes),
                                                 random, scheduler::product_generation_scoring());
  completed.draws = random.draws();
  return completed;
}

// Three lessons of one class, three teachers, on one day of three periods.
model::Institution three_lessons() {
  return SchoolBuilder()
      .grid(1, 3)
      .activity(lesson("a", {"T1"}, {"c"}))
      .activity(lesson("b", {"T2"}, {"c"}))
      .activity(lesson("x", {"T3"}, {"c"}))
      .build();
}

TEST(Completion, AProposalThatHoldsIsTakenWholeWithoutRepair) {
  const Completed completed = complete(
      three_lessons(), {{2, 0, 0, std::nullopt}, {0, 0, 2, std::nullopt}, {1, 0, 1, std::nullopt}},
      false, {"Solution optimale."});
  const model::GenerationResult& result = completed.result;
  EXPECT_EQ(result.placements, (std::vector<PlacedActivity>{{"x", 0, {0, 0}, std::nullopt},
                                                            {"b", 0, {0, 1}, std::nullopt},
                                                            {"a", 0, {0, 2}, std::nullopt}}))
      << "placed in day and period order";
  EXPECT_TRUE(result.unplaced_activity_ids.empty());
  EXPECT_EQ(result.diagnostics, std::vector<std::string>{"Solution optimale."});
  EXPECT_EQ(result.score, 100.0);
  EXPECT_FALSE(result.cancelled);
  EXPECT_TRUE(result.quality_breakdown.has_value());
  EXPECT_EQ(completed.draws, 0u) << "no repair";
}

TEST(Completion, CountsOnlyTheEntriesItTriedInItsLastPass) {
  const struct {
    const char* name;
    Proposal proposal;
    std::vector<PlacedActivity> placements;
    std::vector<std::string> diagnostics;
  } kCases[] = {
      {"the earlier of two starts of one session wins",
       {{0, 0, 2, std::nullopt}, {0, 0, 1, std::nullopt}},
       {{"a", 0, {0, 1}, std::nullopt}},
       {}},
      {"a refused start, then a good one of the same session: nothing left to count",
       {{1, 0, 0, std::nullopt}, {0, 0, 0, std::nullopt}, {0, 0, 2, std::nullopt}},
       {{"b", 0, {0, 0}, std::nullopt}, {"a", 0, {0, 2}, std::nullopt}},
       {}},
      {"a session past the list is ignored",
       {{3, 0, 0, std::nullopt}, {1, 0, 1, std::nullopt}},
       {{"b", 0, {0, 1}, std::nullopt}},
       {}},
      {"a day past the grid is refused in every pass",
       {{0, 1, 0, std::nullopt}, {1, 0, 1, std::nullopt}},
       {{"b", 0, {0, 1}, std::nullopt}},
       {kRefusedOne}},
      {"a period past the grid, with an overflowing start",
       {{0, 0, 18446744073709551615u, std::nullopt}},
       {},
       {kRefusedOne}},
      {"two clash with the first, in both passes",
       {{0, 0, 0, std::nullopt}, {1, 0, 0, std::nullopt}, {2, 0, 0, std::nullopt}},
       {{"a", 0, {0, 0}, std::nullopt}},
       {"2 séance(s) proposée(s) par le solveur refusée(s) par la vérification finale."}},
      {"everything refused in the first pass",
       {{0, 5, 0, std::nullopt}, {1, 5, 0, std::nullopt}},
       {},
       {"2 séance(s) proposée(s) par le solveur refusée(s) par la vérification finale."}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Cancelled, so that no repair moves anything: only the check is seen.
    const model::GenerationResult result = complete(three_lessons(), c.proposal, true).result;
    EXPECT_EQ(result.placements, c.placements);
    EXPECT_EQ(result.diagnostics, c.diagnostics);
  }
}

TEST(Completion, ALockLateInTheDayDoesNotRefuseTheLessonsThatLeadUpToIt) {
  // Class c allows no hole; a lock holds its last period, placed before anything else. Read
  // forward, each lesson would leave a stretch before the lock empty for a while: only the one
  // beside it fits, one more per pass. Read backward, each lesson joins the lessons after it.
  const model::Institution project =
      SchoolBuilder()
          .grid(1, 6)
          .activity(lesson("a", {"T1"}, {"c"}))
          .activity(lesson("b", {"T2"}, {"c"}))
          .activity(lesson("d", {"T3"}, {"c"}))
          .activity(lesson("e", {"T4"}, {"c"}))
          .activity(lesson("f", {"T5"}, {"c"}))
          .activity(lesson("l", {"T6"}, {"c"}, {block(1, BlockRelation::Free, TimeSlot{0, 5})}))
          .rule(model::MaxHolesPerDayStudentSet{"c", 0})
          .build();
  const Proposal proposal{{0, 0, 0, std::nullopt}, {1, 0, 1, std::nullopt},
                          {2, 0, 2, std::nullopt}, {3, 0, 3, std::nullopt},
                          {4, 0, 4, std::nullopt}, {5, 0, 5, std::nullopt}};
  // Cancelled, so that no repair hides a refusal.
  const model::GenerationResult result = complete(project, proposal, true).result;
  EXPECT_EQ(result.diagnostics, std::vector<std::string>{});
  ASSERT_EQ(result.placements.size(), 6u);
  const std::map<std::string, std::uint64_t> proposed{{"a", 0}, {"b", 1}, {"d", 2},
                                                      {"e", 3}, {"f", 4}, {"l", 5}};
  for (const PlacedActivity& placed : result.placements) {
    EXPECT_EQ(placed.start.period, proposed.at(placed.activity_id)) << placed.activity_id;
  }
}

TEST(Completion, TheRepairPlacesWhatTheSolverLeftOut) {
  const Completed completed = complete(three_lessons(), {{0, 0, 1, std::nullopt}});
  EXPECT_EQ(completed.result.placements.size(), 3u);
  EXPECT_TRUE(completed.result.unplaced_activity_ids.empty());
  EXPECT_GT(completed.draws, 0u);
}

TEST(Completion, RoomsComeFromTheSolverWhenTheyFitElseFromTheRoomChoice) {
  // r1 and r2 are plain rooms; a1 and a2 workshops. At period 0 two locks hold a1 and another
  // room (r1 unless said). x names no class, so the room repair gives it no pool room afterwards.
  const auto school = [](std::optional<std::string> fixed, std::vector<std::string> preferred,
                         std::string locked_room = "r1") {
    model::Institution project =
        SchoolBuilder()
            .grid(1, 2)
            .room("r1")
            .room("r2")
            .room("a1", "Atelier 1", "Atelier")
            .room("a2", "Atelier 2", "Atelier")
            .activity(
                lesson("held", {"T0"}, {"c0"}, {block(1, BlockRelation::Free, TimeSlot{0, 0})}))
            .activity(
                lesson("held too", {"T9"}, {"c9"}, {block(1, BlockRelation::Free, TimeSlot{0, 0})}))
            .activity(lesson("x", {"T"}, {}))
            .build();
    project.activities[0].room_id = std::move(locked_room);
    project.activities[1].room_id = "a1";
    project.activities[2].room_id = std::move(fixed);
    project.activities[2].preferred_room_ids = std::move(preferred);
    return project;
  };
  const struct {
    const char* name;
    model::Institution project;
    std::optional<std::uint64_t> solver_room;
    std::optional<std::string> room;  // none: placed without a room
    bool placed;
  } kCases[] = {
      {"no room of its own, none given", school(std::nullopt, {}), std::nullopt, std::nullopt,
       true},
      {"no room of its own, a free one given", school(std::nullopt, {}), 1, "r2", true},
      {"no room of its own, a busy one given", school(std::nullopt, {}), 0, std::nullopt, true},
      {"no room of its own, a room past the list", school(std::nullopt, {}), 9, std::nullopt, true},
      {"preferred room busy: another of its kind", school(std::nullopt, {"a1"}), std::nullopt, "a2",
       true},
      {"preferred room free, solver's busy", school(std::nullopt, {"a2"}), 2, "a2", true},
      {"fixed room busy: another of its kind", school("a1", {}), std::nullopt, "a2", true},
      {"its rooms and their kind all busy", school("a1", {}, "a2"), std::nullopt, std::nullopt,
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const model::GenerationResult result =
        complete(c.project, {{2, 0, 0, c.solver_room}}, true).result;
    std::optional<PlacedActivity> x;
    for (const auto& placed : result.placements) {
      if (placed.activity_id == "x") x = placed;
    }
    ASSERT_EQ(x.has_value(), c.placed);
    if (x) {
      EXPECT_EQ(x->start, (TimeSlot{0, 0}));
      EXPECT_EQ(x->room_id, c.room);
    } else {
      EXPECT_EQ(result.diagnostics.front(), kRefusedOne);
    }
  }
}

TEST(Completion, ALockKeepsItsSlotAndTakesTheRoomTheSolverNames) {
  model::Institution project =
      SchoolBuilder()
          .grid(1, 3)
          .room("r1")
          .room("r2")
          .activity(lesson("l", {"T"}, {"c"}, {block(1, BlockRelation::Free, TimeSlot{0, 1})}))
          .build();
  project.activities[0].preferred_room_ids = {"r1", "r2"};
  project.last_generation = model::GenerationResult{.placements = {{"l", 0, {0, 1}, "r1"}}};
  const struct {
    const char* name;
    Proposal proposal;
    std::string room;
  } kCases[] = {
      {"the room it had there", {}, "r1"},
      {"the solver's room, wherever it put it", {{0, 0, 2, 1}}, "r2"},
      {"the last room named", {{0, 0, 2, 1}, {0, 0, 0, 0}}, "r1"},
      {"a room past the list changes nothing", {{0, 0, 2, 7}}, "r1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const model::GenerationResult result = complete(project, c.proposal).result;
    EXPECT_EQ(result.placements, (std::vector<PlacedActivity>{{"l", 0, {0, 1}, c.room}}));
    EXPECT_EQ(result.diagnostics, std::vector<std::string>{}) << "a placed lock is not retried";
  }
}

TEST(Completion, ACancelledEmptyAnswerKeepsOnlyTheLocks) {
  model::Institution project = three_lessons();
  project.activities[1].blocks = {block(1, BlockRelation::Free, TimeSlot{0, 2})};
  const Completed completed = complete(
      project, {}, true, {"Résolution exacte interrompue : meilleur résultat trouvé jusque-là."});
  const model::GenerationResult& result = completed.result;
  EXPECT_EQ(result.placements, (std::vector<PlacedActivity>{{"b", 0, {0, 2}, std::nullopt}}));
  EXPECT_EQ(result.unplaced_activity_ids, (std::vector<std::string>{"a", "x"}));
  EXPECT_EQ(result.unplaced_explanations.size(), 2u);
  ASSERT_FALSE(result.diagnostics.empty());
  EXPECT_EQ(result.diagnostics[0],
            "Résolution exacte interrompue : meilleur résultat trouvé jusque-là.");
  EXPECT_TRUE(result.cancelled);
  EXPECT_FALSE(result.quality_breakdown.has_value());
  EXPECT_DOUBLE_EQ(result.score, 100.0 / 3.0);
  EXPECT_EQ(completed.draws, 0u);
}

TEST(Completion, NothingToPlaceScoresZero) {
  const model::GenerationResult result =
      complete(SchoolBuilder().grid(1, 1).build(), {{0, 0, 0, std::nullopt}}).result;
  EXPECT_TRUE(result.placements.empty());
  EXPECT_EQ(result.score, 0.0);
  EXPECT_TRUE(result.diagnostics.empty());
}

}  // namespace
}  // namespace vorne::exact
