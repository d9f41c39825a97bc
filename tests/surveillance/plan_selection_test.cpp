#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exam_builder.hpp"

namespace vorne::surveillance {
namespace {

using testing::exam;
using testing::ExamBuilder;
using testing::kStaff;
using testing::kTeacher;
using testing::on;
using testing::PeriodRun;
using testing::plain_settings;

model::SurveillanceSettings grouping_settings() {
  model::SurveillanceSettings settings = plain_settings();
  settings.min_hours_per_day = 4.0f;
  return settings;
}

// X and Y invigilate; Y already has half an hour elsewhere, so X takes the first seat.
ExamBuilder two_people() {
  ExamBuilder builder;
  builder.staff("X").staff("Y").settings(grouping_settings());
  builder.session(exam("s1", "2024-06-03", "08:00", 1.0f))
      .session(exam("s2", "2024-06-03", "09:00", 1.0f));
  return builder;
}

PeriodRun with_y_busier(model::Institution project) {
  PeriodRun run(std::move(project));
  run.context.prior_minutes[{kStaff, "Y"}] = 30;
  return run;
}

TEST(GenerateSurveillancePlan, WithoutADailyMinimumItIsTheSingleRun) {
  ExamBuilder builder = two_people();
  builder.settings(plain_settings());
  const PeriodRun run = with_y_busier(builder.build());
  EXPECT_EQ(run.plan(), run.run());
  EXPECT_EQ(run.plan().assignments, (std::vector{on("s1", kStaff, "X"), on("s2", kStaff, "Y")}));
}

TEST(GenerateSurveillancePlan, ThePlainRunWinsWhenGroupingLeavesASeatEmpty) {
  // Grouping gives X both sessions of the 3rd, and X may only take two: nobody is left for the
  // 4th, which Y cannot take.
  const PeriodRun run =
      with_y_busier(two_people()
                        .session(exam("s3", "2024-06-04", "08:00", 1.0f))
                        .rule(model::SurveillanceMaxAssignments{kStaff, "X", 2})
                        .rule(model::SurveillanceNotAvailable{kStaff, "Y", {"s3"}})
                        .build());
  EXPECT_EQ(run.run().understaffed, (std::vector<model::UnderstaffedSession>{{"s3", 1}}));
  const auto plan = run.plan();
  EXPECT_EQ(plan.assignments,
            (std::vector{on("s1", kStaff, "X"), on("s2", kStaff, "Y"), on("s3", kStaff, "X")}));
  EXPECT_TRUE(plan.understaffed.empty());
}

TEST(GenerateSurveillancePlan, WithAsManyEmptySeatsFewerDaysOnDutyWin) {
  const PeriodRun run = with_y_busier(two_people().build());
  // The grouped run gives X both sessions: one (person, date) pair against two.
  EXPECT_EQ(run.plan(), run.run());
  EXPECT_EQ(run.plan().assignments, (std::vector{on("s1", kStaff, "X"), on("s2", kStaff, "X")}));
}

TEST(GenerateSurveillancePlan, ThePlainRunWinsWithFewerDaysOnDuty) {
  // Two sessions a day at most: grouping spends A and B on the first two papers, so the third
  // calls in three more people, where spreading reuses A, B and C.
  model::SurveillanceSettings settings = grouping_settings();
  settings.max_per_day = 2;
  PeriodRun run(ExamBuilder()
                    .staff("A")
                    .staff("B")
                    .staff("C")
                    .staff("D")
                    .staff("E")
                    .settings(settings)
                    .session(exam("s1", "2024-06-03", "08:00", 1.0f, 2))
                    .session(exam("s2", "2024-06-03", "10:00", 1.0f, 2))
                    .session(exam("s3", "2024-06-03", "14:00", 1.0f, 3))
                    .build());
  run.context.prior_minutes = {
      {{kStaff, "B"}, 10}, {{kStaff, "C"}, 30}, {{kStaff, "D"}, 40}, {{kStaff, "E"}, 300}};
  EXPECT_EQ(count_surveillance_days(run.run().assignments, run.project.surveillance_sessions), 5u);
  EXPECT_EQ(run.plan().assignments,
            (std::vector{on("s1", kStaff, "A"), on("s1", kStaff, "B"), on("s2", kStaff, "C"),
                         on("s2", kStaff, "D"), on("s3", kStaff, "A"), on("s3", kStaff, "B"),
                         on("s3", kStaff, "C")}));
}

TEST(GenerateSurveillancePlan, WithAsManyDaysTheGroupedRunStays) {
  model::SurveillanceSettings settings = plain_settings();
  settings.min_hours_per_day = 2.0f;
  const PeriodRun run = with_y_busier(
      two_people().settings(settings).session(exam("s3", "2024-06-03", "10:00", 1.0f)).build());
  // Spreading gives X, Y, X; grouping gives X twice, then Y once X has his two hours.
  EXPECT_EQ(run.plan().assignments,
            (std::vector{on("s1", kStaff, "X"), on("s2", kStaff, "X"), on("s3", kStaff, "Y")}));
}

TEST(CountSurveillanceDays, CountsDistinctPeopleAndDates) {
  const std::vector<model::SurveillanceSession> sessions = {
      exam("s1", "2024-06-03", "08:00", 1.0f), exam("s2", "2024-06-03", "10:00", 1.0f),
      exam("s3", "2024-06-04", "08:00", 1.0f), exam("s1", "2024-06-05", "08:00", 1.0f)};
  const struct {
    const char* name;
    std::vector<model::SurveillanceAssignment> assignments;
    std::size_t days;
  } kCases[] = {
      {"two sessions on one date",
       {on("s2", kStaff, "X"), on("s3", kStaff, "X", true), on("s3", kStaff, "X")},
       2},
      {"a teacher and a staff member sharing an id",
       {on("s2", kStaff, "X"), on("s2", kTeacher, "X")},
       2},
      {"the last session with an id dates it", {on("s1", kStaff, "X"), on("s2", kStaff, "X")}, 2},
      {"a session outside the plan is not counted", {on("gone", kStaff, "X")}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(count_surveillance_days(c.assignments, sessions), c.days);
  }
}

}  // namespace
}  // namespace vorne::surveillance
