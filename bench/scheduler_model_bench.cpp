// Micro-benchmarks of the scheduling model on the realistic CEM fixture and the large lycée:
// building a model, and one feasibility test averaged over every session and every slot.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/synthetic_school.hpp"
#include "bench/model_command.hpp"

namespace {

using namespace vorne;

const bench::SyntheticSchool& lycee_large() {
  static const bench::SyntheticSchool school = bench::make_school("lycee-large", 1);
  return school;
}

const model::Institution& cem_fixture() {
  static const model::Institution project = [] {
    // The tests' shared fixture. Its folder comes from the build: a compiler cache may make
    // this file's own path relative, so it cannot be found from here.
    const std::string path = VORNE_FIXTURES_DIR "/cem_keur_massar_project.pretty.json";
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    auto project = model::read_institution_json(text.str());
    if (!project.ok()) {
      std::fprintf(stderr, "vorne-bench: cannot read %s: %s\n", path.c_str(),
                   project.error().text.c_str());
      std::exit(1);
    }
    return std::move(project).value();
  }();
  return project;
}

void build_model(benchmark::State& state, const model::Institution& project) {
  for (auto _ : state) benchmark::DoNotOptimize(scheduler::build_scheduling_model(project));
}

// Every other session stands at a start (the planted one for a synthetic school), so that the
// tests meet a half-filled week; every session is then tested everywhere.
void can_place_everywhere(benchmark::State& state, const model::Institution& project,
                          const bench::SyntheticSchool* school) {
  auto model = scheduler::build_scheduling_model(project);
  const auto occurrences = scheduler::expand_occurrences(project.activities);
  std::vector<std::uint64_t> days, periods;
  if (school != nullptr) {
    bench::planted_starts(*school, occurrences, days, periods);
  } else {
    for (std::size_t index = 0; index < occurrences.size(); ++index) {
      days.push_back(index % model.days());
      periods.push_back(index % model.periods());
    }
  }
  bench::place_half_of_the_week(occurrences, days, periods, model);
  std::size_t tests = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench::test_every_session_everywhere(occurrences, model));
    tests += occurrences.size() * model.days() * model.periods();
  }
  state.counters["ns_per_test"] = benchmark::Counter(
      static_cast<double>(tests), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(build_model, cem_fixture, cem_fixture())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(build_model, lycee_large, lycee_large().project)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(can_place_everywhere, cem_fixture, cem_fixture(), nullptr)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(can_place_everywhere, lycee_large, lycee_large().project, &lycee_large())
    ->Unit(benchmark::kMicrosecond);

}  // namespace
