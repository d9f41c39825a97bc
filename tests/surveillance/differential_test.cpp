// The planner proper against its literal reference, on many random small projects and on the
// large lycée's exam period: the same context, and the same plans byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exam_builder.hpp"
#include "random_exams.hpp"
#include "reference_planner.hpp"

#ifdef VORNE_WITH_SYNTHETIC_SCHOOLS
#include "bench/synthetic_exam_period.hpp"
#endif

namespace vorne::surveillance {
namespace {

// Each seed is compared for two periods, so this makes 6000 comparisons.
constexpr std::uint64_t kSeeds = 3000;

// Where two plans' texts part, with a little of each around it.
std::string first_difference(const std::string& what, const std::string& made,
                             const std::string& literal) {
  // If one text is the beginning of the other, this stops at the shorter one's length, which is
  // still a valid start for substr.
  std::size_t at = 0;
  while (at < made.size() && at < literal.size() && made[at] == literal[at]) ++at;
  // A difference at byte 100 shows bytes 60 to 179. Below 40 the unsigned subtraction would wrap,
  // so the excerpt starts at 0.
  const std::size_t from = at < 40 ? 0 : at - 40;
  return what + " differs at byte " + std::to_string(at) + ":\n  planner   …" +
         made.substr(from, 120) + "\n  reference …" + literal.substr(from, 120);
}

// Empty when both agree; else what differs first.
std::string difference(const model::Institution& project, const std::string& period) {
  // PeriodRun supplies the planner's own sessions and context. The reference computes its context
  // from the same session ids, so both start from equal data.
  const testing::PeriodRun planned(project, period);
  SessionIdSet ids;
  for (const auto& session : planned.sessions) ids.insert(session.id);
  const SurveillanceContext literal = reference::teacher_busy_slots(project, ids);
  // The contexts come first: a wrong one could also change the plan, and the short answer names
  // the part at fault.
  if (planned.context.class_parents != literal.class_parents) return "class parents";
  if (planned.context.teaching_slots != literal.teaching_slots) return "teaching slots";
  if (planned.context.prior_minutes != literal.prior_minutes) return "prior minutes";
  PlanInputs inputs = planned.inputs();
  // assign_surveillants is compared with the project's daily minimum and again without one, so a
  // difference can't hide behind either setting.
  for (const float minimum : {inputs.settings.min_hours_per_day, 0.0f}) {
    inputs.settings.min_hours_per_day = minimum;
    const std::string run = model::to_compact_json(assign_surveillants(inputs));
    const std::string literal_run = model::to_compact_json(reference::assign_surveillants(inputs));
    if (run != literal_run) return first_difference("run", run, literal_run);
  }
  // The loop left the minimum at 0, so the inputs are taken afresh to give the whole generation
  // the project's own settings.
  inputs = planned.inputs();
  const std::string plan = model::to_compact_json(generate_surveillance_plan(inputs));
  const std::string literal_plan =
      model::to_compact_json(reference::generate_surveillance_plan(inputs));
  if (plan != literal_plan) return first_difference("plan", plan, literal_plan);
  return {};
}

TEST(PlannerDifferential, MatchesTheLiteralRulesOnRandomProjects) {
  std::size_t staffed = 0;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    const model::Institution project = testing::random_exams(seed);
    for (const char* period : {"p1", "p2"}) {
      const std::string differs = difference(project, period);
      ASSERT_EQ(differs, "") << "seed " << seed << ", period " << period;
    }
    // Adds 1 when period p1 has at least one assignment. Two empty plans agree trivially, so more
    // than 1500 of the 3000 seeds must have one.
    staffed += !testing::PeriodRun(project, "p1").run().assignments.empty();
  }
  // The random projects are not all empty plans.
  EXPECT_GT(staffed, kSeeds / 2);
}

TEST(PlannerDifferential, GivesTheSamePlanOnARerunAndOnACopy) {
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    model::Institution project = testing::random_exams(seed);
    // The copy is taken before planning because plan_period changes the project it is given.
    model::Institution copy = project;
    plan_period(project, "p1", "h", 1);
    plan_period(copy, "p1", "h", 1);
    ASSERT_EQ(model::to_compact_json(project), model::to_compact_json(copy)) << "seed " << seed;
    const std::string once = model::to_compact_json(project.last_surveillance_generation);
    // This run starts from a project that already holds the first run's plan, which must not
    // influence the result.
    plan_period(project, "p1", "h", 1);
    ASSERT_EQ(model::to_compact_json(project.last_surveillance_generation), once)
        << "seed " << seed;
  }
}

#ifdef VORNE_WITH_SYNTHETIC_SCHOOLS
TEST(PlannerDifferential, MatchesTheLiteralRulesOnTheLargeLyceesCompositions) {
  // A failed expectation doesn't end the loop, so the second seed is compared even if the first
  // differs.
  for (const std::uint64_t seed : {1, 2}) {
    const bench::SyntheticExamPeriod exams = bench::make_exam_period("lycee-large", seed);
    EXPECT_EQ(difference(exams.project, exams.period_id), "") << "seed " << seed;
  }
}
#endif

}  // namespace
}  // namespace vorne::surveillance
