// How the solver runs: what it reads, how it stands locks and option groups, how it improves a
// week, and how it ends at its limit or on SIGTERM.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "answer_checker.hpp"
#include "problem_builder.hpp"
#include "solver_runner.hpp"

namespace vorne::solver::testing {
namespace {

constexpr char kOptimal[] = "Qualité optimale prouvée pour les règles transmises au solveur.";
constexpr char kProvenImpossible[] =
    "Aucun emploi du temps complet n'est possible avec les règles actuelles : le solveur l'a "
    "prouvé.";
constexpr char kTimeRanOut[] =
    "Temps écoulé : aucun emploi du temps complet trouvé, et son impossibilité n'est pas prouvée.";

TEST(Solver, RefusesWhatIsNotAProblemInFrench) {
  const struct {
    const char* name;
    std::string text;
    const char* last_line;
  } kCases[] = {
      {"not JSON", "probleme", "Le problème transmis au solveur exact est illisible."},
      {"an empty object", "{}", "Le problème transmis au solveur exact est illisible."},
      {"a session naming a teacher that is not there",
       [] {
         ProblemBuilder b(1, 2);
         b.teachers(1).sets(1);
         b.session({3}, {0});
         return b.json();
       }(),
       "Le problème transmis au solveur exact est illisible."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const SolverRun run = run_solver(c.text, 10);
    EXPECT_EQ(run.exit.number, 2);
    EXPECT_EQ(last_line(run.error), c.last_line);
    EXPECT_FALSE(run.answer);
  }
}

TEST(Solver, ReportsProgressAndPlacesEverySession) {
  ProblemBuilder b(2, 3);
  b.teachers(2).sets(2, {0, 1});
  for (int lesson = 0; lesson < 3; ++lesson) {
    b.session({0}, {0});
    b.session({1}, {1});
  }
  const SolverRun run = run_solver(b.json(), 10);
  ASSERT_TRUE(run.answer);
  EXPECT_TRUE(check_answer(b.problem(), *run.answer, true).legal());
  ASSERT_FALSE(run.progress.empty());
  EXPECT_EQ(run.progress.front().phase, 0u);
  EXPECT_EQ(run.progress.back().placed, 6u);
  EXPECT_EQ(run.progress.back().total, 6u);
  // Nothing to improve: the week is optimal as soon as it is complete.
  EXPECT_EQ(run.answer->notes, std::vector<std::string>{kOptimal});
}

TEST(Solver, KeepsClashingLocksAndSolvesAroundThem) {
  ProblemBuilder b(1, 3);
  b.teachers(2).sets(3);
  // Two locks of one teacher at one period: both stay as written.
  for (std::uint64_t set : {0, 1}) {
    auto& locked = b.session({0}, {set});
    locked.lock = exchange::GridPoint{0, 1};
    locked.starts = starts_at({{0, 1}});
  }
  b.session({0}, {2});  // must avoid the teacher's locked period
  b.session({1}, {0});  // must avoid set 0's locked period
  const SolverRun run = run_solver(b.json(), 10);
  ASSERT_TRUE(run.answer);
  const Verdict verdict = check_answer(b.problem(), *run.answer, true);
  for (const std::string& fault : verdict.faults) ADD_FAILURE() << fault;
}

TEST(Solver, ALockedLessonStillLeavesItsDayToTheShortestDayRule) {
  // Class 0 needs two lessons on each day it has one. Its lock stands on day 1, where every
  // free start is avoided: the cheapest week leaves the lock alone there, which is not legal;
  // the legal one puts one more lesson beside it.
  ProblemBuilder b(2, 3);
  b.teachers(2).sets(1, {0});
  b.set_limits(0).min_per_day = 2;
  auto& locked = b.session({0}, {0});
  locked.lock = exchange::GridPoint{1, 0};
  locked.starts = starts_at({{1, 0}});
  for (int lesson = 0; lesson < 3; ++lesson) {
    auto& free = b.session({1}, {0});
    free.starts = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 1, 5}, {1, 2, 5}};
    free.hint = exchange::GridPoint{0, static_cast<std::uint64_t>(lesson)};
  }
  const SolverRun run = run_solver(b.json(), 10);
  ASSERT_TRUE(run.answer);
  const Verdict verdict = check_answer(b.problem(), *run.answer, true);
  for (const std::string& fault : verdict.faults) ADD_FAILURE() << fault;
  EXPECT_EQ(verdict.penalty, 5);
}

TEST(Solver, TakesACompleteLegalHintAndMendsOneThatBreaksARule) {
  // Teacher 0 gives three lessons to three classes on two days of two periods, at most two a
  // day; one room serves every lesson.
  const struct {
    const char* name;
    std::vector<exchange::GridPoint> hints;
  } kCases[] = {
      {"legal", {{0, 0}, {0, 1}, {1, 0}}},
      {"three lessons on one day", {{0, 0}, {0, 1}, {0, 1}}},
      {"a clash of teacher and room", {{0, 0}, {0, 0}, {1, 1}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ProblemBuilder b(2, 2);
    b.teachers(1).sets(3).room("Salle");
    b.teacher_limits(0).max_per_day = 2;
    for (std::uint64_t lesson = 0; lesson < 3; ++lesson) {
      auto& session = b.session({0}, {lesson});
      session.rooms = {0};
      session.wanted = 1;
      session.hint = c.hints[lesson];
    }
    const SolverRun run = run_solver(b.json(), 10);
    ASSERT_TRUE(run.answer);
    const Verdict verdict = check_answer(b.problem(), *run.answer, true);
    for (const std::string& fault : verdict.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(run.answer->placements.size(), 3u);
  }
}

TEST(Solver, BlocksThatCanTradePlacesKeepEveryWeekTheirOrderAllows) {
  // One activity of three alike blocks kept on different days, on three days. The solver only
  // searches the weeks with the blocks in day order; hints and previous weeks in another order
  // must still be reached, repaired and kept.
  const struct {
    const char* name;
    std::vector<exchange::GridPoint> hints;
    bool minimal_change;
  } kCases[] = {
      {"hints in reverse day order", {{2, 0}, {1, 1}, {0, 0}}, false},
      {"two hints on one day", {{2, 0}, {2, 1}, {0, 0}}, false},
      {"a previous week in reverse day order", {{2, 1}, {1, 0}, {0, 1}}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ProblemBuilder b(3, 2);
    b.teachers(1).sets(1, {0});
    for (std::size_t block = 0; block < 3; ++block) {
      auto& session = b.session({0}, {0}, 1, 0);
      session.different_day = block > 0;
      (c.minimal_change ? session.previous : session.hint) = c.hints[block];
    }
    b.problem().minimal_change = c.minimal_change;
    const SolverRun run = run_solver(b.json(), 10);
    ASSERT_TRUE(run.answer);
    const Verdict verdict = check_answer(b.problem(), *run.answer, true);
    for (const std::string& fault : verdict.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(run.answer->placements.size(), 3u);
    if (c.minimal_change) {
      EXPECT_EQ(verdict.moves, 0);
    }
  }
}

TEST(Solver, GivesOptionGroupPartnersOneStartAndRoomsOfTheirOwn) {
  ProblemBuilder b(1, 2);
  b.teachers(3).sets(3, {2}).room("Salle").room("Salle").room("Labo");
  for (std::uint64_t group : {0, 1}) {
    auto& partner = b.session({group}, {group, 2});
    partner.group = "LV2";
    partner.rooms = {0, 1};
    partner.wanted = 1;
  }
  // Class 2's other lesson takes one of the periods and a Salle.
  auto& other = b.session({2}, {2});
  other.rooms = {0, 1};
  other.wanted = 1;
  const SolverRun run = run_solver(b.json(), 10);
  ASSERT_TRUE(run.answer);
  const Verdict verdict = check_answer(b.problem(), *run.answer, true, {{0, {2}}, {1, {2}}});
  for (const std::string& fault : verdict.faults) ADD_FAILURE() << fault;
}

TEST(Solver, LowersThePenaltyOfTheHintAndProvesItMinimal) {
  const struct {
    const char* name;
    std::vector<exchange::Start> starts;
    std::int64_t penalty;
  } kCases[] = {
      {"a free start exists", {{0, 0, 2}, {0, 1, 1}, {1, 0, 0}}, 0},
      {"every start costs", {{0, 0, 3}, {0, 1, 1}, {1, 1, 2}}, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ProblemBuilder b(2, 2);
    b.teachers(2).sets(2);
    for (std::uint64_t lesson : {0, 1}) {
      auto& session = b.session({lesson}, {lesson});
      session.starts = c.starts;
      session.hint = exchange::GridPoint{0, 0};
    }
    const SolverRun run = run_solver(b.json(), 10);
    ASSERT_TRUE(run.answer);
    const Verdict verdict = check_answer(b.problem(), *run.answer, true);
    EXPECT_TRUE(verdict.legal());
    EXPECT_EQ(verdict.penalty, c.penalty);
    EXPECT_EQ(run.answer->notes, std::vector<std::string>{kOptimal});
  }
}

TEST(Solver, WeighsSoftLimitsAndNeighbouringDays) {
  ProblemBuilder b(3, 2);
  b.teachers(1).sets(1, {0});
  // Two DifferentDay blocks: days side by side cost 1, days apart nothing.
  b.session({0}, {0}, 1, 0);
  b.session({0}, {0}, 1, 0).different_day = true;
  // At most one period a day for the class, softly: a third lesson costs nothing only alone.
  b.session({0}, {0}, 1, 1);
  b.set_limits(0).soft_max_per_day = 1;
  const SolverRun run = run_solver(b.json(), 10);
  ASSERT_TRUE(run.answer);
  const Verdict verdict = check_answer(b.problem(), *run.answer, true);
  EXPECT_TRUE(verdict.legal());
  // Three lessons, three days, one a day: the blocks land on days 0 and 2.
  EXPECT_EQ(verdict.penalty, 0);
}

TEST(Solver, UnderMinimalChangeMovesFewestSessionsFirst) {
  ProblemBuilder b(1, 3);
  b.teachers(2).sets(2);
  auto& stays = b.session({0}, {0});
  stays.starts = {{0, 0, 2}, {0, 1, 0}, {0, 2, 0}};
  stays.previous = exchange::GridPoint{0, 0};
  auto& moves = b.session({0}, {1});
  moves.previous = exchange::GridPoint{0, 0};  // clashes with the first: one of them must move
  b.problem().minimal_change = true;
  const SolverRun run = run_solver(b.json(), 10);
  ASSERT_TRUE(run.answer);
  const Verdict verdict = check_answer(b.problem(), *run.answer, true);
  EXPECT_TRUE(verdict.legal());
  EXPECT_EQ(verdict.moves, 1);
  // Of the weeks with one move, the one without the avoided start.
  EXPECT_EQ(verdict.penalty, 0);
}

// A full week of four classes, each with its own teacher, and one more lesson that has no start:
// counting proves the week impossible at once. Under minimal change every lesson keeps its start,
// which the search for as many lessons as fit together used to move at will.
TEST(Solver, UnderMinimalChangeAnImpossibleWeekKeepsEveryStartThatStillFits) {
  ProblemBuilder b(3, 6);
  b.teachers(5).sets(4, {0, 1, 2, 3});
  for (std::uint32_t set = 0; set < 4; ++set) {
    for (std::uint32_t slot = 0; slot < 18; ++slot) {
      // Each class's week in another order, so that no plain order of starts is the current one.
      const std::uint32_t shuffled = (slot * 5 + set * 7) % 18;
      b.session({set}, {set}).previous = exchange::GridPoint{shuffled / 6, shuffled % 6};
    }
  }
  b.session({4}, {0}).starts = {};  // a teacher who is never there
  b.problem().minimal_change = true;
  const SolverRun run = run_solver(b.json(), 20);
  ASSERT_TRUE(run.answer) << run.answer_text;
  ASSERT_FALSE(run.answer->notes.empty());
  EXPECT_EQ(run.answer->notes.front(), kProvenImpossible);
  const Verdict verdict = check_answer(b.problem(), *run.answer, false);
  for (const std::string& fault : verdict.faults) ADD_FAILURE() << fault;
  EXPECT_EQ(verdict.placed, 72u);
  EXPECT_EQ(verdict.moves, 0);
}

// Twelve lessons, every two of them sharing a set, for eleven periods: no week holds them all,
// and refuting it takes a SAT solver a long time.
ProblemBuilder pigeons(std::uint64_t lessons) {
  ProblemBuilder b(1, lessons - 1);
  std::uint64_t pairs = lessons * (lessons - 1) / 2;
  b.teachers(lessons).sets(pairs);
  std::vector<std::vector<std::uint64_t>> sets(lessons);
  std::uint64_t set = 0;
  for (std::uint64_t a = 0; a < lessons; ++a) {
    for (std::uint64_t c = a + 1; c < lessons; ++c) {
      sets[a].push_back(set);
      sets[c].push_back(set++);
    }
  }
  for (std::uint64_t lesson = 0; lesson < lessons; ++lesson) b.session({lesson}, sets[lesson]);
  return b;
}

TEST(Solver, StopsAtItsLimitWithTheBestPartialWeek) {
  ProblemBuilder b = pigeons(13);
  const SolverRun run = run_solver(b.json(), 2);
  EXPECT_EQ(run.exit.number, 0);
  ASSERT_TRUE(run.answer);
  EXPECT_EQ(run.answer->notes, std::vector<std::string>{kTimeRanOut});
  const Verdict verdict = check_answer(b.problem(), *run.answer, false);
  EXPECT_TRUE(verdict.legal());
  EXPECT_GT(verdict.placed, 0u);
}

// A teacher with more lessons than periods: counting proves it at once, and the answer leaves out
// just the lessons the counting names, at once too, where a search for each refutation of the
// week's pigeonholes would run to the limit.
TEST(Solver, AfterACountingProofLeavesOutWhatTheCountNamesAtOnce) {
  ProblemBuilder b(3, 7);
  b.teachers(1).sets(24);
  for (std::uint64_t lesson = 0; lesson < 24; ++lesson) b.session({0}, {lesson});
  b.session({}, {0});  // another lesson of a class, left free to stand
  const SolverRun run = run_solver(b.json(), 30);
  EXPECT_EQ(run.exit.number, 0);
  ASSERT_TRUE(run.answer) << run.answer_text;
  ASSERT_FALSE(run.answer->notes.empty());
  EXPECT_EQ(run.answer->notes.front(), kProvenImpossible);
  const Verdict verdict = check_answer(b.problem(), *run.answer, false);
  for (const std::string& fault : verdict.faults) ADD_FAILURE() << fault;
  EXPECT_EQ(verdict.placed, 22u);  // 21 of the teacher's, and the other lesson
  EXPECT_LT(run.seconds, 10.0);    // far from its limit of 30 s
}

TEST(Solver, OnSigtermWritesItsBestAndEnds) {
  ProblemBuilder b = pigeons(13);
  bool sent = false;
  const SolverRun run =
      run_solver(b.json(), 120, [&](platform::ChildProcess& child, const std::string& output) {
        // Mid-search: once the search for a complete week has begun.
        if (!sent && output.find("\"phase\":1") != std::string::npos) {
          child.signal_group(SIGTERM);
          sent = true;
        }
      });
  ASSERT_TRUE(sent);
  EXPECT_EQ(run.exit.kind, platform::ChildExit::Kind::Exited);
  EXPECT_EQ(run.exit.number, 0);
  ASSERT_TRUE(run.answer) << run.answer_text;
  EXPECT_TRUE(check_answer(b.problem(), *run.answer, false).legal());
  EXPECT_LT(run.seconds, 60.0);  // far from its limit of 120 s
}

TEST(AnswerChecker, FindsWhatIsWrong) {
  ProblemBuilder b(1, 2);
  b.teachers(1).sets(1);
  b.session({0}, {0});
  b.session({0}, {0});
  b.teacher_limits(0).max_per_day = 1;
  const struct {
    const char* name;
    std::vector<exact::SolverPlacement> placements;
    std::size_t faults;
  } kCases[] = {
      {"a clash of teacher and set", {{0, 0, 0, {}}, {1, 0, 0, {}}}, 2},
      {"over the daily limit", {{0, 0, 0, {}}, {1, 0, 1, {}}}, 1},
      {"a session missing", {{0, 0, 0, {}}}, 1},
      {"a start not listed", {{0, 0, 0, {}}, {1, 1, 0, {}}}, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_answer(b.problem(), {c.placements, {}}, true).faults.size(), c.faults);
  }
}

}  // namespace
}  // namespace vorne::solver::testing
