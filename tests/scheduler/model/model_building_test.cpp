/*
 * Checks what build_scheduling_model makes of a school: which blocks fit a day, which student sets
 * a lesson occupies, and how rules and vacations become masks and limits. The tests build a small
 * project with SchoolBuilder, turn it into a model and read its tables back. Day masks have one
 * bit per period, and per-person tables one mask per day. Where cases sit in a table, the name is
 * traced so that a failure tells which row broke.
 */
#include <gtest/gtest.h>

#include "model_probe.hpp"
#include "scheduler/model/scheduling_model.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::StudentSetLevel;
using Slots = std::vector<model::TimeSlot>;

// Days run from 0 to 4 and periods from 0 to 7, with breaks at 4 and 5. Two periods from 3 would
// cover 3 and 4, so they do not fit, while two from 6 cover 6 and 7.
TEST(BlockSlots, FitsOnlyInsideTheGridAndBetweenBreaks) {
  const auto model = build_scheduling_model(SchoolBuilder().grid(5, 8, {4, 5}).build());
  const struct {
    const char* name;
    // The extreme cases guard the bounds check against wraparound: the largest 64-bit period plus
    // 2 wraps to 1, and 1 plus 0xFFFFFFFF is 0 in 32 bits. Both sums would look like an end inside
    // the day.
    std::uint64_t day, period;
    std::uint32_t duration;
    std::optional<Slots> slots;
  } kCases[] = {
      {"runs into a break", 0, 3, 2, std::nullopt},
      {"after the breaks", 2, 6, 2, Slots{{2, 6}, {2, 7}}},
      {"ends exactly at the end of the day", 1, 7, 1, Slots{{1, 7}}},
      {"one period past the end", 1, 7, 2, std::nullopt},
      {"starts on a break", 0, 4, 1, std::nullopt},
      {"day equal to the number of days", 5, 0, 1, std::nullopt},
      {"period plus duration would overflow", 0, ~std::uint64_t{0}, 2, std::nullopt},
      {"huge duration", 0, 1, 0xFFFFFFFFu, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(block_slots(model, c.day, c.period, c.duration), c.slots);
    // Mask and slot list must agree: a zero mask is the sign for a block that does not fit.
    EXPECT_EQ(model.block_mask(c.day, c.period, c.duration) != 0, c.slots.has_value());
  }
}

// "12h-13h" then "15h-16h": the clock stops between periods 1 and 2, as it would for a break.
TEST(BlockSlots, NeverSpanAGapBetweenTwoPeriodsClockTimes) {
  model::Institution project = SchoolBuilder().grid(1, 5, {4}).build();
  const char* labels[] = {"11h-12h", "12h-13h", "15h-16h", "16h-17h", "17h-17h15"};
  for (std::size_t period = 0; period < 5; ++period) project.time_grid.periods[period].label = labels[period];
  const auto model = build_scheduling_model(project);
  // Period 1 ends at 13h and period 2 starts at 15h, so bit 1 marks a gap after period 1. The
  // other neighbouring labels join up and set no bit.
  EXPECT_EQ(model.gap_after_mask(), DayMask{1} << 1);
  const struct {
    const char* name;
    std::uint64_t period;
    std::uint32_t duration;
    std::optional<Slots> slots;
  } kCases[] = {
      {"before the gap", 0, 2, Slots{{0, 0}, {0, 1}}},
      {"across the gap", 1, 2, std::nullopt},
      {"the whole day", 0, 4, std::nullopt},
      {"after the gap", 2, 2, Slots{{0, 2}, {0, 3}}},
      {"one period beside the gap", 1, 1, Slots{{0, 1}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(block_slots(model, 0, c.period, c.duration), c.slots);
    EXPECT_EQ(model.block_mask(0, c.period, c.duration) != 0, c.slots.has_value());
  }
  // Labels that cannot be read know no gap: today's behaviour.
  EXPECT_EQ(build_scheduling_model(SchoolBuilder().grid(1, 5).build()).gap_after_mask(), 0u);
}

// A day mask holds 64 periods, so 63 is the last one a block may use although the grid has 70. The
// block of 64 periods must fill the mask, which a plain shift by 64 could not produce, as that is
// undefined.
TEST(BlockSlots, GridsBeyondSixtyFourPeriodsHoldTheFirstSixtyFour) {
  const auto model = build_scheduling_model(SchoolBuilder().grid(1, 70).build());
  EXPECT_TRUE(block_slots(model, 0, 63, 1).has_value());
  EXPECT_FALSE(block_slots(model, 0, 64, 1).has_value());
  EXPECT_EQ(model.block_mask(0, 0, 64), ~DayMask{0});
}

// The given ids keep their order, and a group's classes follow right after it without removal of
// repeats: G, 6A gives G, 6A, 6B, 6A. It works one way, so class 6A does not bring in G.
TEST(OccupiedStudentSets, GroupsOccupyTheirMemberClassesOneWay) {
  const auto model = build_scheduling_model(SchoolBuilder()
                                                .grid(1, 4)
                                                .set("6A")
                                                .set("6B")
                                                .set("G", StudentSetLevel::Group, {"6A", "6B"})
                                                .set("G-vide", StudentSetLevel::Group)
                                                .set("Y", StudentSetLevel::Year, {"6A"})
                                                .build());
  using Ids = std::vector<std::string>;
  const struct {
    const char* name;
    Ids given, occupied;
  } kCases[] = {
      {"a group and its classes", {"G"}, {"G", "6A", "6B"}},
      {"a class alone", {"6A"}, {"6A"}},
      {"repeats stay", {"G", "6A"}, {"G", "6A", "6B", "6A"}},
      {"a group without classes", {"G-vide"}, {"G-vide"}},
      {"a year never occupies its classes", {"Y"}, {"Y"}},
      {"an unknown set", {"?"}, {"?"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(occupied_student_sets(model, c.given), c.occupied);
  }
}

TEST(BuildSchedulingModel, TakesUnavailabilityHardOrSoftAndOtherRulesOnlyHard) {
  const auto model = build_scheduling_model(
      SchoolBuilder()
          .grid(2, 6)
          .rule(model::TeacherNotAvailable{"t", {{0, 1}, {7, 1}, {0, 70}}}, false)
          .rule(model::MaxActivitiesPerDayTeacher{"t", 3}, false)
          .rule(model::OneHourBlocksFromPeriod{2}, false)
          .rule(model::ActivitiesNotSameDay{"a", "b"}, false)
          .rule(model::TeacherSubjectAvoidSlots{"t", "maths", {{0, 0}}})
          .rule(model::MaxActivitiesPerDayTeacher{"u", 3})
          .rule(model::MaxActivitiesPerDayTeacher{"u", 5})
          .rule(model::MaxActivitiesPerDayTeacher{"v", 5})
          .rule(model::MaxActivitiesPerDayTeacher{"v", 3})
          .rule(model::TeacherAvoidSlots{"u", {{0, 1}}})
          .rule(model::TeacherAvoidSlots{"u", {{1, 4}}})
          .build());
  const auto& t = teacher_rules(model, "t");
  // Unavailability counts even though the rule is soft. Day 7 and period 70 lie outside the grid
  // of two days and six periods and are dropped, which leaves period 1 of day 0.
  EXPECT_EQ(t.unavailable, (std::vector<DayMask>{periods_mask({1}), 0}));
  EXPECT_FALSE(t.max_per_day.has_value());
  // The hard rule for t concerns maths, so it does not enter the teacher's general avoided slots.
  EXPECT_TRUE(t.avoid.empty());
  EXPECT_FALSE(model.rules().one_hour_blocks_from_period.has_value());
  EXPECT_EQ(model.rules().activity_ids.find("a"), kNone);  // the soft pair left no trace
  // Of two hard limits of one kind, the strictest holds whichever comes first: the report
  // checks both.
  EXPECT_EQ(teacher_rules(model, "u").max_per_day, 3u);
  EXPECT_EQ(teacher_rules(model, "v").max_per_day, 3u);
  // Two avoid rules for one teacher add up: period 1 of day 0 comes from the first, period 4 of
  // day 1 from the second.
  EXPECT_EQ(teacher_rules(model, "u").avoid,
            (std::vector<DayMask>{periods_mask({1}), periods_mask({4})}));
}

// A vacation lists the slots open to its classes, and the model stores the complement. With
// periods 0 and 1 of day 0 open, "matin" closes periods 2 and 3 of that day and the whole of day
// 1.
TEST(BuildSchedulingModel, TurnsVacationsIntoUnavailability) {
  const auto model = build_scheduling_model(SchoolBuilder()
                                                .grid(2, 4, {2})
                                                .vacation("matin", {{0, 0}, {0, 1}})
                                                .vacation("libre", {})
                                                .set("c-matin", StudentSetLevel::Class, {}, "matin")
                                                .set("c-libre", StudentSetLevel::Class, {}, "libre")
                                                .set("c-perdu", StudentSetLevel::Class, {}, "?")
                                                .build());
  // Every other slot of the week, breaks included.
  EXPECT_EQ(set_rules(model, "c-matin").unavailable,
            (std::vector<DayMask>{periods_mask({2, 3}), periods_mask({0, 1, 2, 3})}));
  // A vacation without slots, or an id that names none, restricts nothing; it must not be read as
  // closing the whole week.
  EXPECT_TRUE(set_rules(model, "c-libre").unavailable.empty());
  EXPECT_TRUE(set_rules(model, "c-perdu").unavailable.empty());
}

TEST(BuildSchedulingModel, BuildsWhenParentLinksLoop) {
  auto project = SchoolBuilder().grid(1, 2).set("a").set("b").build();
  // The two sets become each other's parent, so code that followed parents without a stop would
  // not end. The lesson occupies its own set alone, since a parent is not added.
  project.student_sets[0].parent_id = "b";
  project.student_sets[1].parent_id = "a";
  project.activities.push_back(lesson("x", {"t"}, {"a"}));
  const auto model = build_scheduling_model(project);
  EXPECT_EQ(model.activity(0).occupied_sets.size(), 1u);
}

TEST(BuildSchedulingModel, ResetClearsPlacementsAndKeepsRules) {
  auto model = build_scheduling_model(SchoolBuilder()
                                          .grid(1, 4)
                                          .activity(lesson("x", {"t"}, {"c"}))
                                          .rule(model::MaxActivitiesPerDayTeacher{"t", 2})
                                          .build());
  model.reset_occupancy();
  EXPECT_EQ(teacher_busy(model, "t", 0), 0u);
  EXPECT_EQ(teacher_rules(model, "t").max_per_day, 2u);
}

}  // namespace
}  // namespace vorne::scheduler::testing
