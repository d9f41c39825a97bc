#include "scheduler/search/sets_week_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "model_probe.hpp"
#include "scheduler/search/displacement/displacement_search.hpp"
#include "school_builder.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

std::vector<Placement> sessions_in_order(std::vector<Placement> placements) {
  std::sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
    return a.occurrence_index < b.occurrence_index;
  });
  return placements;
}

const std::vector<std::string> kYearGroupSets = {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"};

// A year group of eight sets, four pairs a-d, each busy four periods of five, its free period
// another for each pair (a: 1, b: 2, c: 3, d: 4). The course W over all eight, taught by TW,
// may start only at period 0: TW is away at 2-4 and pair b's lesson at 1 is locked. At 0 stand
// four lessons, one per pair, and pair a's is TW's own X. No chain moves four lessons, and the
// common hour never lifts a lesson of the course's teacher, so one iteration of the displacement
// leaves W out; laid out whole, the year group's week has W at 0, X at 1 and each other pair's
// lesson of period 0 at its free period. When X may go nowhere else (TW away at 1 as well) the
// week has no layout, and the model and lists stay as they were.
struct LaidYearGroup : WeekUnderTest {
  explicit LaidYearGroup(bool pinned) : WeekUnderTest(school(pinned)) {
    std::size_t occurrence = 1;
    for (std::uint64_t pair = 0; pair < 4; ++pair) {
      for (std::uint64_t period = 0; period < 5; ++period) {
        if (period != pair + 1) place(occurrence++, 0, period);
      }
    }
    place(occurrence, 0, 3);  // Z
    unplaced = {0};
  }

  static model::Institution school(bool pinned) {
    const std::vector<std::string> pairs[] = {
        {"s1", "s2"}, {"s3", "s4"}, {"s5", "s6"}, {"s7", "s8"}};
    SchoolBuilder builder;
    builder.grid(1, 5).activity(lesson("W", {"TW"}, kYearGroupSets));
    if (pinned) {
      builder.rule(model::TeacherNotAvailable{"TW", {{0, 1}, {0, 2}, {0, 3}, {0, 4}}});
    } else {
      builder.rule(model::TeacherNotAvailable{"TW", {{0, 2}, {0, 3}, {0, 4}}});
    }
    for (std::size_t pair = 0; pair < 4; ++pair) {
      for (std::uint64_t period = 0; period < 5; ++period) {
        if (period == pair + 1) continue;
        const std::string id = "L" + std::to_string(pair) + std::to_string(period);
        model::Activity made =
            lesson(id, {pair == 0 && period == 0 ? "TW" : "T" + id}, pairs[pair]);
        if (pair == 1 && period == 1) {
          made.blocks = {block(1, model::BlockRelation::Free, model::TimeSlot{0, 1})};
        }
        builder.activity(made);
      }
    }
    // Another year group, sharing no set: never moved.
    builder.activity(lesson("Z", {"TZ"}, {"t1", "t2"}));
    return builder.build();
  }

  std::vector<Index> year_group() const {
    return joined_sets(model, model.rules().student_set_ids.find("s1"));
  }
};

TEST(SetsWeekLayout, AYearGroupLaidOutWholePlacesACourseTheCommonHourCannot) {
  {
    LaidYearGroup week(false);
    GenerationRandom random(5);
    const auto clock = [] { return std::chrono::steady_clock::time_point{}; };
    displacement_search(
        week.project, week.occurrences, week.model, week.placements, week.unplaced, random,
        {std::chrono::steady_clock::time_point{} + std::chrono::hours(1), clock, {}},
        {.iterations = 1});
    EXPECT_EQ(week.unplaced, (std::vector<std::size_t>{0}));
  }
  for (const bool pinned : {false, true}) {
    SCOPED_TRACE(pinned);
    LaidYearGroup week(pinned);
    const std::vector<Placement> before = week.placements;
    const DayMask busy_before = set_busy(week.model, "s1", 0);
    GenerationRandom random(1);
    const SetsWeekOutcome outcome =
        lay_out_sets_week(week.model, week.occurrences, week.placements, week.unplaced,
                          week.year_group(), 10'000, 2, random);
    EXPECT_EQ(outcome.lessons, 16u);  // W and the 15 lessons not locked
    if (pinned) {
      EXPECT_FALSE(outcome.laid);
      EXPECT_EQ(week.placements, before);
      EXPECT_EQ(week.unplaced, (std::vector<std::size_t>{0}));
      EXPECT_EQ(set_busy(week.model, "s1", 0), busy_before);
      EXPECT_EQ(teacher_busy(week.model, "TW", 0), periods_mask({0}));
      continue;
    }
    ASSERT_TRUE(outcome.laid);
    EXPECT_TRUE(week.unplaced.empty());
    const std::vector<Placement> laid = sessions_in_order(week.placements);
    ASSERT_EQ(laid.size(), week.occurrences.size());
    EXPECT_EQ(laid[0], (Placement{0, 0, 0, kNone}));  // W
    EXPECT_EQ(laid[1], (Placement{0, 1, 1, kNone}));  // X, TW's lesson of pair a
    EXPECT_EQ(laid[6], (Placement{0, 1, 6, kNone}));  // pair b's locked lesson stays
    EXPECT_EQ(laid.back(), (Placement{0, 3, laid.size() - 1, kNone}));  // Z stays
    for (const std::string& set : kYearGroupSets) {
      EXPECT_EQ(set_busy(week.model, set, 0), periods_mask({0, 1, 2, 3, 4})) << set;
    }
    EXPECT_EQ(teacher_busy(week.model, "TW", 0), periods_mask({0, 1}));
    // The model holds exactly the Placement list.
    WeekUnderTest rebuilt(week.project);
    for (const Placement& p : week.placements) rebuilt.place(p.occurrence_index, p.day, p.period);
    EXPECT_EQ(rebuilt.model.occupancy().set_busy, week.model.occupancy().set_busy);
    EXPECT_EQ(rebuilt.model.occupancy().teacher_busy, week.model.occupancy().teacher_busy);
  }
}

TEST(SetsWeekLayout, SetsAreJoinedThroughTheirLessonsOnly) {
  const LaidYearGroup week(false);
  EXPECT_EQ(week.year_group().size(), 8u);
  const std::vector<Index> other =
      joined_sets(week.model, week.model.rules().student_set_ids.find("t1"));
  ASSERT_EQ(other.size(), 2u);
  EXPECT_EQ(other[1], week.model.rules().student_set_ids.find("t2"));
}

}  // namespace
}  // namespace vorne::scheduler::testing
