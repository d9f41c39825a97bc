// Rooms the solver shares out after the times: a room too few at one period teaches it that the
// same rooms are too few at every period, so one week refused for its rooms is enough.

#include <gtest/gtest.h>

#include <string>

#include "answer_checker.hpp"
#include "json/value_reader.hpp"
#include "problem_builder.hpp"
#include "solver_runner.hpp"

namespace vorne::solver::testing {
namespace {

TEST(SolverRooms, ALaboratoryShortAtOnePeriodIsCutAtEveryPeriodOfTheWeek) {
  // One laboratory, eight laboratory lessons of eight classes and teachers, five days of four
  // periods. Every start costs 1 but the first period of a day: the cheapest week the times
  // alone allow puts every lesson at a first period, eight in the one laboratory on five days.
  ProblemBuilder b(5, 4);
  b.teachers(8).sets(8).room("Laboratoire");
  for (std::uint64_t lesson = 0; lesson < 8; ++lesson) {
    auto& session = b.session({lesson}, {lesson});
    session.rooms = {0};
    session.wanted = 1;
    for (exchange::Start& start : session.starts) start.cost = start.period == 0 ? 0 : 1;
  }
  const SolverRunWithStatistics solved = run_solver_with_statistics(b.json(), 10);
  const SolverRun& run = solved.run;

  ASSERT_TRUE(run.answer);
  const Verdict verdict = check_answer(b.problem(), *run.answer, true);
  for (const std::string& fault : verdict.faults) ADD_FAILURE() << fault;
  EXPECT_EQ(verdict.placed, 8u);
  EXPECT_EQ(verdict.penalty, 3) << "five first periods, one lesson in each";
  ASSERT_TRUE(solved.statistics);
  const json::Value* cuts = solved.statistics->find("room_cuts");
  ASSERT_NE(cuts, nullptr);
  const double counted = cuts->as_unsigned() ? static_cast<double>(*cuts->as_unsigned())
                         : cuts->as_float()  ? *cuts->as_float()
                                             : -1;
  EXPECT_EQ(counted, 1) << "each period found short on its own, or a cut laid again";
}

}  // namespace
}  // namespace vorne::solver::testing
