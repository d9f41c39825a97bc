// The solver's own week, read from inside: which units the penalty charges, where the bound's
// workers draw their neighbourhoods.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "problem_builder.hpp"
#include "solver/instance.hpp"
#include "solver/week/week.hpp"

namespace vorne::solver {
namespace {

using testing::ProblemBuilder;

// The index of (day, period) among the starts of a session's unit.
std::int32_t start_index(const Instance& instance, std::uint32_t session, std::uint32_t day,
                         std::uint32_t period) {
  const auto& starts = instance.units()[instance.unit_of(session)].starts;
  for (std::size_t at = 0; at < starts.size(); ++at) {
    if (starts[at].day == day && starts[at].period == period) return static_cast<std::int32_t>(at);
  }
  ADD_FAILURE() << "no start " << day << "," << period << " for session " << session;
  return kUnplaced;
}

TEST(SolverWeek, NamesTheUnitsOfEveryTermThatChargesAPenalty) {
  ProblemBuilder b(2, 4);
  b.teachers(2).sets(4, {0, 1, 2, 3});
  b.teacher_limits(0).soft_max_holes = 0;
  b.session({0}, {0});  // 0 and 1: teacher 0's day, with a hole or not
  b.session({0}, {1});
  b.session({1}, {2}).starts = {{1, 0, 2}};  // 2: its only start is one to avoid
  b.session({1}, {3});                       // 3: teacher 1 has no limit on holes
  const Instance instance(b.problem());
  Week week(instance);
  const auto place = [&](std::uint32_t session, std::uint32_t day, std::uint32_t period) {
    week.set(instance.unit_of(session), start_index(instance, session, day, period));
  };
  place(0, 0, 0);
  place(1, 0, 2);
  place(2, 1, 0);
  place(3, 1, 3);
  ASSERT_EQ(week.unplaced(), 0u);
  EXPECT_EQ(week.penalised_units(),
            (std::vector<std::uint32_t>{instance.unit_of(0), instance.unit_of(1),
                                        instance.unit_of(2)}));

  place(1, 0, 1);  // the hole closed
  EXPECT_EQ(week.penalised_units(), std::vector<std::uint32_t>{instance.unit_of(2)});
}

}  // namespace
}  // namespace vorne::solver
