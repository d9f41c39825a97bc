// On the synthetic schools, which are known to have a complete timetable: the pre-generation
// checks find nothing critical, and a timetable that places everything has no unplaced session
// and no clash.

#include <gtest/gtest.h>

#include <algorithm>

#include "bench/synthetic_school.hpp"
#include "precheck/precheck.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::precheck::testing {
namespace {

// Keeps the texts alone, so that a failed comparison prints the messages themselves. Warnings are
// dropped: an empty result means nothing critical, not nothing found.
std::vector<std::string> critical_messages(const std::vector<Issue>& issues) {
  std::vector<std::string> out;
  for (const auto& issue : issues) {
    if (issue.severity == kCritical) out.push_back(issue.message);
  }
  return out;
}

// Picks by category whatever the severity, so rule, room or generation warnings in the same scan
// do not fail these tests.
std::vector<std::string> unplaced_or_clashing(const std::vector<Issue>& issues) {
  std::vector<std::string> out;
  for (const auto& issue : issues) {
    if (issue.category == kUnplacedCategory || issue.category == kConflictsCategory) {
      out.push_back(issue.message);
    }
  }
  return out;
}

TEST(SyntheticSchools, HaveNoCriticalFindingAndTheirPlantedTimetableNoClash) {
  for (const auto& name : bench::school_names()) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(name + " seed " + std::to_string(seed));
      bench::SyntheticSchool school = bench::make_school(name, seed);
      EXPECT_EQ(critical_messages(collect_precheck_issues(school.project)),
                std::vector<std::string>{});
      // The precheck above ran on the school before any timetable was stored. The scan reads
      // `last_generation`, so the planted timetable has to be in place before it is called.
      school.project.last_generation = bench::planted_timetable(school);
      EXPECT_EQ(unplaced_or_clashing(scan_timetable_issues(school.project)),
                std::vector<std::string>{});
    }
  }
}

TEST(SyntheticSchools, AGenerationThatPlacesEverythingLeavesNoUnplacedOrClash) {
  std::size_t complete = 0;
  for (const auto& name : bench::school_names()) {
    SCOPED_TRACE(name);
    bench::SyntheticSchool school = bench::make_school(name, 4);
    scheduler::GenerationRandom random(4);
    scheduler::GenerationEnvironment environment{random, scheduler::steady_generation_clock(),
                                                 scheduler::product_generation_scoring()};
    // Three attempts within one second may stop short of a full timetable, so an incomplete result
    // is a legitimate outcome here.
    const auto result = scheduler::run_heuristic_generation(
        school.project, {.attempts = 3, .budget_seconds = 1}, environment);
    // The result is dereferenced just below, so an empty one must end the test here.
    ASSERT_TRUE(result);
    school.project.last_generation = *result;
    const auto issues = scan_timetable_issues(school.project);
    // Clashes never come from a run, complete or not.
    for (const auto& message : unplaced_or_clashing(issues)) {
      EXPECT_FALSE(message.find("se chevauchent") != std::string::npos) << message;
    }
    // An incomplete run has had its clashes checked already; its unplaced sessions are expected,
    // so the stricter comparison is skipped.
    if (!result->unplaced_activity_ids.empty()) continue;
    ++complete;
    EXPECT_EQ(unplaced_or_clashing(issues), std::vector<std::string>{});
  }
  // Without this floor the test would pass even if each run were incomplete and the comparison
  // above never ran.
  EXPECT_GE(complete, 6u) << "most runs place everything";
}

}  // namespace
}  // namespace vorne::precheck::testing
