/*
 * Times the scheduling model on a synthetic school and prints the figures on one line. The options
 * name a school and a seed; the school made from them is modelled repeatedly for the build time,
 * then modelled once more and half filled from its planted starts. Feasibility tests run against
 * that half-filled model, which has to be filled before they start. Bad options or an unknown
 * school end the command with status 2.
 */
#include "bench/model_command.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/school_options.hpp"
#include "bench/synthetic_school.hpp"

namespace vorne::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBuildRounds = 21;
constexpr int kTestRounds = 5;

double elapsed_ns(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

ModelFigures measure(const SyntheticSchool& school) {
  const model::Institution& project = school.project;
  std::vector<double> builds;
  for (int round = 0; round < kBuildRounds; ++round) {
    const auto start = Clock::now();
    const auto model = scheduler::build_scheduling_model(project);
    builds.push_back(elapsed_ns(start) / 1e6);
  }
  // Only the middle element has to be in place: of 21 builds, index 10 has ten no slower and ten
  // no faster, so one slow build does not move the figure.
  std::nth_element(builds.begin(), builds.begin() + kBuildRounds / 2, builds.end());

  auto model = scheduler::build_scheduling_model(project);
  const auto occurrences = scheduler::expand_occurrences(project.activities);
  std::vector<std::uint64_t> days, periods;
  planted_starts(school, occurrences, days, periods);
  place_half_of_the_week(occurrences, days, periods, model);
  const std::size_t slots = model.days() * model.periods();
  double best = 0;
  for (int round = 0; round < kTestRounds; ++round) {
    const auto start = Clock::now();
    const std::size_t accepted = test_every_session_everywhere(occurrences, model);
    // With 900 sessions and 60 slots a round makes 54,000 tests, so 5.4 ms gives 100 ns.
    const double mean = elapsed_ns(start) / static_cast<double>(occurrences.size() * slots);
    if (round == 0 || mean < best) best = mean;
    // Using the count also keeps the compiler from dropping the tests as unused work.
    if (accepted == 0) std::fprintf(stderr, "no session fits anywhere\n");
  }
  return {builds[kBuildRounds / 2], best, occurrences.size(), slots};
}

}  // namespace

int run_model_command(int argc, char** argv) {
  const auto options =
      read_school_options(argc, argv, "vorne-bench model [--school NAME] [--seed N]");
  if (!options) return 2;
  const std::string& name = options->name;
  const std::uint64_t seed = options->seed;
  const Result<SyntheticSchool> school = try_make_school(name, seed);
  if (!school.ok()) {
    std::fprintf(stderr, "%s\n", school.error().text.c_str());
    return 2;
  }
  const ModelFigures figures = measure(school.value());
  std::printf("school=%s seed=%llu\n", name.c_str(), static_cast<unsigned long long>(seed));
  std::printf("build_ms=%s can_place_ns=%s sessions=%zu slots=%zu\n",
              fixed(figures.build_ms, 3).c_str(), fixed(figures.can_place_ns, 1).c_str(),
              figures.sessions, figures.slots);
  return 0;
}

}  // namespace vorne::bench
