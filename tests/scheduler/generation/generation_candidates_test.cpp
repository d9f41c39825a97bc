/*
 * Tests how a session's start is chosen, from the random draws up to the first slot that fits. A
 * test builds a small school, places some blocks by occurrence index, then asks for the candidate
 * slots of another block. That list is ordered by preference and may hold busy or even off-grid
 * slots, since the model is consulted only afterwards, when the feasible pick walks the list in
 * order. Gap costs, read from the day spans of the teachers and classes concerned, give the order
 * for free blocks.
 */
#include "scheduler/generation/generation_candidates.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "model_probe.hpp"
#include "scheduler/model/placement.hpp"
#include "school_builder.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::BlockRelation;
using model::TimeSlot;

// Adds the candidate query to the shared week fixture. Occurrence indexes count blocks, not
// activities, in the order the activities were added: a first activity of two blocks owns 0 and 1,
// and the next one starts at 2.
struct Timetable : WeekUnderTest {
  using WeekUnderTest::WeekUnderTest;

  // A new generator is made for each call, so the result depends on the seed and the placements
  // alone, not on earlier calls in the same test.
  std::vector<TimeSlot> candidates(std::size_t occurrence, std::uint64_t seed = 1) {
    GenerationRandom random(seed);
    return candidate_slots(model, occurrences, placements, occurrence,
                           model.activity(occurrences[occurrence].activity_index), random);
  }
};

std::set<std::uint64_t> days_of(const std::vector<TimeSlot>& slots) {
  std::set<std::uint64_t> days;
  for (const auto& slot : slots) days.insert(slot.day);
  return days;
}

TEST(GenerationRandom, APinnedSeedGivesTheSameDrawsEverywhere) {
  // The values are our generator's own: a change of them changes what every pinned seed means.
  GenerationRandom random(42);
  std::vector<std::uint64_t> draws;
  for (int i = 0; i < 6; ++i) draws.push_back(random.below(1000));
  GenerationRandom again(42);
  for (auto value : draws) EXPECT_EQ(again.below(1000), value);
  // The literal values catch a changed algorithm, which the comparison of two generators above
  // cannot: both would change together.
  EXPECT_EQ(draws, (std::vector<std::uint64_t>{742, 102, 9, 193, 476, 584}));
}

// Each of the 6 outcomes is expected 10000 times in 60000 draws. The standard deviation is about
// 91, so a margin of 500 is wide for a uniform generator yet still catches a visible bias. The
// seed is fixed, so the outcome does not vary between runs.
TEST(GenerationRandom, BoundedDrawsAndShufflesAreUniform) {
  GenerationRandom random(7);
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 60000; ++i) ++counts[random.below(6)];
  for (int count : counts) EXPECT_NEAR(count, 10000, 500);
  // A bound of 0 has no valid draw and must give 0 rather than divide by zero.
  EXPECT_EQ(random.below(0), 0u);
  EXPECT_EQ(random.below(1), 0u);

  // Every one of the 6 orders of three items comes up about equally often.
  std::map<std::vector<int>, int> orders;
  for (int i = 0; i < 60000; ++i) {
    std::vector<int> items{0, 1, 2};
    random.shuffle(items);
    ++orders[items];
  }
  ASSERT_EQ(orders.size(), 6u);
  for (const auto& [order, count] : orders) EXPECT_NEAR(count, 10000, 500);
}

TEST(GapCost, CountsIdlePeriodsOnEitherSideOfASpan) {
  Timetable t(SchoolBuilder()
                  .grid(1, 6)
                  .activity(lesson("held", {"T"}, {}, {block(2)}))
                  .activity(lesson("new", {"T"}, {}))
                  .build());
  // The two-period block starts at 2 and so fills periods 2 and 3, which is the span {true, 2, 3}
  // below: its last period is included.
  t.place(0, 0, 2);
  const SpanTable spans = day_spans_for_occurrence(t.model, t.model.activity(1));
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0][0], (DaySpan{true, 2, 3}));
  // At period 0 the teacher would wait through period 1, and at period 5 through period 4. Periods
  // 2 and 3 cost 0 although the teacher is busy there: the cost measures idle time and does not
  // test whether the slot is free.
  const std::uint32_t expected[] = {1, 0, 0, 0, 0, 1};
  for (std::uint64_t period = 0; period < 6; ++period) {
    EXPECT_EQ(gap_cost(spans, 0, period, 1), expected[period]) << "period " << period;
  }
}

// The new lesson is given to group g, yet c1's own lesson counts as well, because the spans also
// cover the sets that g belongs with.
TEST(GapCost, SumsOverTeachersAndTheSetsAGroupOccupies) {
  Timetable t(SchoolBuilder()
                  .grid(1, 8)
                  .set("c1")
                  .set("g", model::StudentSetLevel::Group, {"c1"})
                  .activity(lesson("teacher_day", {"T"}, {}))
                  .activity(lesson("class_day", {}, {"c1"}))
                  .activity(lesson("new", {"T"}, {"g"}))
                  .build());
  t.place(0, 0, 0);
  t.place(1, 0, 7);
  const SpanTable spans = day_spans_for_occurrence(t.model, t.model.activity(2));
  ASSERT_EQ(spans.size(), 3u);  // T, then g, then its member c1
  // At period 3: 2 idle after T's lesson, 0 for g, 3 idle before c1's lesson.
  EXPECT_EQ(gap_cost(spans, 0, 3, 1), 5u);
}

// Two days of five periods less the break at 2 leave 2 x 4 = 8 slots. The slot already held by the
// teacher, day 1 period 0, is among them: refusing it is left to the feasibility test.
TEST(CandidateSlots, FreeSessionsGetEveryNonBreakSlotLowestGapCostFirst) {
  Timetable t(SchoolBuilder()
                  .grid(2, 5, {2})
                  .activity(lesson("held", {"T"}, {}))
                  .activity(lesson("new", {"T"}, {}))
                  .build());
  t.place(0, 1, 0);
  // Ties are shuffled, so the order is checked over several seeds, and only as costs that do not
  // decrease.
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    const auto slots = t.candidates(1, seed);
    ASSERT_EQ(slots.size(), 8u);
    const SpanTable spans = day_spans_for_occurrence(t.model, t.model.activity(1));
    for (std::size_t i = 1; i < slots.size(); ++i) {
      EXPECT_LE(gap_cost(spans, slots[i - 1].day, slots[i - 1].period, 1),
                gap_cost(spans, slots[i].day, slots[i].period, 1));
    }
    for (const auto& slot : slots) EXPECT_NE(slot.period, 2u);
  }
}

TEST(CandidateSlots, EqualCostsComeInEitherOrder) {
  Timetable t(SchoolBuilder().grid(1, 2).activity(lesson("a", {}, {})).build());
  std::set<std::uint64_t> first_periods;
  for (std::uint64_t seed = 0; seed < 20; ++seed)
    first_periods.insert(t.candidates(0, seed)[0].period);
  EXPECT_EQ(first_periods.size(),
            2u);  // no teacher, no set: every slot costs 0, the order is shuffled
}

// The slot after starts where the one-period previous block ends, and the slot before starts one
// duration earlier: from period 3 with duration 2, these are 4 and 3 - 2 = 1. Periods are
// unsigned, so the subtraction must be guarded when the previous block starts too early, as at 1
// with duration 2.
TEST(CandidateSlots, AdjacentBlocksAreOfferedTheSlotsBesideThePreviousBlock) {
  struct Case {
    std::uint64_t previous_period;
    std::uint32_t duration;
    std::set<std::pair<std::uint64_t, std::uint64_t>> expected;
  };
  const Case cases[] = {
      {1, 2, {{3, 2}}},          // 1 - 2 is below 0: only the slot after
      {3, 2, {{3, 4}, {3, 1}}},  // after and before
      {5, 1, {{3, 6}, {3, 4}}},  // after the last period: offered, refused later
  };
  for (const auto& c : cases) {
    Timetable t(SchoolBuilder()
                    .grid(5, 6)
                    .activity(lesson("a", {"T"}, {},
                                     {block(1), block(c.duration, BlockRelation::AdjacentSameDay)}))
                    .build());
    t.place(0, 3, c.previous_period);
    // A set drops the order, so this checks which slots are offered, not which comes first.
    std::set<std::pair<std::uint64_t, std::uint64_t>> got;
    for (const auto& slot : t.candidates(1)) got.insert({slot.day, slot.period});
    EXPECT_EQ(got, c.expected) << "previous at period " << c.previous_period;
  }
}

// The previous block at period 2 gives the starts 3 and 2 - 2 = 0. The first lies past the last
// period and the second would cover period 0, where T already teaches, so both are offered and
// neither is picked.
TEST(CandidateSlots, AnAdjacentBlockAtTheEndOfTheDayWithNoRoomBeforeIsRefused) {
  Timetable t(
      SchoolBuilder()
          .grid(1, 3)
          .activity(lesson("a", {"T"}, {}, {block(1), block(2, BlockRelation::AdjacentSameDay)}))
          .activity(lesson("b", {"T"}, {}))
          .build());
  t.place(0, 0, 2);
  t.place(2, 0, 0);  // the teacher is busy before the previous block
  const auto slots = t.candidates(1);
  EXPECT_EQ(slots.size(), 2u);
  EXPECT_FALSE(
      pick_feasible_candidate(slots, t.model, t.model.activity(0), t.occurrences[1], kNone));
}

// With no anchor to sit beside, the block is treated as free and gets all 2 x 3 slots.
TEST(CandidateSlots, AnAdjacentBlockWithoutAPlacedPreviousBlockIsFree) {
  Timetable t(
      SchoolBuilder()
          .grid(2, 3)
          .activity(lesson("a", {}, {}, {block(1), block(1, BlockRelation::AdjacentSameDay)}))
          .build());
  EXPECT_EQ(t.candidates(1).size(), 6u);
}

// The first block on day 2 rules that day out, leaving 4 days of 2 periods. Days 0 and 4 fill the
// first four places, and days 1 and 3, next to the used one, the last four, whatever the seed.
TEST(CandidateSlots, DifferentDayBlocksAvoidUsedDaysAndOfferTheirNeighboursLast) {
  Timetable t(
      SchoolBuilder()
          .grid(5, 2)
          .activity(lesson("a", {"T"}, {}, {block(1), block(1, BlockRelation::DifferentDay)}))
          .build());
  t.place(0, 2, 0);
  for (std::uint64_t seed = 0; seed < 10; ++seed) {
    const auto slots = t.candidates(1, seed);
    ASSERT_EQ(slots.size(), 8u);
    EXPECT_EQ(days_of({slots.begin(), slots.begin() + 4}), (std::set<std::uint64_t>{0, 4}));
    EXPECT_EQ(days_of({slots.begin() + 4, slots.end()}), (std::set<std::uint64_t>{1, 3}));
  }
}

// The third block must avoid days 0 and 1, the whole grid, so its list is empty. The pick must
// then return nothing rather than read a first element.
TEST(CandidateSlots, EmptyListsGiveNoPick) {
  // Every day used by an earlier block, and a grid of breaks only.
  Timetable used(SchoolBuilder()
                     .grid(2, 2)
                     .activity(lesson("a", {}, {},
                                      {block(1), block(1), block(1, BlockRelation::DifferentDay)}))
                     .build());
  used.place(0, 0, 0);
  used.place(1, 1, 0);
  EXPECT_TRUE(used.candidates(2).empty());
  EXPECT_FALSE(
      pick_feasible_candidate({}, used.model, used.model.activity(0), used.occurrences[2], kNone));

  Timetable breaks(
      SchoolBuilder()
          .grid(2, 2, {0, 1})
          .activity(lesson("a", {}, {}, {block(1), block(1, BlockRelation::DifferentDay)}))
          .build());
  EXPECT_TRUE(breaks.candidates(0).empty());
  EXPECT_TRUE(breaks.candidates(1).empty());
}

// Neither lesson has a teacher or a class, so the room is the only thing that can refuse a slot.
// r1 is taken at period 0, and the pick is period 2 rather than 1 because the order of the list
// decides, not the clock.
TEST(PickFeasibleCandidate, SkipsSlotsWithoutAFreePreferredRoomAndTakesTheFirstFit) {
  auto busy_room = lesson("busy", {}, {});
  busy_room.room_id = "r1";
  auto wants_room = lesson("wants", {}, {});
  wants_room.preferred_room_ids = {"r1"};
  Timetable t(
      SchoolBuilder().grid(1, 3).room("r1").activity(busy_room).activity(wants_room).build());
  // The model and the placement list are separate records of the same week. This placement is
  // written to both by hand so that it carries a room.
  place_occurrence(t.model, t.model.activity(0), 1, 0, 0, room(t.model, "r1"), kNone);
  t.placements.push_back({0, 0, 0, room(t.model, "r1")});
  const auto pick = pick_feasible_candidate({{0, 0}, {0, 2}, {0, 1}}, t.model, t.model.activity(1),
                                            t.occurrences[1], kNone);
  EXPECT_EQ(pick, (FeasiblePick{0, 2, room(t.model, "r1")}));
}

// Occurrences 0 and 1 are a's blocks, 2 and 3 b's, and 4 is c's. Placing 1 gives a start to 3,
// which has the same group and block index, but not to 2, whose partner is 0 and still unplaced.
TEST(GroupPartnerStart, FindsThePlacedSessionOfTheSameGroupAndBlock) {
  auto a = lesson("a", {"T1"}, {"c1"}, {block(1), block(1)});
  a.option_group_id = "opt";
  auto b = lesson("b", {"T2"}, {"c2"}, {block(1), block(1)});
  b.option_group_id = "opt";
  auto c = lesson("c", {"T3"}, {"c3"});
  Timetable t(SchoolBuilder().grid(2, 4).activity(a).activity(b).activity(c).build());
  EXPECT_FALSE(group_partner_start(t.occurrences, t.placements, 2));
  t.place(1, 1, 3);  // a's second block
  EXPECT_EQ(group_partner_start(t.occurrences, t.placements, 3), (TimeSlot{1, 3}));
  EXPECT_FALSE(group_partner_start(t.occurrences, t.placements, 2));  // other block index
  EXPECT_FALSE(group_partner_start(t.occurrences, t.placements, 4));  // no group
}

}  // namespace
}  // namespace vorne::scheduler::testing
