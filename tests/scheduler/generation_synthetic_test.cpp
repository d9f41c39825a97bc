// A run on the synthetic schools, which are known to have a complete timetable: it must place
// nearly everything. (Re-testing each placed block is left to the small schools: here a lesson of
// a group may take a member class past its daily limit, which the feasibility test measures only
// for a lesson's own sets, so the class's own lessons would then be refused on a re-test.)

#include <gtest/gtest.h>

#include "bench/synthetic_school.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::scheduler::testing {
namespace {

TEST(SyntheticGeneration, PlacesNearlyEverything) {
  for (const char* name : {"cem-large", "lycee-large", "mixte-large"}) {
    for (std::uint64_t seed = 1; seed <= 2; ++seed) {
      SCOPED_TRACE(std::string(name) + " seed " + std::to_string(seed));
      const auto school = bench::make_school(name, seed);
      GenerationRandom random(seed);
      GenerationEnvironment environment{random};
      const auto result = run_heuristic_generation(school.project, {.attempts = 3}, environment);
      ASSERT_TRUE(result);
      const std::size_t total = result->placements.size() + result->unplaced_activity_ids.size();
      EXPECT_GE(result->placements.size() * 100, total * 95);
      EXPECT_GT(total, 100u);
    }
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
