// Each hard rule of the problem file, on a small week that has a solution and on one that has
// none. A solution must satisfy the independent checker; a week without one must come back with
// the proof note and a partial answer that still breaks no rule.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "answer_checker.hpp"
#include "problem_builder.hpp"
#include "solver_runner.hpp"

namespace vorne::solver::testing {
namespace {

// Compared with the notes by exact equality, so any change in the solver's wording, accents and
// spacing included, has to be made here too.
constexpr char kProof[] =
    "Aucun emploi du temps complet n'est possible avec les règles actuelles : le solveur l'a "
    "prouvé.";

// Holds a function rather than a finished problem, so each week is built only when its row runs
// and no row can alter another's.
struct RuleCase {
  const char* name;
  std::function<ProblemBuilder()> build;
  bool solvable;
};

// Each lesson has a set of its own, which leaves the shared teacher as the only source of clashes.
// Three lessons in a grid of 1 day by 2 periods are thus one too many.
ProblemBuilder one_teacher(std::uint64_t days, std::uint64_t periods, int lessons,
                           std::vector<std::uint64_t> breaks = {}) {
  ProblemBuilder b(days, periods, std::move(breaks));
  b.teachers(1).sets(static_cast<std::uint64_t>(lessons));
  for (int lesson = 0; lesson < lessons; ++lesson)
    b.session({0}, {static_cast<std::uint64_t>(lesson)});
  return b;
}

// The mirror of one_teacher: every lesson has its own teacher and all share set 0, so 2 days of 2
// periods hold 4 lessons but not 5.
ProblemBuilder one_class(std::uint64_t days, std::uint64_t periods, int lessons,
                         std::vector<std::uint64_t> breaks = {}) {
  ProblemBuilder b(days, periods, std::move(breaks));
  b.teachers(static_cast<std::uint64_t>(lessons)).sets(1, {0});
  for (int lesson = 0; lesson < lessons; ++lesson)
    b.session({static_cast<std::uint64_t>(lesson)}, {0});
  return b;
}

// A single slot forces both lessons to run at once, so only the rooms can separate them. The first
// may use room 0 alone; the second fits if its list also holds room 1.
ProblemBuilder rooms_wanted(std::vector<std::uint64_t> second_rooms) {
  ProblemBuilder b(1, 1);
  b.teachers(2).sets(2).room("Labo").room("Labo");
  auto& first = b.session({0}, {0});
  first.rooms = {0};
  first.wanted = 1;
  auto& second = b.session({1}, {1});
  second.rooms = positions(second_rooms);
  second.wanted = 1;
  return b;
}

// The lesson wants the only room there is, so closing period 0 pushes it to period 1 and closing
// both periods leaves it nowhere to go.
ProblemBuilder room_closed(std::vector<exchange::GridPoint> closed) {
  ProblemBuilder b(1, 2);
  b.teachers(1).sets(1).room("Labo", std::move(closed));
  auto& lesson = b.session({0}, {0});
  lesson.rooms = {0};
  lesson.wanted = 1;
  return b;
}

// Two groups of class 2 taught at once by two teachers: they share the class.
ProblemBuilder option_group(std::vector<exchange::GridPoint> second_starts) {
  // The last session pins set 2 at period 1, so the two partners, which also list set 2, must both
  // start at period 0. If the second may start only at period 1, it collides with that pinned
  // lesson.
  ProblemBuilder b(1, 2);
  b.teachers(2).sets(3, {2});
  b.session({0}, {0, 2}).group = "LV2";
  auto& second = b.session({1}, {1, 2});
  second.group = "LV2";
  second.starts = starts_at(std::move(second_starts));
  b.session({0}, {2}).starts = starts_at({{0, 1}});
  return b;
}

ProblemBuilder two_blocks(std::uint64_t days, std::uint64_t periods, bool different, bool adjacent,
                          std::vector<exchange::GridPoint> second_starts = {}) {
  ProblemBuilder b(days, periods);
  b.teachers(1).sets(1);
  b.session({0}, {0}, 1, 0);
  // The rule flags go on the second session because the checker reads them from the later block of
  // a pair. An empty list of starts means the builder's own starts are kept.
  auto& second = b.session({0}, {0}, 1, 0);
  second.different_day = different;
  second.adjacent_same_day = adjacent;
  if (!second_starts.empty()) second.starts = starts_at(std::move(second_starts));
  return b;
}

// Teachers and sets all differ, so nothing but the rule on activities 0 and 1 keeps the lessons
// apart. One day with 2 periods has space for both and still fails.
ProblemBuilder apart(std::uint64_t days, std::uint64_t periods) {
  ProblemBuilder b(days, periods);
  b.teachers(2).sets(2);
  b.session({0}, {0});
  b.session({1}, {1});
  b.problem().not_same_day = {{0, 1}};
  return b;
}

// Two days of 1 period separate the two meetings, while one day of 2 periods avoids a clash but
// puts both on the same day.
ProblemBuilder same_class_twice(std::uint64_t days, std::uint64_t periods) {
  ProblemBuilder b(days, periods);
  b.teachers(1).sets(1, {0});
  b.session({0}, {0});
  b.session({0}, {0});
  b.problem().same_class_once_per_day = true;
  return b;
}

// The first lesson is fixed on day 0 and the limit is 2 days. A second lesson on day 1 makes a run
// of 2; on day 2 it makes a span of 3 with an empty day inside.
ProblemBuilder consecutive_days(std::vector<exchange::GridPoint> second_starts) {
  ProblemBuilder b(3, 1);
  b.teachers(1).sets(2);
  b.session({0}, {0}).starts = starts_at({{0, 0}});
  b.session({0}, {1}).starts = starts_at(std::move(second_starts));
  b.problem().consecutive_days_teacher = {{0, 2}};
  return b;
}

// Asks for 1 free period between the two lessons. With 3 periods they can stand at 0 and 2; with 2
// periods they always touch; with a break at 1, no pair of positions leaves a period that counts
// as free.
ProblemBuilder min_gaps(std::uint64_t periods, std::vector<std::uint64_t> breaks) {
  ProblemBuilder b = one_teacher(1, periods, 2, std::move(breaks));
  b.problem().min_gaps_teacher = {{0, 1}};
  return b;
}

// The first lesson is fixed at the start of day 0, and no hole is allowed. A second one at period
// 2 of that day leaves period 1 open, which is a hole unless period 1 is a break; on day 1 each
// day has a single lesson and no hole.
ProblemBuilder holes(std::vector<std::uint64_t> breaks,
                     std::vector<exchange::GridPoint> second_starts) {
  ProblemBuilder b = one_teacher(2, 3, 2, std::move(breaks));
  b.problem().sessions[0].starts = starts_at({{0, 0}});
  b.problem().sessions[1].starts = starts_at(std::move(second_starts));
  b.teacher_limits(0).max_holes = 0;
  return b;
}

// Three lessons fit on one day and meet the minimum of 2. When spread, one lesson is fixed on each
// day and the third can join only one of them, so the other day stays at 1.
ProblemBuilder short_days(bool spread) {
  ProblemBuilder b = one_class(2, 3, 3);
  if (spread) {
    b.problem().sessions[0].starts = starts_at({{0, 0}});
    b.problem().sessions[1].starts = starts_at({{1, 0}});
  }
  b.set_limits(0).min_per_day = 2;
  return b;
}

// Most rules come as neighbouring rows that differ in little more than the grid, the breaks or the
// starts, so that a failure points at the rule itself. The last field must be true to the week,
// since the test takes a different path for each value.
const RuleCase kRules[] = {
    {"a session takes one of its starts",
     [] {
       ProblemBuilder b = one_teacher(2, 3, 1);
       b.problem().sessions[0].starts = starts_at({{1, 2}});
       return b;
     },
     true},
    {"a session without a start",
     [] {
       // With no start the only session cannot be placed, so the partial answer expected here has
       // 0 of 1 sessions.
       ProblemBuilder b = one_teacher(2, 3, 1);
       b.problem().sessions[0].starts.clear();
       return b;
     },
     false},
    {"a teacher's lessons fill the week", [] { return one_teacher(1, 2, 2); }, true},
    {"a teacher with more lessons than periods", [] { return one_teacher(1, 2, 3); }, false},
    {"a class's lessons fill the week", [] { return one_class(2, 2, 4); }, true},
    {"a class with more lessons than periods", [] { return one_class(2, 2, 5); }, false},
    {"two lessons at once in two rooms of a kind",
     [] {
       return rooms_wanted({0, 1});
     },
     true},
    {"two lessons at once for one room", [] { return rooms_wanted({0}); }, false},
    {"a room closed at one period",
     [] {
       return room_closed({{0, 0}});
     },
     true},
    {"a room closed all day",
     [] {
       return room_closed({{0, 0}, {0, 1}});
     },
     false},
    {"option-group partners share their class",
     [] {
       return option_group({{0, 0}, {0, 1}});
     },
     true},
    {"option-group partners with no start in common",
     [] {
       return option_group({{0, 1}});
     },
     false},
    {"DifferentDay blocks on two days", [] { return two_blocks(2, 1, true, false); }, true},
    {"DifferentDay blocks in a one-day week", [] { return two_blocks(1, 2, true, false); }, false},
    {"AdjacentSameDay blocks side by side", [] { return two_blocks(2, 3, false, true); }, true},
    {"AdjacentSameDay block only apart",
     [] {
       // Starts at 0 and 2 are the only choice, and a one-period block at 0 ends at 1, so the two
       // cannot touch.
       ProblemBuilder b = two_blocks(1, 3, false, true, {{0, 2}});
       b.problem().sessions[0].starts = starts_at({{0, 0}});
       return b;
     },
     false},
    {"activities kept apart on two days", [] { return apart(2, 1); }, true},
    {"activities kept apart in a one-day week", [] { return apart(1, 2); }, false},
    {"a teacher meets a class once a day", [] { return same_class_twice(2, 1); }, true},
    {"a teacher would meet a class twice a day", [] { return same_class_twice(1, 2); }, false},
    {"a teacher's days in one run",
     [] {
       return consecutive_days({{1, 0}, {2, 0}});
     },
     true},
    {"a teacher's days broken",
     [] {
       return consecutive_days({{2, 0}});
     },
     false},
    {"a free period between two lessons", [] { return min_gaps(3, {}); }, true},
    {"no room for a free period", [] { return min_gaps(2, {}); }, false},
    {"a break is no free period", [] { return min_gaps(3, {1}); }, false},
    {"a daily limit over two days",
     [] {
       ProblemBuilder b = one_teacher(2, 2, 3);
       b.teacher_limits(0).max_per_day = 2;
       return b;
     },
     true},
    {"a daily limit counts periods",
     [] {
       // The lessons last 2 periods and 1, so the day holds 3 periods against a limit of 2.
       // Counting lessons instead would give 2 and wrongly allow it.
       ProblemBuilder b(1, 4);
       b.teachers(1).sets(2);
       b.session({0}, {0}, 2);
       b.session({0}, {1});
       b.teacher_limits(0).max_per_day = 2;
       return b;
     },
     false},
    {"a daily minimum met on one day", [] { return short_days(false); }, true},
    {"a daily minimum on days with one lesson", [] { return short_days(true); }, false},
    {"a run ended by a free period",
     [] {
       // Three lessons in 4 periods can leave a gap inside, for example 0, 1 and 3, which makes
       // runs of 2 and 1.
       ProblemBuilder b = one_class(1, 4, 3);
       b.set_limits(0).max_consecutive = 2;
       return b;
     },
     true},
    {"a run ended by a break",
     [] {
       ProblemBuilder b = one_class(1, 4, 3, {2});
       b.set_limits(0).max_consecutive = 2;
       // Pins the last lesson behind the break at period 2, with the other two before it. The
       // break ends the run, giving 2 and then 1, where joining across it would give 3.
       b.problem().sessions[2].starts = starts_at({{0, 3}});
       return b;
     },
     true},
    {"a run too long",
     [] {
       ProblemBuilder b = one_class(1, 3, 3);
       b.set_limits(0).max_consecutive = 2;
       return b;
     },
     false},
    {"no hole: the second lesson moves to another day",
     [] {
       return holes({}, {{0, 2}, {1, 0}});
     },
     true},
    {"a break is no hole",
     [] {
       return holes({1}, {{0, 2}});
     },
     true},
    {"a hole that cannot be avoided",
     [] {
       return holes({}, {{0, 2}});
     },
     false},
    {"days of the week within the limit",
     [] {
       // Two lessons on one day and one on another use 2 of the 3 days. The next row has 1 period
       // a day, so the same 3 lessons need all 3 days.
       ProblemBuilder b = one_teacher(3, 2, 3);
       b.teacher_limits(0).max_days = 2;
       return b;
     },
     true},
    {"one day too many",
     [] {
       ProblemBuilder b = one_teacher(3, 1, 3);
       b.teacher_limits(0).max_days = 2;
       return b;
     },
     false},
    {"days and daily limit just enough for the hours",
     [] {
       ProblemBuilder b = one_teacher(3, 3, 6);
       b.teacher_limits(0).max_days = 2;
       b.teacher_limits(0).max_per_day = 3;
       return b;
     },
     true},
    {"days times the daily limit short of the hours",
     [] {
       // Two days of 3 periods hold 6 lessons at most, one short of 7, although the grid itself
       // has 9 slots; the impossibility shows only when both limits are combined.
       ProblemBuilder b = one_teacher(3, 3, 7);
       b.teacher_limits(0).max_days = 2;
       b.teacher_limits(0).max_per_day = 3;
       return b;
     },
     false},
};

TEST(SolverHardRules, EachRuleHoldsOrIsProvenImpossible) {
  for (const RuleCase& c : kRules) {
    SCOPED_TRACE(c.name);
    ProblemBuilder builder = c.build();
    const SolverRun run = run_solver(builder.json(), 10);
    EXPECT_EQ(run.exit.kind, platform::ChildExit::Kind::Exited);
    EXPECT_EQ(run.exit.number, 0) << run.error;
    // Stops the test here because the answer is dereferenced below. The assertion leaves the whole
    // test, so later rows do not run after such a failure.
    ASSERT_TRUE(run.answer) << run.answer_text;
    // Solvable rows require every session to be placed. For the others a missing session is no
    // fault, but whatever was placed must still obey all the rules.
    const Verdict verdict = check_answer(builder.problem(), *run.answer, c.solvable);
    for (const std::string& fault : verdict.faults) ADD_FAILURE() << fault;
    if (c.solvable) {
      EXPECT_EQ(verdict.placed, builder.problem().sessions.size());
      for (const std::string& note : run.answer->notes) EXPECT_NE(note, kProof);
    } else {
      // Checked before the first note is read. The proof must be that first note, while a solvable
      // week may not carry it in any position.
      ASSERT_FALSE(run.answer->notes.empty());
      EXPECT_EQ(run.answer->notes.front(), kProof);
      EXPECT_LT(verdict.placed, builder.problem().sessions.size());
    }
  }
}

}  // namespace
}  // namespace vorne::solver::testing
