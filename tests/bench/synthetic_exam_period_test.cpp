/*
 * Builds one large exam period from a fixed seed and checks its size and variety. A single pass
 * over the surveillance sessions gathers dates, ids and the classes sharing a paper; later passes
 * look at rule kinds and at the last generation's assignments. A second build with the same seed
 * must give an equal project.
 */
#include "bench/synthetic_exam_period.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace vorne::bench::testing {
namespace {

TEST(SyntheticExamPeriod, HoldsTheLargeLyceesCompositions) {
  const SyntheticExamPeriod exams = make_exam_period("lycee-large", 1);
  const model::Institution& project = exams.project;
  EXPECT_EQ(project.teachers.size() + project.additional_staff.size(), kExamPeople);
  ASSERT_TRUE(project.last_generation);
  EXPECT_FALSE(project.last_generation->placements.empty());

  std::set<std::string> dates, ids;
  std::size_t sessions = 0;
  // (level, subject, date, start) → classes sitting that paper together
  std::map<std::tuple<std::string, std::string, std::string, std::string>, int> together;
  std::map<std::string, std::string> level_of;
  for (const auto& set : project.student_sets) {
    // A class's level is its parent set; sets without a parent get no entry here.
    if (set.parent_id) level_of[set.id] = *set.parent_id;
  }
  for (const auto& session : project.surveillance_sessions) {
    // Ids must be unique over all periods, so this comes before the period filter.
    EXPECT_TRUE(ids.insert(session.id).second) << session.id;
    if (session.period_id != exams.period_id) continue;
    ++sessions;
    dates.insert(session.date);
    // Classes count as sitting together when level, subject, date and start all agree.
    ++together[{level_of[session.student_set_id], session.subject_id, session.date,
                session.start_time}];
  }
  EXPECT_EQ(sessions, kExamSessions);
  EXPECT_EQ(dates.size(), 10u);
  EXPECT_TRUE(std::any_of(together.begin(), together.end(), [](const auto& paper) {
    return paper.second >= 6;
  })) << "no common paper for a level";

  std::set<std::size_t> kinds;
  for (const auto& constraint : project.surveillance_constraints)
    kinds.insert(constraint.kind.index());
  EXPECT_EQ(kinds.size(), 7u);
  ASSERT_TRUE(project.last_surveillance_generation);
  std::size_t locked = 0, earlier = 0;
  for (const auto& assignment : project.last_surveillance_generation->assignments) {
    // Booleans add as 0 or 1, so both sums are counts.
    locked += assignment.locked;
    earlier += assignment.session_id.starts_with("s1-");
  }
  EXPECT_GT(locked, 0u);
  EXPECT_GT(earlier, 0u);
  EXPECT_GT(project.surveillance_settings.min_hours_per_day, 0.0f);
  EXPECT_EQ(make_exam_period("lycee-large", 1).project, project);
}

}  // namespace
}  // namespace vorne::bench::testing
