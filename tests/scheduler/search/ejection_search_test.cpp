// The week search's moves on small weeks where only that move completes the timetable: a whole
// option group stepping aside for a session and meeting again elsewhere, and a chain of two
// ejections that no single move makes.

#include "scheduler/search/ejection_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"
#include "school_builder.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

// Runs the week search on the week for at most `iterations` iterations, with no deadline, and
// writes its best week back into the placements and the unplaced list.
void search(WeekUnderTest& week, std::uint64_t seed, std::uint64_t iterations) {
  const SchedulingModel empty = build_scheduling_model(week.project);
  const SearchFacts facts(week.project, week.occurrences, empty);
  GenerationRandom random(seed);
  WeekSearch search(facts, week.model, week.placements, week.unplaced, random);
  const SearchLimits limits{std::chrono::steady_clock::time_point::max(),
                            [] { return std::chrono::steady_clock::time_point{}; }, {}};
  search.run(limits, iterations);
  search.finish(week.placements, week.unplaced);
}

std::vector<Placement> sorted(std::vector<Placement> placements) {
  std::sort(placements.begin(), placements.end(),
            [](const Placement& a, const Placement& b) {
              return a.occurrence_index < b.occurrence_index;
            });
  return placements;
}

// Every placed session passes the feasibility test where it stands, the others in place.
void expect_feasible(WeekUnderTest& week) {
  for (const Placement& p : week.placements) {
    const Occurrence& o = week.occurrences[p.occurrence_index];
    const ActivityRef& activity = week.model.activity(o.activity_index);
    unplace_occurrence(week.model, activity, o.duration, p.day, p.period, p.room);
    EXPECT_TRUE(can_place(week.model, activity, o.duration, p.day, p.period, p.room,
                          activity.group))
        << "session " << p.occurrence_index;
    place_occurrence(week.model, activity, o.duration, p.day, p.period, p.room, activity.group);
  }
}

model::Activity in_group(std::string group, model::Activity activity) {
  activity.option_group_id = std::move(group);
  return activity;
}

TEST(WeekSearch, EjectsAWholeOptionGroupAndPlacesItAgainTogether) {
  // The LV2 group (Spanish with TE, German with TA, both for classes c1 and c2) holds period 0,
  // the only start left to S, a c2 lesson whose teacher is away at 1 and 2. The group must leave
  // whole and meet again at one start; TA is away at 1, so that start is 2.
  for (const std::uint64_t seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(seed);
    WeekUnderTest week(SchoolBuilder()
                           .grid(1, 3)
                           .activity(in_group("lv2", lesson("esp", {"TE"}, {"c1", "c2"})))
                           .activity(in_group("lv2", lesson("all", {"TA"}, {"c1", "c2"})))
                           .activity(lesson("S", {"TS"}, {"c2"}))
                           .rule(model::TeacherNotAvailable{"TS", {{0, 1}, {0, 2}}})
                           .rule(model::TeacherNotAvailable{"TA", {{0, 1}}})
                           .build());
    week.place(0, 0, 0).place(1, 0, 0);
    week.unplaced = {2};
    search(week, seed, 200);
    EXPECT_TRUE(week.unplaced.empty());
    EXPECT_EQ(sorted(week.placements),
              (std::vector<Placement>{{0, 2, 0, kNone}, {0, 2, 1, kNone}, {0, 0, 2, kNone}}));
    expect_feasible(week);
  }
}

TEST(WeekSearch, FollowsAChainOfTwoEjections) {
  // Class c has three lessons for three periods. X can only start at 0, where B stands; B can
  // go only to 1, where C stands; C can then go to 2, which is free. No single move places X without leaving another session out: X must eject
  // B, which must eject C.
  for (const std::uint64_t seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(seed);
    WeekUnderTest week(SchoolBuilder()
                           .grid(1, 3)
                           .activity(lesson("X", {"TX"}, {"c"}))
                           .activity(lesson("B", {"TB"}, {"c"}))
                           .activity(lesson("C", {"TC"}, {"c"}))
                           .rule(model::TeacherNotAvailable{"TX", {{0, 1}, {0, 2}}})
                           .rule(model::TeacherNotAvailable{"TB", {{0, 2}}})
                           .build());
    week.place(1, 0, 0).place(2, 0, 1);
    week.unplaced = {0};
    search(week, seed, 200);
    EXPECT_TRUE(week.unplaced.empty());
    EXPECT_EQ(sorted(week.placements),
              (std::vector<Placement>{{0, 0, 0, kNone}, {0, 1, 1, kNone}, {0, 2, 2, kNone}}));
    expect_feasible(week);
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
