// How the solver mends a hint that leaves sessions out: by moving the week of the classes the
// missing lesson is linked to, the rest of the school kept where the hint put it.

#include <gtest/gtest.h>
#include <sched.h>

#include <string>

#include "answer_checker.hpp"
#include "json/value_reader.hpp"
#include "problem_builder.hpp"
#include "solver_runner.hpp"

namespace vorne::solver::testing {
namespace {

// Runs the solver on one core, as on a small machine: no full solve races the repair, so the
// week comes from the repair whatever the machine.
class OnOneCore {
 public:
  OnOneCore() {
    CPU_ZERO(&saved_);
    saved_ok_ = ::sched_getaffinity(0, sizeof(saved_), &saved_) == 0;
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    EXPECT_TRUE(saved_ok_ && ::sched_setaffinity(0, sizeof(one), &one) == 0);
  }
  ~OnOneCore() {
    if (saved_ok_) ::sched_setaffinity(0, sizeof(saved_), &saved_);
  }
  OnOneCore(const OnOneCore&) = delete;
  OnOneCore& operator=(const OnOneCore&) = delete;

 private:
  cpu_set_t saved_;
  bool saved_ok_ = false;
};

// Two year groups of two classes on two days of two periods, every class busy in every period:
// two whole-group lessons, and two electives that split the classes between two teachers.
// Year group 0's hint leaves its second whole-group lesson out where no period is free for both
// its classes; year group 1's hint is complete.
ProblemBuilder two_year_groups() {
  ProblemBuilder b(2, 2);
  b.teachers(6).sets(4, {0, 1, 2, 3});
  for (std::uint64_t year = 0; year < 2; ++year) {
    const std::uint64_t first = 2 * year;
    const std::uint64_t teacher = 3 * year;
    const bool short_one = year == 0;
    b.session({teacher}, {first, first + 1}).hint = GridPoint{0, 0};
    auto& second = b.session({teacher}, {first, first + 1});
    if (!short_one) second.hint = GridPoint{1, 1};
    b.session({teacher + 1}, {first}).hint = GridPoint{0, 1};
    b.session({teacher + 2}, {first + 1}).hint = short_one ? GridPoint{1, 1} : GridPoint{0, 1};
    b.session({teacher + 1}, {first}).hint = GridPoint{1, 0};
    b.session({teacher + 2}, {first + 1}).hint = short_one ? GridPoint{0, 1} : GridPoint{1, 0};
  }
  return b;
}

TEST(SolverRepair, PlacesAMissingLessonByMovingOnlyItsYearGroupsWeek) {
  ProblemBuilder b = two_year_groups();
  SolverRunWithStatistics solved;
  {
    const OnOneCore one_core;
    solved = run_solver_with_statistics(b.json(), 10);
  }
  const SolverRun& run = solved.run;

  ASSERT_TRUE(run.answer);
  const Verdict verdict = check_answer(b.problem(), *run.answer, true);
  for (const std::string& fault : verdict.faults) ADD_FAILURE() << fault;
  EXPECT_EQ(verdict.placed, 12u);
  // Year group 1 (sessions 6 to 11) stands where its hint put it.
  for (const exact::SolverPlacement& placement : run.answer->placements) {
    if (placement.session < 6) continue;
    const Session& session = b.problem().sessions[placement.session];
    ASSERT_TRUE(session.hint);
    EXPECT_EQ((GridPoint{placement.day, placement.period}), *session.hint)
        << "session " << placement.session;
  }
  ASSERT_TRUE(solved.statistics);
  const json::Value* found_by = solved.statistics->find("found_by");
  ASSERT_NE(found_by, nullptr);
  ASSERT_NE(found_by->as_string(), nullptr);
  EXPECT_EQ(*found_by->as_string(), "linked classes");
}

}  // namespace
}  // namespace vorne::solver::testing
