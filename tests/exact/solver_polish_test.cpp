// The solver after the quality phase: its week is taken only when it places everything and the
// report charges it less; it is stopped once it has gone quiet, at the ceiling, or at the user's
// cancel.

#include "exact/solver_polish.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "exact/completion.hpp"
#include "exact/problem_rules.hpp"
#include "model/codec/record.hpp"
#include "own_tmpdir.hpp"
#include "process_watch.hpp"
#include "school_builder.hpp"
#include "scripted_solver.hpp"

namespace vorne::exact {
namespace {

using platform::testing::process_ends;
using scheduler::testing::teacher_of_one_day;
using testing::ScriptedSolver;
using Proposal = std::vector<SolverPlacement>;

class SolverPolishTest : public testing::OwnTmpdir {};

// teacher_of_one_day()'s lessons are sessions 0 to 3. Two on each day: T works a day too many (1).
const Proposal kTwoDays = {{0, 0, 0, {}}, {1, 0, 1, {}}, {2, 1, 0, {}}, {3, 1, 1, {}}};
// All four on the first day: nothing charged.
const Proposal kOneDay = {{0, 0, 0, {}}, {1, 0, 1, {}}, {2, 0, 2, {}}, {3, 0, 3, {}}};
// All on the first day, but b at a's start: the completion refuses it and places it elsewhere.
const Proposal kClashing = {{0, 0, 0, {}}, {1, 0, 0, {}}, {2, 0, 2, {}}, {3, 0, 3, {}}};
// One lesson alone on the first day: a day too many and a day too short (2).
const Proposal kLoneLesson = {{0, 0, 0, {}}, {1, 1, 0, {}}, {2, 1, 1, {}}, {3, 1, 2, {}}};

model::GenerationResult week_of(const model::Institution& project, const Proposal& proposal) {
  scheduler::GenerationRandom random(1);
  return complete_from_solver_result(project, proposal, false, {}, random,
                                     scheduler::product_generation_scoring());
}

// A run whose quality phase lowered its week from 3 to 1.
scheduler::GenerationStatistics walk_that_gained() {
  scheduler::GenerationStatistics run;
  run.quality_start_penalty = 3;
  run.quality_end_penalty = 1;
  return run;
}

std::string answer_of(const Proposal& proposal) {
  return model::to_compact_json(SolverOutput{proposal, {}});
}

struct Polished {
  std::optional<model::GenerationResult> week;
  PolishFigures figures;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> progress;
};

Polished polish(const ScriptedSolver& solver, const model::GenerationResult& week,
                const std::atomic<bool>& cancel, std::uint32_t quiet_seconds = 5,
                std::uint32_t longest_seconds = 5,
                std::optional<std::chrono::steady_clock::time_point> run_ends = std::nullopt) {
  const model::Institution project = teacher_of_one_day();
  Polished polished;
  PolishRequest request{.solver = solver.search(),
                        .quiet_seconds = quiet_seconds,
                        .longest_seconds = longest_seconds,
                        .cancel = &cancel,
                        .run_ends = run_ends};
  request.progress = [&](std::uint32_t current, std::uint32_t total) {
    polished.progress.emplace_back(current, total);
  };
  // A polish that did not stop the solver itself would wait for ever.
  request.timings.overrun_grace = std::chrono::hours(24);
  scheduler::GenerationRandom random(2);
  polished.week = polish_with_solver(project, week, request, random,
                                     scheduler::product_generation_scoring(), &polished.figures);
  return polished;
}

TEST_F(SolverPolishTest, OnlyAWeekTheReportChargesLessIsKept) {
  const model::Institution project = teacher_of_one_day();
  const model::GenerationResult two_days = week_of(project, kTwoDays);
  ASSERT_EQ(two_days.soft_violations, 1u);
  ASSERT_TRUE(
      worth_polishing(project, two_days, walk_that_gained(), scheduler::product_generation_scoring()));
  ASSERT_EQ(week_of(project, kLoneLesson).soft_violations, 2u);

  const struct {
    const char* name;
    const char* script;
    std::optional<Proposal> answer;
    bool kept;
    std::uint32_t penalty_after;
  } kCases[] = {
      {"a lower week", R"({"answer":"file"})", kOneDay, true, 0},
      {"the week it was given", "{}", std::nullopt, false, 1},
      {"a week charged more", R"({"answer":"file"})", kLoneLesson, false, 2},
      {"a week the completion had to mend", R"({"answer":"file"})", kClashing, false, 0},
      {"no answer", R"({"answer":"none"})", std::nullopt, false, 0},
      {"a failed run", R"({"answer":"none","exit_code":3})", std::nullopt, false, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedSolver solver(c.script);
    if (c.answer) solver.result(answer_of(*c.answer));
    const std::atomic<bool> cancel{false};
    const Polished polished = polish(solver, two_days, cancel);
    EXPECT_TRUE(polished.figures.ran);
    EXPECT_EQ(polished.figures.penalty_before, 1u);
    EXPECT_EQ(polished.figures.penalty_after, c.penalty_after);
    EXPECT_EQ(polished.figures.kept, c.kept);
    ASSERT_EQ(polished.week.has_value(), c.kept);
    if (c.kept) {
      EXPECT_EQ(polished.week->soft_violations, 0u);
      EXPECT_TRUE(polished.week->unplaced_activity_ids.empty());
      std::set<std::uint64_t> days;
      for (const model::PlacedActivity& placed : polished.week->placements) {
        days.insert(placed.start.day);
      }
      EXPECT_EQ(polished.week->placements.size(), 4u);
      EXPECT_EQ(days.size(), 1u);
    }
  }
}

TEST_F(SolverPolishTest, AQuietSolverIsStoppedAndItsWeekTaken) {
  // The solver waits for the end of its run and answers only when told to stop.
  ScriptedSolver solver(R"({"answer":"file","wait":true,"answer_on_terminate":true})");
  solver.result(answer_of(kOneDay));
  const model::Institution project = teacher_of_one_day();
  const std::atomic<bool> cancel{false};
  // An hour at most, but a second without a better week ends it.
  const Polished polished = polish(solver, week_of(project, kTwoDays), cancel, 1, 3600);
  ASSERT_TRUE(polished.week.has_value());
  EXPECT_EQ(polished.week->soft_violations, 0u);
  EXPECT_TRUE(process_ends(solver.pids().first));
  // Told it is polishing, so that it takes its big steps early.
  EXPECT_EQ(solver.polishing_variable(), "1");
  ASSERT_FALSE(polished.progress.empty());
  EXPECT_EQ(polished.progress.front(), std::make_pair(0u, 1u));
  for (const auto& [current, total] : polished.progress) {
    EXPECT_LE(current, total);
    EXPECT_EQ(total, 1u);
  }
}

int rewrites_done(const ScriptedSolver& solver) {
  std::ifstream file(solver.folder() / "test-solver-rewrites");
  int done = 0;
  file >> done;
  return done;
}

TEST_F(SolverPolishTest, ASolverStillFindingBetterWeeksGoesOnPastTheQuietSeconds) {
  // Twelve answers a quarter of a second apart, then nothing: three seconds of them against one
  // quiet second. Only another week counts as a better one.
  const struct {
    const char* name;
    const char* script;
    bool goes_on;
  } kCases[] = {
      {"better weeks", R"({"answer":"file","wait":true,"rewrites":12,"rewrite_every_ms":250})",
       true},
      {"the same week again",
       R"({"answer":"file","wait":true,"rewrites":12,"rewrite_every_ms":250,"rewrite_same":true})",
       false},
  };
  const model::Institution project = teacher_of_one_day();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedSolver solver(c.script);
    solver.result(answer_of(kOneDay));
    const std::atomic<bool> cancel{false};
    const Polished polished = polish(solver, week_of(project, kTwoDays), cancel, 1, 3600);
    ASSERT_TRUE(polished.week.has_value());
    EXPECT_TRUE(process_ends(solver.pids().first));
    if (!c.goes_on) {
      EXPECT_LT(rewrites_done(solver), 12);
      EXPECT_EQ(polished.figures.last_better_seconds, 0.0);
      continue;
    }
    EXPECT_EQ(rewrites_done(solver), 12) << "stopped while it was still finding better weeks";
    EXPECT_GE(polished.figures.last_better_seconds, 2.9);
    EXPECT_GE(polished.figures.seconds, polished.figures.last_better_seconds + 0.9);
    // The end shown moves on with each better week, and the seconds never pass it.
    std::uint32_t last_total = 0;
    for (const auto& [current, total] : polished.progress) {
      EXPECT_LE(current, total);
      last_total = total;
    }
    EXPECT_GE(last_total, 3u);
  }
}

TEST_F(SolverPolishTest, ASolverThatWentQuietAfterABetterWeekStartsAgainFromIt) {
  // From the lone lesson (2) every run answers the two days (1): the first lowers the week, the
  // second, started from it, finds nothing lower and ends the polish. A solver that ended by
  // itself has proven its week the best there is, and one stopped at the ceiling has had its
  // seconds: neither starts again.
  const struct {
    const char* name;
    const char* script;
    std::uint32_t longest_seconds;
    std::uint32_t passes;
  } kCases[] = {
      {"gone quiet", R"({"answer":"file","wait":true,"answer_on_terminate":true})", 3600, 2},
      {"ended by itself", R"({"answer":"file"})", 3600, 1},
      {"stopped at the ceiling",
       R"({"answer":"file","wait":true,"rewrites":40,"rewrite_every_ms":250})", 2, 1},
  };
  const model::Institution project = teacher_of_one_day();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedSolver solver(c.script);
    solver.result(answer_of(kTwoDays));
    const std::atomic<bool> cancel{false};
    const Polished polished =
        polish(solver, week_of(project, kLoneLesson), cancel, 1, c.longest_seconds);
    ASSERT_TRUE(polished.week.has_value());
    EXPECT_EQ(polished.week->soft_violations, 1u);
    EXPECT_EQ(polished.figures.passes, c.passes);
    EXPECT_EQ(polished.figures.penalty_before, 2u);
    EXPECT_EQ(polished.figures.penalty_after, 1u);
    EXPECT_TRUE(polished.figures.kept);
    EXPECT_TRUE(process_ends(solver.pids().first));
    // One count of seconds from the polish's start, whatever the runs.
    std::uint32_t last = 0;
    for (const auto& [current, total] : polished.progress) {
      EXPECT_GE(current, last);
      EXPECT_LE(current, total);
      last = current;
    }
  }
}

TEST_F(SolverPolishTest, ASolverThatNeverGoesQuietIsStoppedAtTheCeiling) {
  // Better weeks every quarter of a second for ten seconds, against a two-second ceiling.
  ScriptedSolver solver(R"({"answer":"file","wait":true,"rewrites":40,"rewrite_every_ms":250})");
  solver.result(answer_of(kOneDay));
  const model::Institution project = teacher_of_one_day();
  const std::atomic<bool> cancel{false};
  const Polished polished = polish(solver, week_of(project, kTwoDays), cancel, 1, 2);
  ASSERT_TRUE(polished.week.has_value());
  EXPECT_LT(rewrites_done(solver), 40);
  EXPECT_TRUE(process_ends(solver.pids().first));
  EXPECT_GE(polished.figures.seconds, 2.0);
}

TEST_F(SolverPolishTest, TheGenerationsBudgetEndsThePolishBeforeItsCeiling) {
  // Better weeks every quarter of a second for ten seconds, a ceiling of five: a run whose
  // budget ends a second from now is polished for that second, with its progress counted to
  // it, and keeps the best week the solver had; one whose budget is spent starts no solver.
  const std::string script =
      R"({"answer":"file","wait":true,"rewrites":40,"rewrite_every_ms":250})";
  const model::Institution project = teacher_of_one_day();
  const model::GenerationResult two_days = week_of(project, kTwoDays);
  const std::atomic<bool> cancel{false};
  const auto now = [] { return std::chrono::steady_clock::now(); };
  {
    ScriptedSolver solver(script);
    solver.result(answer_of(kOneDay));
    const Polished polished =
        polish(solver, two_days, cancel, 5, 5, now() + std::chrono::seconds(1));
    ASSERT_TRUE(polished.week.has_value());
    EXPECT_EQ(polished.week->soft_violations, 0u);
    EXPECT_EQ(polished.figures.passes, 1u);
    EXPECT_LT(rewrites_done(solver), 40);
    EXPECT_TRUE(process_ends(solver.pids().first));
    ASSERT_FALSE(polished.progress.empty());
    EXPECT_EQ(polished.progress.front(), std::make_pair(0u, 1u))
        << "the polish plans its end at the budget's, not at its own ceiling";
  }
  {
    ScriptedSolver solver(script);
    solver.result(answer_of(kOneDay));
    const Polished polished =
        polish(solver, two_days, cancel, 5, 5, now() - std::chrono::milliseconds(1));
    EXPECT_FALSE(polished.week.has_value());
    EXPECT_FALSE(polished.figures.ran);
    EXPECT_TRUE(polished.progress.empty());
    EXPECT_TRUE(solver.arguments().empty()) << "a solver was started past the budget";
  }
}

TEST_F(SolverPolishTest, ACancelStopsTheSolverAndKeepsTheBestWeekItHad) {
  const model::Institution project = teacher_of_one_day();
  const model::GenerationResult two_days = week_of(project, kTwoDays);
  const struct {
    const char* name;
    Proposal answer;
    bool kept;
  } kCases[] = {{"a lower week", kOneDay, true}, {"a week charged more", kLoneLesson, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedSolver solver(R"({"answer":"file","wait":true,"answer_on_terminate":true})");
    solver.result(answer_of(c.answer));
    const std::atomic<bool> cancel{true};
    // An hour of polish: only the cancel can end it.
    const Polished polished = polish(solver, two_days, cancel, 3600, 3600);
    EXPECT_EQ(polished.week.has_value(), c.kept);
    EXPECT_EQ(polished.figures.kept, c.kept);
    EXPECT_TRUE(process_ends(solver.pids().first));
  }
}

TEST_F(SolverPolishTest, OnlyACompleteLegalWeekTheWalkLoweredIsWorthPolishing) {
  const model::Institution project = teacher_of_one_day();
  const scheduler::GenerationScoring scoring = scheduler::product_generation_scoring();
  const scheduler::GenerationStatistics gained = walk_that_gained();
  model::GenerationResult cancelled = week_of(project, kTwoDays);
  cancelled.cancelled = true;
  model::GenerationResult short_one = week_of(project, kTwoDays);
  short_one.placements.pop_back();
  short_one.unplaced_activity_ids.push_back("e");
  // The same week where T's one day is a hard rule.
  model::Institution hard = project;
  for (model::Constraint& rule : hard.constraints) rule.is_hard = true;
  scheduler::GenerationStatistics flat;
  flat.quality_start_penalty = 1;
  flat.quality_end_penalty = 1;

  EXPECT_TRUE(worth_polishing(project, week_of(project, kTwoDays), gained, scoring));
  EXPECT_FALSE(worth_polishing(project, week_of(project, kOneDay), gained, scoring));
  EXPECT_FALSE(worth_polishing(project, cancelled, gained, scoring));
  EXPECT_FALSE(worth_polishing(project, short_one, gained, scoring));
  EXPECT_FALSE(worth_polishing(hard, week_of(project, kTwoDays), gained, scoring));
  EXPECT_FALSE(worth_polishing(project, week_of(project, kTwoDays), flat, scoring))
      << "the walk found nothing to lower";
  EXPECT_FALSE(worth_polishing(project, week_of(project, kTwoDays), {}, scoring))
      << "no quality phase ran";
}

TEST_F(SolverPolishTest, OnlyASchoolWhoseSoftRulesTheSolverAllWeighsIsPolished) {
  const struct {
    const char* name;
    model::ConstraintKind rule;
    bool hard;
    bool weighed;
  } kCases[] = {
      {"a day limit, soft", model::TeacherMaxDaysPerWeek{"T", 1}, false, true},
      {"gaps between lessons, hard", model::MinGapsBetweenActivitiesTeacher{"T", 1}, true, true},
      {"gaps between lessons, soft", model::MinGapsBetweenActivitiesTeacher{"T", 1}, false, false},
      {"hours in a row, soft", model::MaxConsecutiveHoursStudentSet{"c1", 2}, false, false},
      {"days in a row, soft", model::TeacherConsecutiveDays{"T", 2}, false, false},
      {"not the same day, soft", model::ActivitiesNotSameDay{"a", "b"}, false, false},
      {"a class once a day, soft", model::TeacherSameClassOncePerDay{}, false, false},
      {"one-hour blocks, soft", model::OneHourBlocksFromPeriod{2}, false, false},
  };
  const scheduler::GenerationScoring scoring = scheduler::product_generation_scoring();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = teacher_of_one_day();
    project.constraints.push_back({"extra", c.rule, c.hard});
    EXPECT_EQ(solver_weighs_every_soft_rule(project), c.weighed);
    // The week as the report charges it with the rule added.
    scheduler::GenerationRandom random(1);
    const model::GenerationResult week =
        complete_from_solver_result(project, kTwoDays, false, {}, random, scoring);
    if (week.soft_violations > 0 && scoring.hard_violation_texts(project, week.placements).empty()) {
      EXPECT_EQ(worth_polishing(project, week, walk_that_gained(), scoring), c.weighed);
    }
  }
}

}  // namespace
}  // namespace vorne::exact
