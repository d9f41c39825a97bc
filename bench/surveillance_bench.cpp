// Micro-benchmarks of the invigilation planner on the large lycée's exam period: gathering the
// context, a whole plan (both runs), and one call for replacement suggestions (five rounds).

#include <benchmark/benchmark.h>

#include "bench/synthetic_exam_period.hpp"
#include "surveillance/surveillance.hpp"

namespace {

using namespace vorne;

// `period` is initialised before the constructor body runs, which is what lets the body read from
// it.
struct PeriodUnderTest {
  bench::SyntheticExamPeriod period = bench::make_exam_period("lycee-large", 1);
  std::vector<model::SurveillanceSession> sessions;
  std::vector<model::SurveillanceAssignment> locked;
  surveillance::SessionIdSet ids;

  PeriodUnderTest() {
    for (const auto& session : period.project.surveillance_sessions) {
      if (session.period_id != period.period_id) continue;
      sessions.push_back(session);
      ids.insert(session.id);
    }
    // Runs after the loop above because it needs `ids` complete: locked assignments of other
    // periods are left out. The project must already hold a surveillance generation, as it is
    // dereferenced unchecked.
    for (const auto& assignment : period.project.last_surveillance_generation->assignments) {
      if (assignment.locked && ids.contains(assignment.session_id)) locked.push_back(assignment);
    }
  }
};

// Built at the first call and shared by the benchmarks; it is constant, so none can alter what
// another measures.
const PeriodUnderTest& period_under_test() {
  static const PeriodUnderTest period;
  return period;
}

void BM_TeacherBusySlots(benchmark::State& state) {
  const PeriodUnderTest& exams = period_under_test();
  for (auto _ : state) {
    benchmark::DoNotOptimize(surveillance::teacher_busy_slots(exams.period.project, exams.ids));
  }
}
BENCHMARK(BM_TeacherBusySlots)->Unit(benchmark::kMillisecond);

void BM_SurveillancePlan(benchmark::State& state) {
  const PeriodUnderTest& exams = period_under_test();
  const model::Institution& project = exams.period.project;
  // Computed outside the loop, so the time covers planning alone. `inputs` keeps its address, so
  // it must outlive the loop.
  const auto context = surveillance::teacher_busy_slots(project, exams.ids);
  const surveillance::PlanInputs inputs{exams.sessions,
                                        project.teachers,
                                        project.additional_staff,
                                        project.activities,
                                        project.surveillance_constraints,
                                        project.surveillance_settings,
                                        exams.locked,
                                        &context};
  for (auto _ : state) benchmark::DoNotOptimize(surveillance::generate_surveillance_plan(inputs));
}
BENCHMARK(BM_SurveillancePlan)->Unit(benchmark::kMillisecond);

void BM_SuggestSurveillants(benchmark::State& state) {
  // The library may call this function several times while it settles the number of iterations;
  // the static keeps the planning to one run. It works on a copy, so the shared period stays
  // unplanned for the other benchmarks.
  static const model::Institution planned = [] {
    model::Institution project = period_under_test().period.project;
    surveillance::plan_period(project, period_under_test().period.period_id, "bench", 0);
    return project;
  }();
  // Despite its name, this is the last assignment of the plan, which must not be empty.
  const auto& first = planned.last_surveillance_generation->assignments.back();
  const surveillance::Person replaced{first.surveillant_kind, first.surveillant_id};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        surveillance::suggest_surveillants(planned, first.session_id, replaced));
  }
}
BENCHMARK(BM_SuggestSurveillants)->Unit(benchmark::kMillisecond);

}  // namespace
