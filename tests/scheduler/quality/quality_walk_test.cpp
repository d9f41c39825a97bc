#include "scheduler/quality/quality_walk.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>

#include "scheduler/search/search_facts.hpp"
#include "model_probe.hpp"
#include "school_builder.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

// A week placed by hand and the walk over it, with what the walk reads.
struct WalkedWeek : WeekUnderTest {
  explicit WalkedWeek(model::Institution school) : WeekUnderTest(std::move(school)) {}

  // Builds the walk once the sessions are placed.
  QualityWalk& walk(std::uint64_t seed) {
    random.emplace(seed);
    walker.emplace(facts, rules, model, placements, *random);
    return *walker;
  }

  SchedulingModel empty{build_scheduling_model(project)};
  SearchFacts facts{project, occurrences, empty};
  PenaltyRules rules{project, occurrences, model.days()};
  std::optional<GenerationRandom> random;
  std::optional<QualityWalk> walker;
};

// Teacher T gives four lessons, two on each of two days, to four classes with nothing else to
// do. T should work one day (a day off, soft) and give at least two lessons on a day worked
// (soft), so the week costs 1. Any lesson moved alone to the other day leaves a day of one lesson
// and costs 2, and swapping two of T's lessons changes nothing: no single move, nor a walk whose
// bar never rises above the week it starts from, reaches the week of cost 0. Emptying one of T's
// days in one move does.
TEST(QualityWalk, EmptiesATeachersDayThatNoSingleMoveCanLeave) {
  WalkedWeek week(teacher_of_one_day());
  week.place(0, 0, 0).place(1, 0, 1).place(2, 1, 0).place(3, 1, 1);
  QualityWalk& walk = week.walk(7);
  ASSERT_EQ(walk.penalty(), 1);

  walk.run(2000, {});

  EXPECT_EQ(walk.best_penalty(), 0);
  const std::vector<Placement> best = walk.best_placements();
  ASSERT_EQ(best.size(), 4u);
  std::set<std::uint64_t> days;
  std::set<std::uint64_t> periods;
  for (const Placement& p : best) {
    days.insert(p.day);
    periods.insert(p.period);
  }
  EXPECT_EQ(days.size(), 1u) << "all four lessons on one day";
  EXPECT_EQ(periods.size(), 4u) << "each at its own period";
}

// T gives a and b on day 0 and is there for only one period of day 1, so the day can never be
// emptied, and a lesson moved alone costs more (T on two days, each too short). Every attempt to
// empty day 0 moves one lesson and must then take it back: the week, its model and its penalty
// stay as they were.
TEST(QualityWalk, TakesBackADayItCouldNotEmpty) {
  WalkedWeek week(SchoolBuilder()
                         .grid(2, 2)
                         .activity(lesson("a", {"T"}, {"c1"}))
                         .activity(lesson("b", {"T"}, {"c2"}))
                         .rule(model::TeacherMaxDaysPerWeek{"T", 0}, false)
                         .rule(model::MinActivitiesPerDayTeacher{"T", 2}, false)
                         .rule(model::TeacherNotAvailable{"T", {{1, 1}}})
                         .build());
  week.place(0, 0, 0).place(1, 0, 1);
  QualityWalk& walk = week.walk(5);
  ASSERT_EQ(walk.penalty(), 1);

  walk.run(3000, {});

  // The week the walk stands on, before the best week is loaded back: a and b may have traded
  // periods, but both are on day 0 and nothing is left on day 1.
  EXPECT_EQ(walk.penalty(), 1);
  const SchedulingModel rebuilt = rebuilt_model(week.project, week.occurrences, week.placements);
  EXPECT_EQ(week.model.occupancy().teacher_busy, rebuilt.occupancy().teacher_busy);
  const auto& sets = week.model.occupancy().set_busy;  // [set * days + day]
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_EQ(sets[1] | sets[3], 0u) << "nothing left on day 1";
  EXPECT_EQ(sets[0] | sets[2], 3u) << "a and b on day 0";
  EXPECT_EQ(walk.best_penalty(), 1);
  for (const Placement& p : walk.best_placements()) EXPECT_EQ(p.day, 0u);
}

// T teaches class d at period 0, the only period d is there, and c a two-period block at 2-3:
// a hole at 1 that T should not have. The block cannot leave for 0-1, where T is held by d's
// lesson; a swap of its whole window with another would need one that does not overlap it. It
// must shift one period earlier, x (c's lesson at 1) taking the period it leaves.
TEST(QualityWalk, ShiftsABlockWithinItsOwnWindow) {
  WalkedWeek week(SchoolBuilder()
                         .grid(1, 4)
                         .activity(lesson("t", {"T"}, {"d"}))
                         .activity(lesson("B", {"T"}, {"c"}, {block(2)}))
                         .activity(lesson("x", {"X"}, {"c"}))
                         .rule(model::MaxHolesPerDayTeacher{"T", 0}, false)
                         .rule(model::StudentSetNotAvailable{"d", {{0, 1}, {0, 2}, {0, 3}}})
                         .build());
  week.place(0, 0, 0).place(1, 0, 2).place(2, 0, 1);
  QualityWalk& walk = week.walk(3);
  ASSERT_EQ(walk.penalty(), 1);

  walk.run(500, {});

  EXPECT_EQ(walk.best_penalty(), 0);
  const std::vector<Placement> best = walk.best_placements();
  ASSERT_EQ(best.size(), 3u);
  for (const Placement& p : best) {
    if (p.occurrence_index == 1) {
      EXPECT_EQ(p.period, 1u) << "the block right after d's lesson";
    }
    if (p.occurrence_index == 2) {
      EXPECT_EQ(p.period, 3u) << "x in the period the block left";
    }
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
