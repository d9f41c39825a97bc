// Rooms the solver shares out after the times: a room too few at one period teaches it that the
// same rooms are too few at every period, so one week refused for its rooms is enough; and before
// it lowers the penalty, the rooms a session must have are cut ahead, so none is refused then.

#include <gtest/gtest.h>

#include <string>

#include "answer_checker.hpp"
#include "json/value_reader.hpp"
#include "problem_builder.hpp"
#include "solver_runner.hpp"

namespace vorne::solver::testing {
namespace {

// One laboratory, eight laboratory lessons of eight classes and teachers, five days of four
// periods. Every start costs 1 but the first period of a day: the cheapest week the times alone
// allow puts every lesson at a first period, eight in the one laboratory on five days.
ProblemBuilder laboratory_school() {
  ProblemBuilder b(5, 4);
  b.teachers(8).sets(8).room("Laboratoire");
  for (std::uint64_t lesson = 0; lesson < 8; ++lesson) {
    auto& session = b.session({lesson}, {lesson});
    session.rooms = {0};
    session.wanted = 1;
    for (exchange::Start& start : session.starts) start.cost = start.period == 0 ? 0 : 1;
  }
  return b;
}

double statistic(const SolverRunWithStatistics& solved, const char* key) {
  if (!solved.statistics) return -1;
  const json::Value* value = solved.statistics->find(key);
  if (value == nullptr) return -1;
  return value->as_unsigned() ? static_cast<double>(*value->as_unsigned())
         : value->as_float()  ? *value->as_float()
                              : -1;
}

void expect_the_cheapest_week(ProblemBuilder& b, const SolverRun& run, std::uint32_t sessions = 8) {
  ASSERT_TRUE(run.answer);
  const Verdict verdict = check_answer(b.problem(), *run.answer, true);
  for (const std::string& fault : verdict.faults) ADD_FAILURE() << fault;
  EXPECT_EQ(verdict.placed, sessions);
  EXPECT_EQ(verdict.penalty, 3) << "five first periods, one lesson in each";
}

TEST(SolverRooms, ALaboratoryShortAtOnePeriodIsCutAtEveryPeriodOfTheWeek) {
  ProblemBuilder b = laboratory_school();
  const SolverRunWithStatistics solved = run_solver_with_statistics(b.json(), 10);

  expect_the_cheapest_week(b, solved.run);
  EXPECT_EQ(statistic(solved, "room_cuts"), 1)
      << "each period found short on its own, or a cut laid again";
}

TEST(SolverRooms, TheLaboratoryIsCutBeforeThePenaltyIsLowered) {
  // Beside the laboratory, eight classrooms where each class has two lessons at no cost: most
  // sessions share the classrooms, which stay lazy. A hint that fits the rooms, every laboratory
  // lesson at a later period: the complete week is found with no room short, and every better
  // week must then keep to the laboratory from the start.
  ProblemBuilder b = laboratory_school();
  for (std::uint32_t lesson = 0; lesson < 8; ++lesson) {
    b.problem().sessions[lesson].hint = GridPoint{lesson % 5, 1 + lesson / 5};
  }
  for (int room = 0; room < 8; ++room) b.room("Salle");
  for (std::uint32_t set = 0; set < 8; ++set) {
    for (std::uint32_t day : {set % 5, (set + 1) % 5}) {
      auto& session = b.session({set}, {set});
      session.rooms = {1, 2, 3, 4, 5, 6, 7, 8};
      session.wanted = 1;
      session.hint = GridPoint{day, 3};
    }
  }
  const SolverRunWithStatistics solved = run_solver_with_statistics(b.json(), 10);

  expect_the_cheapest_week(b, solved.run, 24);
  EXPECT_EQ(statistic(solved, "room_cuts_ahead"), 1) << "the laboratory alone";
  EXPECT_EQ(statistic(solved, "room_cuts"), 0) << "a better week refused for its laboratory";
}

}  // namespace
}  // namespace vorne::solver::testing
