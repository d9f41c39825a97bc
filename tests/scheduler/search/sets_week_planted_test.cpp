// The complete layout of one year group on a planted year-group school, whose week is known to
// have a layout.

#include <gtest/gtest.h>

#include <algorithm>

#include "bench/synthetic_school.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/search/sets_week_layout.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

// The planted week with every session of two whole-group courses of one year group taken out
// (each of its sets then has as many free hours as sessions out, at scattered slots): the year
// group's week is laid out again with them in, every session passing the feasibility test where
// it ends, the other year groups untouched.
TEST(SetsWeekPlanted, AYearGroupWithItsCoursesOutIsLaidOutWhole) {
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    const auto school = bench::make_school("yeargroup-crossed", seed);
    WeekUnderTest week(school.project);
    ASSERT_EQ(school.planted.size(), week.occurrences.size());
    for (std::size_t index = 0; index < school.planted.size(); ++index) {
      week.place(index, school.planted[index].day, school.planted[index].period);
    }
    const auto sets_of = [&](std::size_t index) {
      return week.model.activity(week.occurrences[index].activity_index).occupied_sets.size();
    };
    // The first two activities over a whole year group, with all their sessions.
    std::vector<std::uint64_t> courses;
    for (std::size_t index = 0; index < week.occurrences.size() && courses.size() < 2; ++index) {
      const std::uint64_t activity = week.occurrences[index].activity_index;
      if (sets_of(index) == 16 &&
          std::find(courses.begin(), courses.end(), activity) == courses.end()) {
        courses.push_back(activity);
      }
    }
    ASSERT_EQ(courses.size(), 2u);
    std::erase_if(week.placements, [&](const Placement& p) {
      const Occurrence& o = week.occurrences[p.occurrence_index];
      if (std::find(courses.begin(), courses.end(), o.activity_index) == courses.end())
        return false;
      unplace_occurrence(week.model, week.model.activity(o.activity_index), 1, p.day, p.period,
                         kNone);
      week.unplaced.push_back(p.occurrence_index);
      return true;
    });
    const std::size_t out = week.unplaced.size();
    const std::vector<Index> sets = joined_sets(
        week.model, week.model.activity(week.occurrences[week.unplaced.front()].activity_index)
                        .occupied_sets.front());
    EXPECT_EQ(sets.size(), 16u);
    const std::vector<Placement> before = week.placements;
    GenerationRandom random(seed);
    const SetsWeekOutcome outcome = lay_out_sets_week(week.model, week.occurrences, week.placements,
                                                      week.unplaced, sets, 100'000, 4, random);
    ASSERT_TRUE(outcome.laid) << outcome.nodes << " nodes, " << out << " out";
    EXPECT_TRUE(week.unplaced.empty());
    ASSERT_EQ(week.placements.size(), week.occurrences.size());
    for (std::size_t position = 0; position < week.placements.size(); ++position) {
      const Placement p = week.placements[position];
      const Occurrence& o = week.occurrences[p.occurrence_index];
      const ActivityRef& activity = week.model.activity(o.activity_index);
      const bool in_circle =
          std::binary_search(sets.begin(), sets.end(), activity.occupied_sets.front());
      if (position < before.size() && !in_circle) {
        EXPECT_EQ(p, before[position]);
      }
      unplace_occurrence(week.model, activity, 1, p.day, p.period, kNone);
      EXPECT_TRUE(can_place(week.model, activity, 1, p.day, p.period, kNone, kNone))
          << "session " << p.occurrence_index;
      place_occurrence(week.model, activity, 1, p.day, p.period, kNone, kNone);
    }
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
