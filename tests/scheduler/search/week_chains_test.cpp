#include "scheduler/search/week_chains.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>

#include "model_probe.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/search/search_facts.hpp"
#include "scheduler/search/indexed_week.hpp"
#include "school_builder.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

// A week and the facts the walk reads, built from the week's project.
struct ChainsWeek : WeekUnderTest {
  explicit ChainsWeek(model::Institution school)
      : WeekUnderTest(std::move(school)),
        empty(build_scheduling_model(project)),
        facts(project, occurrences, empty) {}

  std::uint64_t owed() { return week_rule_debt(facts, model, placements, {}); }

  ChainWalkEnd walk(std::uint64_t seed, std::atomic<std::uint64_t>* cutoff = nullptr) {
    GenerationRandom random(seed);
    return settle_by_chains(facts, model, placements, random, {}, cutoff);
  }

  // Every session passes the feasibility test where it stands, and the model holds exactly
  // what the Placements say.
  void expect_sound() {
    for (const Placement& p : placements) {
      const Occurrence& o = occurrences[p.occurrence_index];
      const ActivityRef& activity = model.activity(o.activity_index);
      unplace_occurrence(model, activity, o.duration, p.day, p.period, p.room);
      EXPECT_TRUE(can_place(model, activity, o.duration, p.day, p.period, p.room, activity.group))
          << "session " << p.occurrence_index;
      place_occurrence(model, activity, o.duration, p.day, p.period, p.room, activity.group);
    }
    const SchedulingModel rebuilt = rebuilt_model(project, occurrences, placements);
    EXPECT_EQ(rebuilt.occupancy().teacher_busy, model.occupancy().teacher_busy);
    EXPECT_EQ(rebuilt.occupancy().set_busy, model.occupancy().set_busy);
  }

  model::TimeSlot at(std::size_t occurrence) const {
    for (const Placement& p : placements) {
      if (p.occurrence_index == occurrence) return {p.day, p.period};
    }
    return {99, 99};
  }

  SchedulingModel empty;
  SearchFacts facts;
};

// Class c fills both days. T teaches t1 (c) on day 0 and t2 (d, away on day 0) on day 1, and must
// teach two periods on a day where present. a and b, c's other lessons, cannot move. t1 reaches
// day 1 only where e (c) stands; e can go only to t1's start, where E, e's teacher, is busy with
// f, which goes to the start e left. One chain moves three sessions: two ejections that no
// single move makes.
TEST(WeekChains, SwapsALessonAlongAChainOfTwoEjections) {
  ChainsWeek week(SchoolBuilder()
                      .grid(2, 2)
                      .activity(lesson("t1", {"T"}, {"c"}))
                      .activity(lesson("a", {"A"}, {"c"}))
                      .activity(lesson("b", {"B"}, {"c"}))
                      .activity(lesson("e", {"E"}, {"c"}))
                      .activity(lesson("t2", {"T"}, {"d"}))
                      .activity(lesson("f", {"E"}, {"g"}))
                      .rule(model::MinActivitiesPerDayTeacher{"T", 2})
                      .rule(model::StudentSetNotAvailable{"d", {{0, 0}, {0, 1}}})
                      .rule(model::TeacherNotAvailable{"A", {{0, 0}, {1, 0}, {1, 1}}})
                      .rule(model::TeacherNotAvailable{"B", {{0, 0}, {0, 1}, {1, 1}}})
                      .build());
  week.place(0, 0, 0).place(1, 0, 1).place(2, 1, 0).place(3, 1, 1).place(4, 1, 0).place(5, 0, 0);
  ASSERT_EQ(week.owed(), 2u);

  const ChainWalkEnd end = week.walk(3);

  EXPECT_EQ(end.owed, 0u);
  EXPECT_EQ(week.owed(), 0u);
  EXPECT_EQ(week.at(0).day, 1u);
  EXPECT_EQ(week.at(0).period, 1u);
  EXPECT_EQ(week.at(3).day, 0u) << "e took the start t1 left";
  EXPECT_EQ(week.at(5).day, 1u) << "f took the start e left";
  week.expect_sound();
}

// Class c fills both days. T teaches c a two-period block L on day 0 and m (class d, away on day
// 0) at the end of day 1, three periods a day where present. L reaches day 1 only where two
// one-period lessons of c stand (p and q, or s if it has changed places with one of them): the
// chain swaps L's two periods with theirs. A chain of one-period lessons cannot move L at all.
TEST(WeekChains, SwapsATwoPeriodBlockWithTheLessonsOfItsPeriods) {
  ChainsWeek week(SchoolBuilder()
                      .grid(2, 3)
                      .activity(lesson("L", {"T"}, {"c"}, {block(2)}))
                      .activity(lesson("r", {"R"}, {"c"}))
                      .activity(lesson("p", {"P"}, {"c"}))
                      .activity(lesson("q", {"Q"}, {"c"}))
                      .activity(lesson("s", {"S"}, {"c"}))
                      .activity(lesson("m", {"T"}, {"d"}))
                      .rule(model::MinActivitiesPerDayTeacher{"T", 3})
                      .rule(model::StudentSetNotAvailable{"d", {{0, 0}, {0, 1}, {0, 2}}})
                      .build());
  week.place(0, 0, 0).place(1, 0, 2).place(2, 1, 0).place(3, 1, 1).place(4, 1, 2).place(5, 1, 2);
  ASSERT_EQ(week.owed(), 2u);

  const ChainWalkEnd end = week.walk(2);

  EXPECT_EQ(end.owed, 0u);
  EXPECT_EQ(week.at(0).day, 1u);
  EXPECT_EQ(week.at(0).period, 0u);
  EXPECT_EQ(week.at(5).period, 2u);
  week.expect_sound();
}

// T teaches x and y on day 0 and z (class cz, away on day 0) on day 1, three periods a day where
// present, no hole in a day. x and y cannot take day 1's middle period, so the only settled week
// has z in the middle of day 1 and x and y around it. Every single move leaves T owing as much
// (or breaks the hole rule): the walk must take sideways steps before the last one pays.
std::unique_ptr<ChainsWeek> short_days_of_three_lessons() {
  auto week = std::make_unique<ChainsWeek>(
      SchoolBuilder()
          .grid(2, 3)
          .activity(lesson("x", {"T"}, {"cx"}))
          .activity(lesson("y", {"T"}, {"cy"}))
          .activity(lesson("z", {"T"}, {"cz"}))
          .rule(model::MinActivitiesPerDayTeacher{"T", 3})
          .rule(model::MaxHolesPerDayTeacher{"T", 0})
          .rule(model::StudentSetNotAvailable{"cz", {{0, 0}, {0, 1}, {0, 2}}})
          .rule(model::StudentSetNotAvailable{"cx", {{1, 1}}})
          .rule(model::StudentSetNotAvailable{"cy", {{1, 1}}})
          .build());
  week->place(0, 0, 0).place(1, 0, 1).place(2, 1, 2);
  return week;
}

TEST(WeekChains, TakesStepsThatOweAsMuchBeforeTheOneThatSettles) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    auto week = short_days_of_three_lessons();
    ASSERT_EQ(week->owed(), 2u);
    const ChainWalkEnd end = week->walk(seed);
    EXPECT_EQ(end.owed, 0u);
    EXPECT_GE(end.steps, 3u);
    EXPECT_EQ(week->at(2).day, 1u);
    EXPECT_EQ(week->at(2).period, 1u);
    week->expect_sound();
  }
}

// T teaches one class per lesson, three periods a day where present: two locked lessons on day
// 0, whose last free start is period 2, three lessons on each of days 1 to 4 and four on day 5.
// Only a lesson of day 5 moved to day 0 pays (one of days 1 to 4 would leave its own day short),
// 4 of the ~350 chains of T's units; a step judges 50. Drawn among all, the first step missed them
// on 4 of these 6 seeds; with half of them drawn among the 48 chains that reach the short day,
// it finds one on every seed.
TEST(WeekChains, TheFirstStepDrawsTheChainsThatReachTheShortDay) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    SchoolBuilder school;
    school.grid(6, 4)
        .rule(model::MinActivitiesPerDayTeacher{"T", 3})
        .rule(model::TeacherNotAvailable{"T", {{0, 3}}});
    for (std::uint64_t period = 0; period < 2; ++period) {
      school.activity(lesson("locked" + std::to_string(period), {"T"},
                             {"k" + std::to_string(period)},
                             {block(1, model::BlockRelation::Free, model::TimeSlot{0, period})}));
    }
    std::vector<model::TimeSlot> starts;
    for (std::uint64_t day = 1; day < 6; ++day) {
      for (std::uint64_t period = 0; period < (day == 5 ? 4u : 3u); ++period) {
        starts.push_back({day, period});
        school.activity(lesson("l" + std::to_string(starts.size()), {"T"},
                               {"c" + std::to_string(starts.size())}));
      }
    }
    ChainsWeek week(school.build());
    week.place(0, 0, 0).place(1, 0, 1);
    for (std::size_t i = 0; i < starts.size(); ++i)
      week.place(i + 2, starts[i].day, starts[i].period);
    ASSERT_EQ(week.owed(), 1u);

    GenerationRandom random(seed);
    const ChainWalkEnd end =
        settle_by_chains(week.facts, week.model, week.placements, random, {}, nullptr, 1);

    EXPECT_EQ(end.owed, 0u);
    EXPECT_EQ(week.owed(), 0u);
    week.expect_sound();
  }
}

// Walks side by side share a cutoff: a walk that reaches it stops where it stands, and a walk
// that settles lowers it to the steps it took.
TEST(WeekChains, StopsAtTheStepsAnotherWalkNeeded) {
  const auto fresh = short_days_of_three_lessons;
  std::atomic<std::uint64_t> cutoff{0};
  auto stopped = fresh();
  const std::vector<Placement> before = stopped->placements;
  const ChainWalkEnd none = stopped->walk(1, &cutoff);
  EXPECT_EQ(none.steps, 0u);
  EXPECT_EQ(none.owed, 2u);
  EXPECT_EQ(stopped->placements, before);

  cutoff = std::numeric_limits<std::uint64_t>::max();
  auto settled = fresh();
  const ChainWalkEnd end = settled->walk(1, &cutoff);
  ASSERT_EQ(end.owed, 0u);
  EXPECT_EQ(cutoff.load(), end.steps);

  // The same seed takes the same steps to the same week.
  auto again = fresh();
  const ChainWalkEnd same = again->walk(1);
  EXPECT_EQ(same.steps, end.steps);
  EXPECT_EQ(again->placements, settled->placements);
}

}  // namespace
}  // namespace vorne::scheduler::testing
