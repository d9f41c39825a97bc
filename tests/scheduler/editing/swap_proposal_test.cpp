// Swapping a dropped session with the one in its way: which session is the occupant, when it may
// not move, where it goes (feasible, fewest idle periods, drawn among equals, the swap judged
// whole), and what the swap writes.

#include <gtest/gtest.h>

#include <set>

#include "editing_fixtures.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::scheduler::editing::testing {
namespace {

std::vector<model::TimeSlot> relocations_over_seeds(const model::Institution& project,
                                                    const char* dragged, model::TimeSlot target) {
  std::vector<model::TimeSlot> slots;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    GenerationRandom random(seed);
    const auto preview = propose_swap(project, dragged, 0, target.day, target.period, random);
    EXPECT_TRUE(preview.ok()) << "seed " << seed << ": " << preview.error().text;
    if (preview.ok()) slots.push_back(preview.value().relocated_slot);
  }
  return slots;
}

TEST(ProposeSwap, TheOccupantMeetsATargetPeriodAndSharesAPerson) {
  // D lasts two periods and is dropped at period 1: P ends just before, O starts at period 2.
  const model::Institution project =
      with_timetable(SchoolBuilder()
                         .grid(2, 4)
                         .activity(lesson("D", {"TD"}, {"c"}, {block(2)}))
                         .activity(lesson("P", {"TP"}, {"c"}))
                         .activity(lesson("O", {"TO"}, {"c"}))
                         .activity(lesson("stranger", {"TS"}, {"s"}))
                         .build(),
                     {placed("D", 0, 1, 0), placed("P", 0, 0, 0), placed("O", 0, 0, 2),
                      placed("stranger", 0, 0, 1)});
  GenerationRandom random(1);
  const auto preview = propose_swap(project, "D", 0, 0, 1, random);
  ASSERT_TRUE(preview.ok()) << preview.error().text;
  EXPECT_EQ(preview.value().occupant_activity_id, "O");
  EXPECT_EQ(preview.value().occupant_block_index, 0u);
}

TEST(ProposeSwap, ALockedOccupantStaysButALockedDraggedSessionMoves) {
  const auto school = [](std::optional<model::TimeSlot> dragged_lock,
                         std::optional<model::TimeSlot> occupant_lock) {
    return with_timetable(
        SchoolBuilder()
            .grid(1, 3)
            .activity(
                lesson("D", {"TD"}, {"c"}, {block(1, model::BlockRelation::Free, dragged_lock)}))
            .activity(
                lesson("O", {"TO"}, {"c"}, {block(1, model::BlockRelation::Free, occupant_lock)}))
            .build(),
        {placed("D", 0, 0, 2), placed("O", 0, 0, 0)});
  };
  GenerationRandom random(1);
  EXPECT_EQ(
      propose_swap(school(std::nullopt, model::TimeSlot{0, 0}), "D", 0, 0, 0, random).error().text,
      "Ce créneau est verrouillé — impossible de le libérer automatiquement.");
  EXPECT_TRUE(propose_swap(school(model::TimeSlot{0, 2}, std::nullopt), "D", 0, 0, 0, random).ok());
}

// D takes O's cell; O may go to any start of cost 0: next to D, or anywhere on the empty day.
model::Institution open_school() {
  return with_timetable(SchoolBuilder()
                            .grid(2, 4)
                            .activity(lesson("D", {"TD"}, {"c"}))
                            .activity(lesson("O", {"TO"}, {"c"}))
                            .build(),
                        {placed("D", 0, 1, 3), placed("O", 0, 0, 1)});
}

TEST(ProposeSwap, DrawsTheRelocationAmongTheFeasibleStartsOfLeastCost) {
  const std::set<std::pair<std::uint64_t, std::uint64_t>> kLeastCost{{0, 0}, {0, 2}, {1, 0},
                                                                     {1, 1}, {1, 2}, {1, 3}};
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  for (const model::TimeSlot& slot : relocations_over_seeds(open_school(), "D", {0, 1})) {
    EXPECT_TRUE(kLeastCost.contains({slot.day, slot.period})) << slot.day << "," << slot.period;
    seen.insert({slot.day, slot.period});
  }
  EXPECT_GT(seen.size(), 2u) << "the draw should vary with the seed";
}

TEST(ApplySwap, WithTheSameSeedTakesThePreviewedStartAndLocksBoth) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE(seed);
    model::Institution project = open_school();
    GenerationRandom preview_random(seed);
    const SwapPreview preview = propose_swap(project, "D", 0, 0, 1, preview_random).value();
    GenerationRandom apply_random(seed);
    ASSERT_TRUE(apply_swap(project, "D", 0, 0, 1, apply_random).ok());
    EXPECT_EQ(placement_of(project, "O")->start, preview.relocated_slot);
    EXPECT_EQ(lock_of(project, "O"), preview.relocated_slot);
    EXPECT_EQ(placement_of(project, "D")->start, (model::TimeSlot{0, 1}));
    EXPECT_EQ(lock_of(project, "D"), (model::TimeSlot{0, 1}));
  }
}

TEST(ProposeSwap, PassesOverStartsWhereTheWholeSwapBreaksAWeekRule) {
  // TO teaches at least two periods on a day he teaches. The empty day costs O no idle period,
  // but O alone there would leave two short days: it goes next to O2 instead.
  const model::Institution project =
      with_timetable(SchoolBuilder()
                         .grid(2, 4)
                         .activity(lesson("D", {"TD"}, {"c"}))
                         .activity(lesson("O", {"TO"}, {"c"}))
                         .activity(lesson("O2", {"TO"}, {"x"}))
                         .rule(model::MinActivitiesPerDayTeacher{"TO", 2})
                         .build(),
                     {placed("D", 0, 1, 3), placed("O", 0, 0, 1), placed("O2", 0, 0, 0)});
  for (const model::TimeSlot& slot : relocations_over_seeds(project, "D", {0, 1})) {
    EXPECT_EQ(slot, (model::TimeSlot{0, 2}));
  }
}

TEST(ApplySwap, NeitherSessionSharesARoom) {
  // O's room is taken by Z where O goes: O takes the next free room of the pool.
  model::Institution project = with_timetable(
      SchoolBuilder()
          .grid(1, 3)
          .room("r1", "Salle A")
          .room("r2", "Salle B")
          .activity(lesson("D", {"TD"}, {"c"}))
          .activity(lesson("O", {"TO"}, {"c"}))
          .activity(lesson("Z", {"TZ"}, {"z"}))
          .build(),
      {placed("D", 0, 0, 2, "r2"), placed("O", 0, 0, 0, "r1"), placed("Z", 0, 0, 1, "r1")});
  GenerationRandom random(3);
  ASSERT_TRUE(apply_swap(project, "D", 0, 0, 0, random).ok());
  EXPECT_EQ(placement_of(project, "D"), placed("D", 0, 0, 0, "r2"));
  EXPECT_EQ(placement_of(project, "O"), placed("O", 0, 0, 1, "r2"));
}

}  // namespace
}  // namespace vorne::scheduler::editing::testing
