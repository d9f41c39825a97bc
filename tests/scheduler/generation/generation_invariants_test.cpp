// Properties of the repair, the search and the whole run, checked over many seeds on small
// schools that are too tight to fill completely.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "model_probe.hpp"
#include "scheduler/generation/generation_candidates.hpp"
#include "scheduler/generation/generation_repair.hpp"
#include "scheduler/generation/run/generation_run.hpp"
#include "scheduler/model/feasibility.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/search/displacement/displacement_search.hpp"
#include "school_builder.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::BlockRelation;

// 4 classes, 5 teachers, 2 rooms, a 3 x 5 grid with a break, blocks tied by day, rooms, option
// groups, a lock and hard limits (holes and spacing among them, which a removal can break);
// about 50 periods of lessons for 48 class slots.
model::Institution tight_school(std::uint64_t seed) {
  // The school is drawn from the seed, so a failing seed can be replayed. The order of the draws
  // is part of that: adding, removing or moving one changes the school that each seed stands for.
  GenerationRandom random(seed);
  SchoolBuilder school;
  school.grid(3, 5, {2}).room("r1").room("r2").set("c0").set("c1").set("c2").set("c3");
  const char* teachers[] = {"T0", "T1", "T2", "T3", "T4"};
  for (const char* teacher : teachers) school.teacher(teacher);
  for (int number = 0; number < 14; ++number) {
    const std::string klass = "c" + std::to_string(random.below(4));
    std::vector<model::ActivityBlock> blocks{block(1 + random.below(2))};
    // The relation is drawn even when no second block follows. The cast relies on 0, 1 and 2 all
    // being values of BlockRelation.
    const auto relation = static_cast<BlockRelation>(random.below(3));
    if (random.below(2) == 0) blocks.push_back(block(1 + random.below(2), relation));
    auto activity =
        lesson("a" + std::to_string(number), {teachers[random.below(5)]}, {klass}, blocks);
    if (random.below(4) == 0) activity.preferred_room_ids = {"r1", "r2"};
    // This draw is independent of the one above, so a lesson can have both a fixed room and
    // preferred rooms.
    if (random.below(6) == 0) activity.room_id = "r2";
    school.activity(activity);
  }
  // Both options belong to class c0 but have different teachers and one group, so the group index
  // passed to the feasibility test matters in these schools.
  auto opt_a = lesson("opt_a", {"T0"}, {"c0"});
  opt_a.option_group_id = "opt";
  auto opt_b = lesson("opt_b", {"T1"}, {"c0"});
  opt_b.option_group_id = "opt";
  school.activity(opt_a).activity(opt_b);
  school.activity(
      lesson("locked", {"T2"}, {"c1"}, {block(1, BlockRelation::Free, model::TimeSlot{1, 0})}));
  school.rule(model::MaxActivitiesPerDayTeacher{"T3", 3})
      .rule(model::MaxConsecutiveHoursStudentSet{"c2", 3})
      .rule(model::MaxHolesPerDayStudentSet{"c1", 0})
      .rule(model::MinGapsBetweenActivitiesTeacher{"T1", 1})
      .rule(model::TeacherNotAvailable{"T4", {{0, 0}, {0, 1}, {2, 4}}});
  return school.build();
}

// A week that can be filled greedily and then audited. The model's counters, the placements and
// the unplaced list describe the same sessions and must change together; the checks below look for
// any drift between them.
struct RunState : WeekUnderTest {
  using WeekUnderTest::WeekUnderTest;

  // A greedy first timetable, as an attempt builds it.
  void construct(GenerationRandom& random) {
    // Sessions go in by index, each seeing those placed before it, and a placed one is not moved
    // again. A session that no longer fits goes to the unplaced list, which is the work handed to
    // the repair and the search.
    for (std::size_t index = 0; index < occurrences.size(); ++index) {
      const Occurrence& o = occurrences[index];
      const ActivityRef& activity = model.activity(o.activity_index);
      const Index group = model.group_index(o.group);
      const auto pick = pick_feasible_candidate(
          candidate_slots(model, occurrences, placements, index, activity, random), model, activity,
          o, group);
      if (!pick) {
        unplaced.push_back(index);
        continue;
      }
      // Both records are updated before the next turn, because the next candidates are computed
      // from the model and the placements together.
      place_occurrence(model, activity, o.duration, pick->day, pick->period, pick->room, group);
      placements.push_back({pick->day, pick->period, index, pick->room});
    }
  }

  // Each placed session passes the feasibility test against all the others.
  void expect_no_hard_rule_broken() {
    for (const Placement& p : placements) {
      const Occurrence& o = occurrences[p.occurrence_index];
      const ActivityRef& activity = model.activity(o.activity_index);
      const Index group = model.group_index(o.group);
      // The session is taken out first, or it would collide with itself: its own teacher and class
      // would count as busy. It is put back with the same arguments, so the model ends as it began
      // and the next session is tested against the complete week.
      unplace_occurrence(model, activity, o.duration, p.day, p.period, p.room);
      EXPECT_TRUE(can_place(model, activity, o.duration, p.day, p.period, p.room, group))
          << "occurrence " << p.occurrence_index << " at " << p.day << "," << p.period;
      place_occurrence(model, activity, o.duration, p.day, p.period, p.room, group);
    }
  }

  // The model is updated step by step during a search, so a missed or doubled removal would leave
  // wrong counts behind. A model built anew from the placements has no such past, and its teacher,
  // class and room counts must be equal.
  void expect_model_matches_placements() const {
    const SchedulingModel rebuilt = rebuilt_model(project, occurrences, placements);
    EXPECT_EQ(model.occupancy().teacher_count, rebuilt.occupancy().teacher_count);
    EXPECT_EQ(model.occupancy().set_count, rebuilt.occupancy().set_count);
    EXPECT_EQ(model.occupancy().room_count, rebuilt.occupancy().room_count);
  }

  // The three checks above, after any step of the search.
  void expect_consistent(bool locked_may_be_missing) {
    expect_no_hard_rule_broken();
    expect_model_matches_placements();
    expect_every_session_once(locked_may_be_missing);
  }

  // Counts each session over the placed and unplaced lists together: 0 means lost, 2 means placed
  // twice or listed as both placed and unplaced.
  void expect_every_session_once(bool locked_may_be_missing) const {
    std::multiset<std::size_t> seen;
    for (const Placement& p : placements) seen.insert(p.occurrence_index);
    // The set removes repeats, so a session listed several times as unplaced still counts once.
    for (std::size_t index : std::set<std::size_t>(unplaced.begin(), unplaced.end())) {
      seen.insert(index);
    }
    for (std::size_t index = 0; index < occurrences.size(); ++index) {
      // Some callers accept that a locked session appears in neither list. One that does appear
      // must still appear exactly once.
      if (locked_may_be_missing && occurrences[index].lock && seen.count(index) == 0) continue;
      EXPECT_EQ(seen.count(index), 1u) << "occurrence " << index;
    }
  }
};

// The repair runs three times on the same state with the same generator, so each call goes on from
// the week the last one left. The number of unplaced sessions may stay the same but must not grow
// from one call to the next.
TEST(GenerationInvariants, RepairNeverLosesGroundNorBreaksAHardRule) {
  int tight_seeds = 0, improved_seeds = 0;
  for (std::uint64_t seed = 0; seed < 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RunState state(tight_school(seed));
    GenerationRandom random(seed);
    state.construct(random);
    const std::size_t constructed = state.unplaced.size();
    // The comparison adds 1 when true, so this counts the seeds whose greedy week left something
    // out.
    tight_seeds += constructed > 0;
    for (int call = 0; call < 3; ++call) {
      const std::size_t before = state.unplaced.size();
      eject_and_repair(state.occurrences, state.model, state.placements, state.unplaced, random);
      EXPECT_LE(state.unplaced.size(), before);
    }
    state.expect_consistent(false);
    improved_seeds += state.unplaced.size() < constructed;
  }
  // The fixture must leave work to the repair, or the checks above prove little.
  EXPECT_GT(tight_seeds, 30);
  // Guards against a repair that does nothing, which would pass all the checks made inside the
  // loop.
  EXPECT_GT(improved_seeds, 5);
}

// Limits whose clock moves by one millisecond at each read, with a deadline 300 ms on: the
// search gets about 300 iterations, however fast the machine.
SearchLimits three_hundred_reads() {
  // The counter is shared through a pointer so that copies of the clock advance the same time.
  // With a counter of its own, each copy would start again from 0.
  auto reads = std::make_shared<std::uint64_t>(0);
  // The first read gives 0 ms and the 301st gives 300 ms, the deadline. Time passes only when the
  // clock is read, so the amount of work is the same on a slow machine or under a debugger.
  const GenerationClock clock = [reads] {
    return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds((*reads)++);
  };
  return {std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(300), clock, {}};
}

// The search may move sessions and put them aside on its way, so only its final state is judged:
// no more unplaced than the greedy week had, no hard rule broken, and counters that match the
// placements.
TEST(GenerationInvariants, SearchKeepsItsStateConsistentAndNeverEndsWorse) {
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RunState state(tight_school(seed));
    GenerationRandom random(seed);
    state.construct(random);
    const std::size_t before = state.unplaced.size();
    displacement_search(state.project, state.occurrences, state.model, state.placements,
                        state.unplaced, random, three_hundred_reads());
    EXPECT_LE(state.unplaced.size(), before);
    state.expect_consistent(true);
  }
}

// The ruin is checked on its own before the search starts, so that a broken state can be traced to
// the step that caused it.
TEST(GenerationInvariants, TheRuinAndTheSearchAfterItKeepTheStateConsistent) {
  std::size_t ruined_seeds = 0;
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RunState state(tight_school(seed));
    GenerationRandom random(seed);
    state.construct(random);
    const std::size_t before = state.unplaced.size();
    ruin_around_unplaced(state.project, state.occurrences, state.model, state.placements,
                         state.unplaced, random, 1);
    // The ruin takes lessons out, so the unplaced count may rise or stay but not fall. No such
    // bound is set on the search that follows.
    EXPECT_GE(state.unplaced.size(), before);
    ruined_seeds += state.unplaced.size() > before;
    state.expect_consistent(true);
    displacement_search(state.project, state.occurrences, state.model, state.placements,
                        state.unplaced, random, three_hundred_reads());
    state.expect_consistent(true);
  }
  // The fixture must give the ruin lessons to take out, or the checks above prove little.
  EXPECT_GT(ruined_seeds, 10);
}

// A run returns activity ids, block indexes and room ids rather than a model. The test replays
// them into an empty week and audits that week, so it does not rely on the counters the run kept
// for itself.
TEST(GenerationInvariants, ARunPlacesEachSessionOnceWithinTheRules) {
  for (std::uint64_t seed = 0; seed < 25; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const model::Institution project = tight_school(seed);
    GenerationRandom random(seed);
    GenerationEnvironment environment{random};
    const auto result = run_heuristic_generation(project, {.attempts = 4}, environment);
    ASSERT_TRUE(result);
    RunState state(project);
    for (const auto& placed : result->placements) {
      std::size_t index = 0;
      // Finds the occurrence with the same activity id and block index. A match is the only thing
      // that ends the loop, so the result must name sessions of this project.
      while (project.activities[state.occurrences[index].activity_index].id != placed.activity_id ||
             state.occurrences[index].block_index != placed.block_index) {
        ++index;
      }
      // A session without a room is replayed with kNone, the value that stands for no room in the
      // model.
      const Index room = placed.room_id ? state.model.room_index(*placed.room_id) : kNone;
      const Occurrence& o = state.occurrences[index];
      // The placement is made without a test. All sessions go in first and are judged afterwards
      // against the finished week, so the order in which the result lists them does not matter.
      place_occurrence(state.model, state.model.activity(o.activity_index), o.duration,
                       placed.start.day, placed.start.period, room,
                       state.model.group_index(o.group));
      state.placements.push_back({placed.start.day, placed.start.period, index, room});
    }
    // The unplaced list holds one entry for each session left out, so an activity with two
    // unplaced blocks counts twice and the two sizes add up to the number of sessions.
    EXPECT_EQ(result->placements.size() + result->unplaced_activity_ids.size(),
              state.occurrences.size());
    state.expect_no_hard_rule_broken();
  }
}

// A grid whose clock stops for lunch between its second and third periods, with no period
// written for it: two-hour blocks fit before or after, never across.
TEST(GenerationInvariants, NoBlockSpansAGapInTheGridsClock) {
  for (std::uint64_t seed = 0; seed < 10; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SchoolBuilder school;
    school.grid(2, 4);
    model::Institution project = school.build();
    const char* labels[] = {"10h-11h", "11h-12h", "15h-16h", "16h-17h"};
    // The labels alone carry the gap: period 1 ends at 12h and period 2 starts at 15h, though
    // their indexes follow each other. They are written straight into the built project.
    for (std::size_t period = 0; period < 4; ++period) project.time_grid.periods[period].label = labels[period];
    // Each class gets two activities of 2 + 1 periods, 6 of its 8 slots, and each activity has its
    // own teacher. A complete week is therefore within reach without crossing lunch.
    for (int number = 0; number < 4; ++number) {
      const std::string id = std::to_string(number);
      project.activities.push_back(lesson("a" + id, {"T" + id}, {"c" + std::to_string(number % 2)},
                                          {block(2), block(1)}));
    }
    GenerationRandom random(seed);
    GenerationEnvironment environment{random};
    const auto result = run_heuristic_generation(project, {.attempts = 2}, environment);
    ASSERT_TRUE(result);
    // Nothing may be left out, or the checks below could pass simply because the two-hour blocks
    // were missing.
    EXPECT_EQ(result->unplaced_activity_ids.size(), 0u);
    for (const auto& placed : result->placements) {
      if (placed.block_index != 0) continue;  // the two-hour block
      // A start at 1 would cover periods 1 and 2, on both sides of lunch, and a start at 3 would
      // run past the last period. That leaves 0 and 2.
      EXPECT_NE(placed.start.period, 1u) << placed.activity_id << " spans the lunch";
      EXPECT_LT(placed.start.period, 3u);
    }
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
