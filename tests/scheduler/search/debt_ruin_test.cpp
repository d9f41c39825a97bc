#include "scheduler/search/debt_ruin.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <variant>

#include "model_probe.hpp"
#include "scheduler/search/generation_minimums.hpp"
#include "scheduler/search/displacement/displacement_search.hpp"
#include "scheduler/search/search_facts.hpp"
#include "scheduler/search/week_chains.hpp"
#include "school_builder.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

struct RuinedWeek : WeekUnderTest {
  explicit RuinedWeek(model::Institution school)
      : WeekUnderTest(std::move(school)),
        empty(build_scheduling_model(project)),
        facts(project, occurrences, empty) {}

  std::uint64_t owed() { return week_rule_debt(facts, model, placements, unplaced); }

  // The displacement search until every session is placed, on iterations alone.
  void place_again(std::uint64_t seed) {
    GenerationRandom random(seed);
    const SearchLimits limits{std::chrono::steady_clock::time_point::max(),
                              [] { return std::chrono::steady_clock::time_point{}; }, {}};
    displacement_search(project, occurrences, model, placements, unplaced, random, limits,
                        {.iterations = 1000});
  }

  bool out(std::size_t occurrence) const {
    return std::find(unplaced.begin(), unplaced.end(), occurrence) != unplaced.end();
  }

  void expect_model_in_step() const {
    const SchedulingModel rebuilt = rebuilt_model(project, occurrences, placements);
    EXPECT_EQ(rebuilt.occupancy().teacher_busy, model.occupancy().teacher_busy);
    EXPECT_EQ(rebuilt.occupancy().set_busy, model.occupancy().set_busy);
    EXPECT_EQ(rebuilt.occupancy().room_busy, model.occupancy().room_busy);
  }

  SchedulingModel empty;
  SearchFacts facts;
};

// T may work one day but teaches l1 (class c1, free at day 0, period 0 only) there and l2
// (class c2) in room R1 on day 1. The one settled week has l2 at day 0, period 1, where z
// (class d, away on day 1) holds R1: l2 must change rooms to R2. A chain keeps every room, so it
// would send z to day 1; the minimum moves do not count a day too many (each of T's days is
// accepted on its own).
std::unique_ptr<RuinedWeek> day_too_many_behind_a_room() {
  auto week = std::make_unique<RuinedWeek>(SchoolBuilder()
                      .grid(2, 2)
                      .room("R1")
                      .room("R2")
                      .activity(lesson("l1", {"T"}, {"c1"}))
                      .activity([] {
                        model::Activity l2 = lesson("l2", {"T"}, {"c2"});
                        l2.preferred_room_ids = {"R1", "R2"};
                        return l2;
                      }())
                      .activity([] {
                        model::Activity z = lesson("z", {"Z"}, {"d"});
                        z.room_id = "R1";
                        return z;
                      }())
                      .rule(model::TeacherMaxDaysPerWeek{"T", 1})
                      .rule(model::StudentSetNotAvailable{"c1", {{0, 1}, {1, 0}, {1, 1}}})
                      .rule(model::StudentSetNotAvailable{"d", {{1, 0}, {1, 1}}})
                      .build());
  const Index r1 = week->model.room_index("R1");
  week->place(0, 0, 0).place(1, 1, 0, r1).place(2, 0, 1, r1);
  return week;
}

TEST(DebtRuin, ChainsAndMinimumMovesLeaveTheDayTooManyThatPlacingAgainSettles) {
  {
    std::unique_ptr<RuinedWeek> ruined_week = day_too_many_behind_a_room();
    RuinedWeek& week = *ruined_week;
    ASSERT_EQ(week.owed(), 1u);
    GenerationRandom random(1);
    settle_by_chains(week.facts, week.model, week.placements, random, {});
    EXPECT_EQ(week.owed(), 1u) << "after the walk";
    raise_daily_minimums(week.project, week.occurrences, week.model, week.placements, random, {});
    EXPECT_EQ(week.owed(), 1u) << "the moves that keep every room, or count no day too many";
  }
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::unique_ptr<RuinedWeek> ruined_week = day_too_many_behind_a_room();
    RuinedWeek& week = *ruined_week;
    GenerationRandom random(seed);
    EXPECT_EQ(ruin_around_debt(week.facts, week.model, week.placements, week.unplaced, random), 2u);
    EXPECT_TRUE(week.out(0) && week.out(1)) << "both of T's days are where the debt lies";
    EXPECT_FALSE(week.out(2));
    week.expect_model_in_step();

    week.place_again(seed);

    EXPECT_TRUE(week.unplaced.empty());
    EXPECT_EQ(week.owed(), 0u);
    week.expect_model_in_step();
  }
}

// Class c is one period short on day 1 (two a day where present). The ruin takes out c's lessons
// of day 1 and of one more day where it is present, with the whole day of their teachers (A's
// lesson of class e on day 2 goes too), and nothing of day 0 or 2 that touches neither.
TEST(DebtRuin, TakesOutTheDebtorsDaysWithTheDaysOfItsTeachers) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    RuinedWeek week(SchoolBuilder()
                        .grid(3, 3)
                        .activity(lesson("a0", {"A"}, {"c"}))
                        .activity(lesson("b0", {"B"}, {"c"}))
                        .activity(lesson("x1", {"X"}, {"c"}))
                        .activity(lesson("a2", {"A"}, {"c"}))
                        .activity(lesson("b2", {"B"}, {"c"}))
                        .activity(lesson("e2", {"A"}, {"e"}))
                        .activity(lesson("f0", {"F"}, {"f"}))
                        .rule(model::MinActivitiesPerDayStudentSet{"c", 2})
                        .build());
    week.place(0, 0, 0).place(1, 0, 1).place(2, 1, 0).place(3, 2, 0).place(4, 2, 1);
    week.place(5, 2, 2).place(6, 0, 0);
    ASSERT_EQ(week.owed(), 1u);
    GenerationRandom random(seed);
    RuinedDebt ruined;

    const std::size_t taken =
        ruin_around_debt(week.facts, week.model, week.placements, week.unplaced, random, &ruined);

    EXPECT_TRUE(week.out(2));
    const bool day0 = week.out(0);
    const bool day2 = week.out(3);
    EXPECT_NE(day0, day2) << "one more day";
    EXPECT_EQ(week.out(1), day0);
    EXPECT_EQ(week.out(4), day2);
    EXPECT_EQ(week.out(5), day2) << "A's whole day";
    EXPECT_FALSE(week.out(6));
    EXPECT_EQ(taken, week.unplaced.size());
    EXPECT_EQ(taken + week.placements.size(), 7u);
    week.expect_model_in_step();

    // Pushed off the other day: its last period there, as c owes one.
    EXPECT_EQ(ruined.days, 2u);
    EXPECT_EQ(ruined.owed, 1u);
    ASSERT_EQ(ruined.other_day, day0 ? 0u : 2u);
    const std::optional<model::Institution> pushed =
        pushed_off_other_day(week.project, week.model, ruined);
    ASSERT_TRUE(pushed.has_value());
    ASSERT_EQ(pushed->constraints.size(), week.project.constraints.size() + 1);
    const auto* rule = std::get_if<model::StudentSetNotAvailable>(&pushed->constraints.back().kind);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->student_set_id, "c");
    EXPECT_EQ(rule->slots, (model::Slots{{ruined.other_day, 1}}));
    EXPECT_TRUE(pushed->constraints.back().is_hard);
  }
}

// T teaches two periods a day where present, one lesson on each day. Placed again under the
// project that keeps T off the day the ruin was drawn around, both lessons meet on the other day.
TEST(DebtRuin, KeepsTheDebtorOffTheDayItsDebtLies) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    RuinedWeek week(SchoolBuilder()
                        .grid(2, 3)
                        .activity(lesson("l1", {"T"}, {"c1"}))
                        .activity(lesson("l2", {"T"}, {"c2"}))
                        .rule(model::MinActivitiesPerDayTeacher{"T", 2})
                        .build());
    week.place(0, 0, 0).place(1, 1, 0);
    ASSERT_GT(week.owed(), 0u);
    GenerationRandom random(seed);
    RuinedDebt ruined;
    ASSERT_EQ(ruin_around_debt(week.facts, week.model, week.placements, week.unplaced, random,
                               &ruined),
              2u);
    ASSERT_EQ(ruined.debtor.kind, DebtLedger::Debtor::Kind::Teacher);
    ASSERT_TRUE(ruined.days == 1u || ruined.days == 2u) << "one of the two days";
    const std::uint64_t off = ruined.days == 1u ? 0 : 1;

    const std::optional<model::Institution> kept_off =
        kept_off_debt_day(week.project, week.model, ruined);
    ASSERT_TRUE(kept_off.has_value());
    ASSERT_TRUE(week.placements.empty());
    SchedulingModel kept_off_model = build_scheduling_model(*kept_off);
    GenerationRandom search_random(seed);
    displacement_search(*kept_off, week.occurrences, kept_off_model, week.placements, week.unplaced,
                        search_random,
                        {std::chrono::steady_clock::time_point::max(),
                         [] { return std::chrono::steady_clock::time_point{}; }, {}},
                        {.iterations = 100});

    ASSERT_EQ(week.placements.size(), 2u);
    for (const Placement& p : week.placements) EXPECT_NE(p.day, off);
    week.model = rebuilt_model(week.project, week.occurrences, week.placements);
    EXPECT_EQ(week.owed(), 0u);
  }
}

// c has two periods a day at least where present, and one lesson on day 2 (grid of three days
// of three periods, one of them a break where said): whether the lessons of its week fit on days
// 0 and 1, counting the periods it may have there.
TEST(DebtRuin, KeepsOffTheShortDayOnlyADebtorWhoseWeekFitsOnItsOtherDays) {
  struct Case {
    const char* name;
    std::vector<model::TimeSlot> lessons;  // of c, one period each, each with a teacher of its own
    std::vector<model::ConstraintKind> rules;
    std::vector<std::uint64_t> breaks;
    bool fits;
  };
  const std::vector<Case> cases = {
      {"room on day 0", {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}, {}, {}, true},
      {"days 0 and 1 full",
       {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}},
       {},
       {},
       false},
      {"the free period is a break", {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}, {}, {2}, false},
      {"c away from the free period",
       {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}},
       {model::StudentSetNotAvailable{"c", {{0, 2}}}},
       {},
       false},
      {"c away on day 2's free periods only",
       {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}},
       {model::StudentSetNotAvailable{"c", {{2, 1}, {2, 2}}}},
       {},
       true},
      {"two periods a day at most",
       {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}},
       {model::MaxActivitiesPerDayStudentSet{"c", 2}},
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SchoolBuilder school;
    school.grid(3, 3, c.breaks).rule(model::MinActivitiesPerDayStudentSet{"c", 2});
    for (const model::ConstraintKind& rule : c.rules) school.rule(rule);
    for (std::size_t index = 0; index < c.lessons.size(); ++index) {
      const std::string id = std::to_string(index);
      school.activity(lesson("l" + id, {"T" + id}, {"c"}));
    }
    RuinedWeek week(school.build());
    for (std::size_t index = 0; index < c.lessons.size(); ++index) {
      week.place(index, c.lessons[index].day, c.lessons[index].period);
    }
    ASSERT_EQ(week.owed(), 1u) << "c one period short on day 2";
    GenerationRandom random(1);
    RuinedDebt ruined;
    ASSERT_GT(
        ruin_around_debt(week.facts, week.model, week.placements, week.unplaced, random, &ruined),
        0u);
    ASSERT_EQ(ruined.days, 4u);
    EXPECT_EQ(ruined.week_periods, c.lessons.size());
    EXPECT_EQ(fits_without_debt_day(week.model, ruined), c.fits);
  }
}

// T teaches c a lesson of a two-hour and a one-hour block on different days, and d one hour on
// day 0 (d is away on day 1); T's days hold two periods at least, and T is away from day 1's last
// period. Y teaches c one hour on day 1 only. The week left has the two-hour block on day 0 and
// the one-hour block on day 1 beside Y's lesson: T one period short there, and no chain pays it
// (the two-hour block reaches day 1 only over Y's lesson, which may not leave the day). The
// settled week has the two-hour block on day 1, at periods 0-1, and Y's lesson after it.
std::unique_ptr<RuinedWeek> one_hour_block_on_the_short_day() {
  auto week = std::make_unique<RuinedWeek>(
      SchoolBuilder()
          .grid(2, 3)
          .activity(
              lesson("l", {"T"}, {"c"}, {block(2), block(1, model::BlockRelation::DifferentDay)}))
          .activity(lesson("m", {"T"}, {"d"}))
          .activity(lesson("y", {"Y"}, {"c"}))
          .rule(model::MinActivitiesPerDayTeacher{"T", 2})
          .rule(model::TeacherNotAvailable{"T", {{1, 2}}})
          .rule(model::StudentSetNotAvailable{"d", {{1, 0}, {1, 1}, {1, 2}}})
          .rule(model::TeacherNotAvailable{"Y", {{0, 0}, {0, 1}, {0, 2}}})
          .build());
  week->place(0, 0, 0).place(1, 1, 0).place(2, 0, 2).place(3, 1, 1);
  return week;
}

// The displacement of a rebuild round, on iterations alone: `pinned` holds a session where it
// stands, as the run holds a block brought to the day.
void place_again_holding(RuinedWeek& week, std::uint64_t seed,
                         std::optional<std::size_t> pinned = std::nullopt) {
  std::vector<Occurrence> occurrences = week.occurrences;
  for (const Placement& p : week.placements) {
    if (p.occurrence_index == pinned) {
      occurrences[p.occurrence_index].lock = model::TimeSlot{p.day, p.period};
    }
  }
  GenerationRandom random(seed);
  displacement_search(week.project, occurrences, week.model, week.placements, week.unplaced, random,
                      {std::chrono::steady_clock::time_point::max(),
                       [] { return std::chrono::steady_clock::time_point{}; },
                       {}},
                      {.iterations = 1000});
}

TEST(DebtRuin, BringsTheLongerBlockOfTheLessonToTheShortDay) {
  {
    std::unique_ptr<RuinedWeek> stuck = one_hour_block_on_the_short_day();
    RuinedWeek& week = *stuck;
    ASSERT_EQ(week.owed(), 1u);
    GenerationRandom random(1);
    settle_by_chains(week.facts, week.model, week.placements, random, {});
    EXPECT_EQ(week.owed(), 1u) << "after the walk";
  }
  std::size_t plain_rounds_owing = 0;
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    std::unique_ptr<RuinedWeek> stuck = one_hour_block_on_the_short_day();
    RuinedWeek& week = *stuck;
    GenerationRandom random(seed);
    RuinedDebt ruined;
    ASSERT_EQ(
        ruin_around_debt(week.facts, week.model, week.placements, week.unplaced, random, &ruined),
        4u);
    ASSERT_EQ(ruined.days, 2u) << "T's day 1";
    ASSERT_EQ(ruined.owing_placements, (std::vector<Placement>{{1, 0, 1, kNone}}));
    {
      std::unique_ptr<RuinedWeek> plain = one_hour_block_on_the_short_day();
      GenerationRandom same(seed);
      ruin_around_debt(plain->facts, plain->model, plain->placements, plain->unplaced, same);
      place_again_holding(*plain, seed);
      ASSERT_TRUE(plain->unplaced.empty());
      if (plain->owed() > 0) ++plain_rounds_owing;
    }

    const std::optional<std::size_t> brought = exchange_block_into_debt_day(
        week.facts, week.model, week.placements, week.unplaced, ruined, random);

    ASSERT_EQ(brought, 0u) << "the two-hour block";
    EXPECT_TRUE(std::find(week.placements.begin(), week.placements.end(),
                          Placement{1, 0, 0, kNone}) != week.placements.end())
        << "on day 1, at the one-hour block's start";
    EXPECT_TRUE(week.out(1));
    week.expect_model_in_step();

    place_again_holding(week, seed, brought);

    EXPECT_TRUE(week.unplaced.empty());
    EXPECT_EQ(week.owed(), 0u);
    week.expect_model_in_step();
  }
  EXPECT_GT(plain_rounds_owing, 0u) << "placed again freely, the one-hour block may come back";
}

// A lesson with blocks of one length only, or a debtor with nothing on the day where its debt
// lies, has no block to bring.
TEST(DebtRuin, BringsNothingWithoutABlockOfAnotherLength) {
  RuinedWeek week(SchoolBuilder()
                      .grid(2, 3)
                      .activity(lesson("l", {"T"}, {"c"},
                                       {block(1), block(1, model::BlockRelation::DifferentDay)}))
                      .rule(model::MinActivitiesPerDayTeacher{"T", 2})
                      .build());
  week.place(0, 0, 0).place(1, 1, 0);
  GenerationRandom random(1);
  RuinedDebt ruined;
  ASSERT_GT(
      ruin_around_debt(week.facts, week.model, week.placements, week.unplaced, random, &ruined),
      0u);
  const std::vector<std::size_t> out = week.unplaced;
  EXPECT_EQ(exchange_block_into_debt_day(week.facts, week.model, week.placements, week.unplaced,
                                         ruined, random),
            std::nullopt);
  EXPECT_EQ(week.unplaced, out);
  ruined.owing_placements.clear();
  EXPECT_EQ(exchange_block_into_debt_day(week.facts, week.model, week.placements, week.unplaced,
                                         ruined, random),
            std::nullopt);
}

// T is short on day 1, where the two-hour block cannot start (T is away from its last two
// periods): the week stays as the ruin left it, the two-hour block back where it stood when the
// ruin took out day 2 rather than day 0.
TEST(DebtRuin, LeavesTheWeekAsTheRuinLeftItWhenTheBlockFitsNowhereOnTheDay) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    RuinedWeek week(SchoolBuilder()
                        .grid(3, 3)
                        .activity(lesson("l", {"T"}, {"c"},
                                         {block(2), block(1, model::BlockRelation::DifferentDay)}))
                        .activity(lesson("m", {"T"}, {"d"}, {block(2)}))
                        .rule(model::MinActivitiesPerDayTeacher{"T", 2})
                        .rule(model::TeacherNotAvailable{"T", {{1, 1}, {1, 2}}})
                        .build());
    week.place(0, 0, 0).place(1, 1, 0).place(2, 2, 0);
    GenerationRandom random(seed);
    RuinedDebt ruined;
    ASSERT_GT(
        ruin_around_debt(week.facts, week.model, week.placements, week.unplaced, random, &ruined),
        0u);
    ASSERT_EQ(ruined.days, 2u);
    const std::vector<Placement> placements = week.placements;
    const std::vector<std::size_t> unplaced = week.unplaced;

    EXPECT_EQ(exchange_block_into_debt_day(week.facts, week.model, week.placements, week.unplaced,
                                           ruined, random),
              std::nullopt);

    EXPECT_EQ(week.placements, placements);
    EXPECT_EQ(week.unplaced, unplaced);
    week.expect_model_in_step();
  }
}

TEST(DebtRuin, TakesNothingFromAWeekThatOwesNothing) {
  RuinedWeek week(SchoolBuilder()
                      .grid(1, 2)
                      .activity(lesson("a", {"A"}, {"c"}))
                      .activity(lesson("b", {"B"}, {"c"}))
                      .rule(model::MinActivitiesPerDayStudentSet{"c", 2})
                      .build());
  week.place(0, 0, 0).place(1, 0, 1);
  GenerationRandom random(1);
  EXPECT_EQ(ruin_around_debt(week.facts, week.model, week.placements, week.unplaced, random), 0u);
  EXPECT_EQ(week.placements.size(), 2u);
  EXPECT_TRUE(week.unplaced.empty());
}

}  // namespace
}  // namespace vorne::scheduler::testing
