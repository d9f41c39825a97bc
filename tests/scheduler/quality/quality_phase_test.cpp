// The quality phase on small synthetic schools: a complete week that breaks no hard rule stays
// complete, breaks none, and its penalty never rises; the week before the phase is the one a run
// without it ends on; and where the phase ends hangs on counts (its plateau), not on the clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/synthetic_school.hpp"
#include "model/timetable/generation.hpp"
#include "result_check.hpp"
#include "scheduler/generation/run/quality_plateau.hpp"
#include "scheduler/scheduler.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

// A clock that never moves: the phase can end only on its counts.
GenerationClock frozen_clock() {
  return [] { return std::chrono::steady_clock::time_point{}; };
}

struct Polished {
  model::GenerationResult result;
  GenerationStatistics statistics;
};

Polished run(const model::Institution& project, std::uint64_t quality_seconds,
             std::uint32_t threads, std::uint64_t seed) {
  GenerationRandom random(seed);
  GenerationEnvironment environment{random, frozen_clock(), product_generation_scoring()};
  Polished made;
  // No search budget: the attempts complete these schools, and nothing else reads the clock.
  const auto result = run_heuristic_generation(project,
                                               {.attempts = 4,
                                                .budget_seconds = 0,
                                                .quality_seconds = quality_seconds,
                                                .statistics = &made.statistics,
                                                .threads = threads},
                                               environment);
  EXPECT_TRUE(result);
  if (result) made.result = *result;
  return made;
}

struct PhaseCase {
  const char* school;
  std::size_t classes;
  std::uint64_t seed;
  std::uint32_t threads;
  bool repeat;  // also run it again, for the same bytes
};

class QualityPhaseTest : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(QualityPhaseTest, KeepsTheWeekCompleteAndLegalAndNeverRaisesThePenalty) {
  const PhaseCase& c = GetParam();
  const auto school = bench::try_make_school(c.school, c.seed, c.classes);
  ASSERT_TRUE(school.ok());
  const model::Institution& project = school.value().project;
  const Polished plain = run(project, 0, c.threads, c.seed);
  const Polished polished = run(project, 5, c.threads, c.seed);
  ASSERT_TRUE(plain.result.unplaced_activity_ids.empty());

  // The phases before it decided the same week.
  EXPECT_EQ(polished.statistics.attempts, plain.statistics.attempts);
  EXPECT_EQ(polished.statistics.search_iterations, plain.statistics.search_iterations);
  EXPECT_EQ(polished.statistics.quality_start_penalty, plain.result.soft_violations);
  EXPECT_EQ(plain.statistics.quality_rounds, 0u);

  // It worked, kept the week complete and every rule the feasibility test and the report check.
  EXPECT_GE(polished.statistics.quality_rounds, 1u);
  EXPECT_TRUE(polished.result.unplaced_activity_ids.empty());
  EXPECT_EQ(polished.result.placements.size(), plain.result.placements.size());
  EXPECT_TRUE(
      product_generation_scoring().hard_violation_texts(project, polished.result.placements).empty());
  EXPECT_EQ(refused_blocks(project, polished.result), 0u);
  // Its own count of the penalty is the report's, and it never rose.
  EXPECT_EQ(polished.statistics.quality_end_penalty, polished.result.soft_violations);
  EXPECT_LE(polished.result.soft_violations, plain.result.soft_violations);

  // The clock never moves: it stopped on its own progress, at its plateau or after rounds
  // without a lower week, well before its cap of rounds.
  const std::vector<std::uint64_t>& trace = polished.statistics.quality_trace;
  ASSERT_EQ(trace.size(), polished.statistics.quality_rounds + 1);
  EXPECT_LT(polished.statistics.quality_rounds, 100u);
  const bool flat = trace.size() > 5 && trace[trace.size() - 6] == trace.back();
  EXPECT_TRUE(run::quality_plateaued(trace) || flat || trace.back() == 0);
  EXPECT_TRUE(std::is_sorted(trace.rbegin(), trace.rend()));

  // Where it ends hangs on counts: the same seed and threads give the same week.
  if (!c.repeat) return;
  const Polished again = run(project, 5, c.threads, c.seed);
  EXPECT_EQ(model::write_generation_result_answer(again.result),
            model::write_generation_result_answer(polished.result));
}

INSTANTIATE_TEST_SUITE_P(
    SmallSchools, QualityPhaseTest,
    ::testing::Values(PhaseCase{"cem-small", 3, 1, 1, false}, PhaseCase{"lycee-small", 3, 2, 2, true},
                      PhaseCase{"mixte-small", 4, 3, 1, false}),
    [](const auto& info) {
      const PhaseCase& c = info.param;
      std::string name = std::string(c.school) + "_" + std::to_string(c.classes) + "classes_seed" +
                         std::to_string(c.seed) + "_" + std::to_string(c.threads) + "threads";
      for (char& letter : name) {
        if (letter == '-') letter = '_';
      }
      return name;
    });

// Weeks with a penalty no move can lower: the phase must end on its own counts (the clock never
// moves), after a few rounds, with the week it started from.
TEST(QualityPhase, StopsARunThatCannotGain) {
  struct Case {
    const char* name;
    model::Institution project;
  };
  // Teacher A avoids both periods of the day: wherever a stands, it costs 1. In the first
  // school a and b can trade places at no cost; in the second, b's teacher is away at period 0,
  // so b cannot leave period 1 and every move is refused.
  const Case cases[] = {
      {"every move is even",
       SchoolBuilder()
           .grid(1, 2)
           .activity(lesson("a", {"A"}, {"c"}))
           .activity(lesson("b", {"B"}, {"c"}))
           .rule(model::TeacherAvoidSlots{"A", {{0, 0}, {0, 1}}}, false)
           .build()},
      {"nothing can move",
       SchoolBuilder()
           .grid(1, 2)
           .activity(lesson("a", {"A"}, {"c"}))
           .activity(lesson("b", {"B"}, {"c"}))
           .rule(model::TeacherAvoidSlots{"A", {{0, 0}, {0, 1}}}, false)
           .rule(model::TeacherNotAvailable{"B", {{0, 0}}})
           .build()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Polished polished = run(c.project, 5, 2, 1);
    ASSERT_TRUE(polished.result.unplaced_activity_ids.empty());
    EXPECT_EQ(polished.statistics.quality_start_penalty, 1u);
    EXPECT_EQ(polished.result.soft_violations, 1u);
    EXPECT_GE(polished.statistics.quality_rounds, 1u);
    EXPECT_LE(polished.statistics.quality_rounds, 10u);
    const std::vector<std::uint64_t>& trace = polished.statistics.quality_trace;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), 1u),
              static_cast<std::ptrdiff_t>(trace.size()));
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
