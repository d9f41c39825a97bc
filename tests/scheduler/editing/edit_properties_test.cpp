// Properties of hand editing on real timetables: every start listed as free is a start the move
// accepts, and a long series of moves and swaps on a timetable that keeps every hard rule still
// keeps them all, as the planted-timetable checker sees it. A failure prints its seed and step.

#include <gtest/gtest.h>

#include <algorithm>

#include "bench/synthetic_school.hpp"
#include "editing_fixtures.hpp"
#include "planted_timetable_check.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::scheduler::editing::testing {
namespace {

using scheduler::testing::fixture_project;

// What the planted-timetable checker, written apart from the scheduler, finds wrong with the
// timetable, with the report's hard violations. A session moved by hand may take a room of the
// kind of its own, or none, as the generation's room repair does: the checker's demand that a
// planted session sit in one of its activity's own rooms is left out, and no room counts as a
// room.
std::vector<std::string> hard_faults(const model::Institution& project) {
  std::vector<bench::PlantedBlock> blocks;
  for (const model::PlacedActivity& p : project.last_generation->placements) {
    blocks.push_back(
        {p.activity_id, p.block_index, p.start.day, p.start.period, p.room_id.value_or("")});
  }
  std::vector<std::string> faults;
  for (std::string& fault : bench::testing::planted_timetable_faults(project, blocks)) {
    if (fault.find(", not one of its own") == std::string::npos &&
        fault.find("room  is used twice") == std::string::npos) {
      faults.push_back(std::move(fault));
    }
  }
  for (const std::string& text : product_generation_scoring().hard_violation_texts(
           project, project.last_generation->placements)) {
    faults.push_back(text);
  }
  return faults;
}

model::Institution generated(model::Institution project, std::uint64_t seed) {
  GenerationRandom random(seed);
  GenerationEnvironment environment{random, steady_generation_clock(),
                                    product_generation_scoring()};
  project.last_generation = run_heuristic_generation(project, {.attempts = 5}, environment);
  return project;
}

model::Institution planted(const bench::SyntheticSchool& school) {
  model::Institution project = school.project;
  project.last_generation = model::GenerationResult{};
  for (const bench::PlantedBlock& b : school.planted) {
    project.last_generation->placements.push_back(
        placed(b.activity_id, b.block_index, b.day, b.period, b.room_id));
  }
  return project;
}

void expect_every_free_start_accepted(const model::Institution& project) {
  std::size_t listed = 0;
  for (const model::Activity& activity : project.activities) {
    for (std::uint64_t index = 0; index < activity.blocks.size(); ++index) {
      const auto free = check_slot_availability(project, activity.id, index);
      ASSERT_TRUE(free.ok()) << free.error().text;
      for (const model::TimeSlot& slot : free.value()) {
        model::Institution copy = project;
        const Status moved = move_block(copy, activity.id, index, slot.day, slot.period);
        EXPECT_TRUE(moved.ok()) << activity.id << " block " << index << " to " << slot.day << ","
                                << slot.period << ": " << moved.error().text;
      }
      listed += free.value().size();
    }
  }
  EXPECT_GT(listed, 0u);
}

TEST(FreeSlots, EveryListedStartIsAcceptedByTheMove) {
  {
    SCOPED_TRACE("CEM fixture");
    expect_every_free_start_accepted(fixture_project());
  }
  {
    SCOPED_TRACE("generated cem-small");
    expect_every_free_start_accepted(generated(bench::make_school("cem-small", 4).project, 4));
  }
}

// Moves to listed starts, moves anywhere and swaps anywhere, drawn at random.
void run_series(model::Institution project, std::uint64_t seed, int steps) {
  GenerationRandom draw(seed);
  const std::vector<std::string> faults_before = hard_faults(project);
  const std::uint64_t days = project.time_grid.days.size();
  const std::uint64_t periods = project.time_grid.periods.size();
  int accepted = 0;
  for (int step = 0; step < steps; ++step) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
    const model::Activity& activity = project.activities[draw.below(project.activities.size())];
    if (activity.blocks.empty()) continue;
    const model::PlacedActivity session{activity.id, draw.below(activity.blocks.size()), {}, {}};
    model::TimeSlot target{draw.below(days), draw.below(periods)};
    const std::uint64_t kind = draw.below(3);
    if (kind == 0) {
      const auto free = check_slot_availability(project, session.activity_id, session.block_index);
      if (free.value().empty()) continue;
      target = free.value()[draw.below(free.value().size())];
    }
    const model::Institution before = project;
    GenerationRandom swap_random(seed * 1000 + step);
    const Status done = kind == 2 ? apply_swap(project, session.activity_id, session.block_index,
                                               target.day, target.period, swap_random)
                                  : move_block(project, session.activity_id, session.block_index,
                                               target.day, target.period);
    if (kind == 0) {
      EXPECT_TRUE(done.ok()) << done.error().text;
    }
    if (!done.ok()) {
      EXPECT_EQ(project, before);
      continue;
    }
    ++accepted;
    for (const std::string& fault : hard_faults(project)) {
      const bool known =
          std::find(faults_before.begin(), faults_before.end(), fault) != faults_before.end();
      ASSERT_TRUE(known) << "new fault: " << fault;
    }
  }
  EXPECT_GT(accepted, steps / 10);
}

TEST(EditSeries, KeepsEveryHardRuleOfAPlantedTimetable) {
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    const auto school = bench::make_school("cem-small", seed);
    ASSERT_EQ(hard_faults(planted(school)), std::vector<std::string>{});
    run_series(planted(school), seed, 150);
  }
}

TEST(EditSeries, BreaksNoHardRuleAGeneratedTimetableKept) {
  for (std::uint64_t seed = 1; seed <= 2; ++seed) {
    run_series(generated(bench::make_school("lycee-small", seed).project, seed), seed, 150);
  }
}

}  // namespace
}  // namespace vorne::scheduler::editing::testing
