#include "scheduler/generation/run/generation_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "scheduler/generation/attempts/attempt_builder.hpp"
#include "scheduler/generation/generation_progress.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/search/generation_minimums.hpp"
#include "scheduler/search/search_facts.hpp"
#include "school_builder.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::BlockRelation;
using Progress = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Moves `step` each time it is read; a run reads it at its start, once per search iteration and
// a few times per slice.
GenerationClock stepping_clock(std::chrono::microseconds step) {
  auto reads = std::make_shared<std::uint64_t>(0);
  return [reads, step] { return std::chrono::steady_clock::time_point{} + step * (*reads)++; };
}

struct Harness {
  GenerationRandom random{5};
  GenerationEnvironment environment{random, stepping_clock(std::chrono::milliseconds(1))};
  Progress progress;
  std::atomic<bool> cancel{false};
  std::function<void(std::uint32_t, std::uint32_t)> on_progress;

  std::optional<model::GenerationResult> run(const model::Institution& project,
                                             GenerationRequest request) {
    request.progress = [this](std::uint32_t current, std::uint32_t total) {
      progress.push_back({current, total});
      if (on_progress) on_progress(current, total);
    };
    request.cancel = &cancel;
    return run_heuristic_generation(project, request, environment);
  }
};

TEST(GenerationRun, MakesTheAskedAttemptsAndStopsEarlyOnAPerfectOne) {
  struct Case {
    const char* name;
    model::Institution project;
    std::uint32_t attempts;
    Progress expected;
  };
  const auto all_locked =
      SchoolBuilder()
          .grid(1, 2)
          .activity(lesson("l", {"T"}, {}, {block(1, BlockRelation::Free, model::TimeSlot{0, 1})}))
          .build();
  const Case cases[] = {
      {"no activity", SchoolBuilder().grid(1, 1).build(), 5, {{5, 5}}},
      {"perfect first attempt", easy_school(), 7, {{7, 7}}},
      {"zero attempts read as one", overfull_school(), 0, {{1, 1}}},
      {"never perfect", overfull_school(), 3, {{1, 3}, {2, 3}, {3, 3}}},
      {"all locked", all_locked, 9, {{1, 1}}},
  };
  for (const auto& c : cases) {
    Harness harness;
    const auto result = harness.run(c.project, {.attempts = c.attempts});
    ASSERT_TRUE(result) << c.name;
    EXPECT_EQ(harness.progress, c.expected) << c.name;
    EXPECT_FALSE(result->cancelled) << c.name;
  }
}

TEST(GenerationRun, FillsTheResultOfAnUnfinishedTimetable) {
  Harness harness;
  harness.environment.scoring.explain_unplaced = [](const auto&, const auto&, const auto&,
                                                    std::size_t index) {
    return "séance " + std::to_string(index);
  };
  const auto result = harness.run(overfull_school(), {.attempts = 2});
  ASSERT_TRUE(result);
  ASSERT_EQ(result->placements.size(), 1u);
  ASSERT_EQ(result->unplaced_activity_ids.size(), 2u);
  ASSERT_EQ(result->unplaced_explanations.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string id = result->unplaced_activity_ids[i];
    EXPECT_NE(id, result->placements[0].activity_id);
    EXPECT_EQ(result->unplaced_explanations[i], "séance " + std::to_string(id[0] - 'a'));
  }
  EXPECT_NEAR(result->score, 100.0 / 3.0, 1e-9);
  EXPECT_TRUE(result->quality_breakdown);
}

TEST(GenerationRun, KeepsTheAttemptWithFewerPenaltiesAndTheEarlierOnATie) {
  struct Case {
    std::vector<std::uint32_t> penalties;  // teachers counter of attempts 1, 2, 3
    std::size_t kept;
  };
  const Case cases[] = {{{5, 5, 3}, 2}, {{5, 5, 5}, 0}, {{5, 3, 3}, 1}};
  for (const auto& c : cases) {
    Harness harness;
    std::vector<std::vector<model::PlacedActivity>> seen;
    harness.environment.scoring.penalty_totals = [&](const auto&, const auto&, const auto&,
                                                     const auto& timetable) {
      seen.push_back(timetable);
      const std::size_t call = std::min(seen.size() - 1, c.penalties.size() - 1);
      return model::PenaltyCounters{.teachers = c.penalties[call]};
    };
    SchoolBuilder school;
    school.grid(5, 6);
    for (int n = 0; n < 6; ++n) school.activity(lesson("a" + std::to_string(n), {"T"}, {"c"}));
    const auto result = harness.run(school.build(), {.attempts = 3});
    ASSERT_TRUE(result);
    ASSERT_EQ(seen.size(), 4u);  // three attempts and the report
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(result->placements, seen[c.kept]) << "kept " << c.kept;
  }
}

TEST(GenerationRun, ACancelBeforeTheFirstAttemptMakesNoTimetable) {
  Harness harness;
  harness.cancel = true;
  EXPECT_FALSE(harness.run(easy_school(), {.attempts = 3, .budget_seconds = 60}));
  EXPECT_TRUE(harness.progress.empty());
}

TEST(GenerationRun, ACancelBeforeALaterAttemptKeepsTheBestSoFarMarkedCancelled) {
  Harness harness;
  harness.on_progress = [&](std::uint32_t, std::uint32_t) { harness.cancel = true; };
  const auto result = harness.run(overfull_school(), {.attempts = 5, .budget_seconds = 60});
  ASSERT_TRUE(result);
  EXPECT_EQ(harness.progress, (Progress{{1, 5}}));  // no other attempt and no search
  EXPECT_TRUE(result->cancelled);
  EXPECT_FALSE(result->quality_breakdown);
  EXPECT_EQ(result->placements.size(), 1u);
}

TEST(GenerationRun, SearchSlicesReportSecondsOfTheBudget) {
  // Each clock read moves 100 ms, so the 2-second budget holds about 20 reads.
  Harness harness;
  harness.environment.clock = stepping_clock(std::chrono::milliseconds(100));
  const auto result = harness.run(one_day_teacher_school(), {.attempts = 2, .budget_seconds = 2});
  ASSERT_TRUE(result);
  ASSERT_GT(harness.progress.size(), 2u);
  EXPECT_EQ(harness.progress[0], (std::pair<std::uint32_t, std::uint32_t>{1, 2}));
  EXPECT_EQ(harness.progress[1], (std::pair<std::uint32_t, std::uint32_t>{2, 2}));
  for (std::size_t i = 2; i < harness.progress.size(); ++i) {
    EXPECT_EQ(harness.progress[i].second, 2u);
    EXPECT_GE(harness.progress[i].first, 1u);
    EXPECT_LE(harness.progress[i].first, 2u);
  }
  EXPECT_FALSE(result->cancelled);
  EXPECT_EQ(result->unplaced_activity_ids.size(), 1u);
}

TEST(GenerationRun, ACancelDuringTheSearchEndsItWithANormalResult) {
  // The lock cannot fit the grid: the search drops it and the run lists it again at the end.
  auto school = overfull_school();
  school.activities.push_back(
      lesson("lost", {"X"}, {}, {block(2, BlockRelation::Free, model::TimeSlot{0, 0})}));
  Harness harness;
  harness.on_progress = [&](std::uint32_t, std::uint32_t total) {
    if (total == 60) harness.cancel = true;
  };
  const auto result = harness.run(school, {.attempts = 1, .budget_seconds = 60});
  ASSERT_TRUE(result);
  EXPECT_EQ(harness.progress.size(), 2u);  // the attempt, then one slice
  EXPECT_FALSE(result->cancelled);
  EXPECT_TRUE(result->quality_breakdown);
  EXPECT_EQ(std::count(result->unplaced_activity_ids.begin(), result->unplaced_activity_ids.end(),
                       "lost"),
            1);
}

TEST(GenerationRun, TheQualityPhaseTakesNoTimeFromARunWithSessionsOut) {
  // The same pinned run with and without the phase's seconds: the search works exactly as long,
  // and the phase, never entered, reports nothing.
  const auto searched = [](std::uint64_t quality_seconds, Progress* polish) {
    Harness harness;
    harness.environment.clock = stepping_clock(std::chrono::milliseconds(100));
    harness.environment.scoring = product_generation_scoring();
    GenerationStatistics statistics;
    GenerationRequest request{.attempts = 2, .budget_seconds = 2, .statistics = &statistics};
    request.quality_seconds = quality_seconds;
    request.quality_run_seconds = quality_seconds == 0 ? 0 : 10;
    request.quality_progress = [polish](std::uint32_t current, std::uint32_t total) {
      polish->push_back({current, total});
    };
    const auto result = harness.run(one_day_teacher_school(), request);
    EXPECT_TRUE(result);
    EXPECT_EQ(result->unplaced_activity_ids.size(), 1u);
    return statistics;
  };
  Progress polish;
  const GenerationStatistics plain = searched(0, &polish);
  const GenerationStatistics asked = searched(5, &polish);
  EXPECT_EQ(asked.search_iterations, plain.search_iterations);
  EXPECT_EQ(asked.search_turns, plain.search_turns);
  EXPECT_EQ(asked.displacement_slices, plain.displacement_slices);
  EXPECT_EQ(asked.quality_rounds, 0u);
  EXPECT_TRUE(asked.quality_trace.empty());
  EXPECT_TRUE(polish.empty());
}

// Teachers A and B may teach only in the first two periods of the first day, four lessons each:
// four of their lessons stay out whatever the search does. Classes c0-c3 also have one lesson
// each with teacher C, which always fits.
model::Institution monday_mornings_school() {
  SchoolBuilder school;
  school.grid(3, 4);
  for (const std::string teacher : {"A", "B"}) {
    model::TeacherNotAvailable absent{teacher, {}};
    for (std::uint64_t day = 0; day < 3; ++day) {
      for (std::uint64_t period = day == 0 ? 2 : 0; period < 4; ++period) {
        absent.slots.push_back({day, period});
      }
    }
    school.rule(std::move(absent));
    for (int n = 0; n < 4; ++n) {
      school.activity(lesson(teacher + std::to_string(n), {teacher}, {"c" + std::to_string(n)}));
    }
  }
  for (int n = 0; n < 4; ++n) {
    school.activity(lesson("C" + std::to_string(n), {"C"}, {"c" + std::to_string(n)}));
  }
  return school.build();
}

// The teacher of one day (one lesson out, which the count of what cannot be placed does not see),
// and teacher U with three lessons on the two cells: one more out, which it sees. No week ever
// reaches that count.
model::Institution beyond_the_count_school() {
  SchoolBuilder school;
  return one_day_teacher(school)
      .activity(lesson("u1", {"U"}, {"d"}))
      .activity(lesson("u2", {"U"}, {"e"}))
      .activity(lesson("u3", {"U"}, {"f"}))
      .build();
}

// A generation or a completion on a school where sessions cannot all be placed ends long before
// its budget (the clock, a microsecond a read, holds about a million search iterations in the
// second it is given): on the count of units no week can place when its best week reaches it,
// else once its best week has stopped gaining for long. Never by the clock.
TEST(GenerationRun, ARunWhereSessionsCannotAllBePlacedEndsWithItsBestWeek) {
  struct Case {
    const char* name;
    model::Institution project;
    bool completion;
    SearchEnd end;
    std::size_t unplaceable, out;
  };
  const Case cases[] = {
      {"generation, count reached", monday_mornings_school(), false, SearchEnd::Unplaceable, 4, 4},
      {"completion, count reached", monday_mornings_school(), true, SearchEnd::Unplaceable, 4, 4},
      {"generation, long stall", beyond_the_count_school(), false, SearchEnd::LongStall, 1, 2},
      {"completion, long stall", beyond_the_count_school(), true, SearchEnd::LongStall, 1, 2},
      {"every session fits", easy_school(), false, SearchEnd::Complete, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness harness;
    harness.environment.clock = stepping_clock(std::chrono::microseconds(1));
    GenerationStatistics statistics;
    GenerationRequest request{.attempts = 4, .budget_seconds = 1, .statistics = &statistics};
    if (c.completion) request.existing = std::vector<model::PlacedActivity>{};
    const auto result = harness.run(c.project, request);
    ASSERT_TRUE(result);
    EXPECT_EQ(statistics.search_end, c.end);
    EXPECT_EQ(statistics.unplaceable_units, c.unplaceable);
    EXPECT_EQ(result->unplaced_activity_ids.size(), c.out);
    EXPECT_FALSE(result->cancelled);
    EXPECT_EQ(statistics.restarts > 0, !c.completion && c.end == SearchEnd::LongStall)
        << "a generation starts again only while its best week is above the count";
  }
}

TEST(GenerationRun, WarmStartMakesNoSearchAndReportsNothing) {
  GenerationRandom random(1);
  GenerationEnvironment environment{random, stepping_clock(std::chrono::milliseconds(1))};
  const auto result = run_heuristic_generation(overfull_school(), {.attempts = 30}, environment);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->unplaced_activity_ids.size(), 2u);
}

TEST(GenerationRun, BuildsTheReportWithTheProductScoringOnTheSharedFixture) {
  const auto project = fixture_project();
  GenerationRandom random(11);
  GenerationEnvironment environment{random, stepping_clock(std::chrono::milliseconds(1)),
                                    product_generation_scoring()};
  const auto result = run_heuristic_generation(project, {.attempts = 2}, environment);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->placements.size() + result->unplaced_activity_ids.size(),
            expand_occurrences(project.activities).size());
  ASSERT_EQ(result->unplaced_explanations.size(), result->unplaced_activity_ids.size());
  for (const auto& text : result->unplaced_explanations) EXPECT_FALSE(text.empty());
  EXPECT_TRUE(result->quality_breakdown);
}

TEST(GenerationRun, AWeekOwesADayTooManyThatNoLessonAloneIsRefusedFor) {
  // T teaches two lessons on each of three days but may work two. Every lesson passes the
  // feasibility test where it stands (its day holds the other one), and the week rules of
  // daily_minimum_shortfall see nothing; a run that judged its weeks by them stopped on this
  // week as if it were clean, and the report listed the third day.
  for (const std::uint32_t max_days : {2u, 3u}) {
    SCOPED_TRACE(max_days);
    SchoolBuilder school;
    school.grid(3, 2).rule(model::TeacherMaxDaysPerWeek{"T", max_days});
    for (int lesson_index = 0; lesson_index < 6; ++lesson_index) {
      const std::string id = "L" + std::to_string(lesson_index);
      school.activity(lesson(id, {"T"}, {"c" + std::to_string(lesson_index)}));
    }
    WeekUnderTest week(school.build());
    for (std::size_t index = 0; index < 6; ++index) week.place(index, index / 2, index % 2);
    for (const Placement& p : week.placements) {
      const Occurrence& o = week.occurrences[p.occurrence_index];
      const ActivityRef& activity = week.model.activity(o.activity_index);
      unplace_occurrence(week.model, activity, o.duration, p.day, p.period, p.room);
      EXPECT_TRUE(can_place(week.model, activity, o.duration, p.day, p.period, p.room, kNone));
      place_occurrence(week.model, activity, o.duration, p.day, p.period, p.room, kNone);
    }
    EXPECT_EQ(daily_minimum_shortfall(week.project, week.occurrences, week.model, week.placements),
              0u);
    const SchedulingModel empty = build_scheduling_model(week.project);
    const SearchFacts facts(week.project, week.occurrences, empty);
    const std::uint64_t debt = week_rule_debt(facts, week.model, week.placements, week.unplaced);
    if (max_days == 2) {
      EXPECT_GT(debt, 0u);
    } else {
      EXPECT_EQ(debt, 0u);
    }
  }
}

TEST(AttemptBuilder, AStoppedAttemptListsEverySessionItLeftUndecided) {
  // 20 lessons and a locked one: an attempt stopped at its first look (after kStopCheckUnits
  // units) places the lock and the units before it and lists every other session unplaced; a
  // stop test that never fires changes nothing.
  SchoolBuilder school;
  school.grid(5, 6).activity(lesson("locked", {"TL"}, {"cl"},
                                    {block(1, BlockRelation::Free, model::TimeSlot{0, 0})}));
  for (int index = 0; index < 20; ++index) {
    school.activity(lesson("L" + std::to_string(index), {"T" + std::to_string(index % 7)},
                           {"c" + std::to_string(index % 5)}));
  }
  const model::Institution project = school.build();
  const std::vector<Occurrence> occurrences = expand_occurrences(project.activities);
  const SchedulingModel empty = build_scheduling_model(project);
  const SearchFacts facts(project, occurrences, empty);
  const AttemptBuilder builder(facts, empty, {});
  const auto build = [&](const std::function<bool()>& stop) {
    GenerationRandom random(7);
    return builder.build(random, stop);
  };
  const BuiltWeek stopped = build([] { return true; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.placements.size(), kStopCheckUnits);  // the lock, then 15 units
  std::vector<std::size_t> seen;
  for (const Placement& p : stopped.placements) seen.push_back(p.occurrence_index);
  seen.insert(seen.end(), stopped.unplaced.begin(), stopped.unplaced.end());
  std::sort(seen.begin(), seen.end());
  std::vector<std::size_t> every(occurrences.size());
  for (std::size_t index = 0; index < every.size(); ++index) every[index] = index;
  EXPECT_EQ(seen, every);

  const BuiltWeek plain = build({});
  const BuiltWeek watched = build([] { return false; });
  EXPECT_FALSE(watched.stopped);
  EXPECT_EQ(watched.placements, plain.placements);
  EXPECT_EQ(watched.unplaced, plain.unplaced);
  EXPECT_EQ(plain.placements.size(), occurrences.size());
}

// The attempts keep a teacher with a day budget, or with a daily minimum, on the days already
// worked while those have room: opening a day spends the budget, and a day opened for one hour
// would stay below the minimum. Neither rule refuses any of these starts by itself (a budget of
// 4 days and a minimum of 2 hours leave every start open), so only the order of the starts
// keeps the teacher's four lessons on one day, in every attempt.
TEST(AttemptBuilder, KeepsATeacherOnTheDaysWorkedWhileTheyHaveRoom) {
  const model::ConstraintKind rules[] = {model::TeacherMaxDaysPerWeek{"T", 4},
                                         model::MinActivitiesPerDayTeacher{"T", 2}};
  for (const model::ConstraintKind& rule : rules) {
    SchoolBuilder school;
    school.grid(4, 6).rule(rule);
    for (int index = 0; index < 4; ++index) {
      school.activity(lesson("L" + std::to_string(index), {"T"}, {"c" + std::to_string(index)}));
    }
    const model::Institution project = school.build();
    const std::vector<Occurrence> occurrences = expand_occurrences(project.activities);
    const SchedulingModel empty = build_scheduling_model(project);
    const SearchFacts facts(project, occurrences, empty);
    const AttemptBuilder builder(facts, empty, {});
    for (std::uint64_t attempt = 0; attempt < 20; ++attempt) {
      SCOPED_TRACE("rule " + std::to_string(rule.index()) + " attempt " + std::to_string(attempt));
      GenerationRandom random = GenerationRandom::stream(3, attempt);
      const BuiltWeek week = builder.build(random);
      ASSERT_EQ(week.placements.size(), 4u);
      for (const Placement& p : week.placements) EXPECT_EQ(p.day, week.placements.front().day);
    }
  }
}

// A block meant for another day than its activity's other blocks counts no start on their days:
// with three such blocks on a three-day grid, the activity's last block has one day left, so it
// goes before a lesson of the same class that could go anywhere, and both always find a start.
TEST(AttemptBuilder, CountsNoStartOnTheDaysItsActivityAlreadyUses) {
  SchoolBuilder school;
  school.grid(3, 2)
      .activity(lesson(
          "spread", {"T1"}, {"c"},
          {block(1), block(1, BlockRelation::DifferentDay), block(1, BlockRelation::DifferentDay)}))
      .activity(lesson("a", {"T2"}, {"c"}))
      .activity(lesson("b", {"T3"}, {"c"}))
      .activity(lesson("d", {"T4"}, {"c"}));
  const model::Institution project = school.build();
  const std::vector<Occurrence> occurrences = expand_occurrences(project.activities);
  const SchedulingModel empty = build_scheduling_model(project);
  const SearchFacts facts(project, occurrences, empty);
  const AttemptBuilder builder(facts, empty, {});
  for (std::uint64_t attempt = 0; attempt < 40; ++attempt) {
    SCOPED_TRACE(attempt);
    GenerationRandom random = GenerationRandom::stream(5, attempt);
    const BuiltWeek week = builder.build(random);
    EXPECT_TRUE(week.unplaced.empty());
  }
}

TEST(GenerationProgress, FullGenerationMarksOnlyTheSearchDeep) {
  struct Case {
    std::uint32_t total, max_iterations;
    bool deep;
  };
  const Case cases[] = {{200, 200, false}, {60, 200, true}, {60, 60, false}, {12, 12, false}};
  for (const auto& c : cases) {
    const auto event = full_generation_progress(3, c.total, c.max_iterations);
    EXPECT_EQ(event.deep, c.deep);
    EXPECT_EQ(event.step, c.deep ? 1 : 0);
    EXPECT_EQ(event.current, 3u);
    EXPECT_EQ(event.total, c.total);
  }
  EXPECT_TRUE(completion_progress(1, 60).deep);
  EXPECT_EQ(completion_progress(1, 60).step, 1);
}

TEST(GenerationProgress, WritesEveryKeyInOrderWithNullCounts) {
  EXPECT_EQ(
      write_generation_progress(full_generation_progress(12, 200, 200)),
      R"({"current":12,"total":200,"deep":false,"step":0,"placed":null,"placed_total":null})");
  GenerationProgress exact{
      .current = 1, .total = 2, .deep = true, .step = 255, .placed = 7, .placed_total = 9};
  EXPECT_EQ(write_generation_progress(exact),
            R"({"current":1,"total":2,"deep":true,"step":255,"placed":7,"placed_total":9})");
}

}  // namespace
}  // namespace vorne::scheduler::testing
