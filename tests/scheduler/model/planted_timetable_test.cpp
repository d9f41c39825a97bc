// The synthetic schools come with a planted timetable that keeps every hard rule. With all of it
// placed, each block taken out must be accepted back at its planted start, in its planted room,
// by the fast test and by the reference alike.

#include <gtest/gtest.h>

#include <unordered_map>

#include "bench/synthetic_school.hpp"
#include "reference_feasibility.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::scheduler::testing {
namespace {

struct PlantedBlockRef {
  std::size_t activity;
  std::uint32_t duration;
  const bench::PlantedBlock* block;
};

std::vector<PlantedBlockRef> planted_blocks(const bench::SyntheticSchool& school) {
  std::unordered_map<std::string, std::size_t> position;
  const auto& activities = school.project.activities;
  for (std::size_t index = 0; index < activities.size(); ++index) {
    position[activities[index].id] = index;
  }
  std::vector<PlantedBlockRef> blocks;
  for (const auto& block : school.planted) {
    const std::size_t activity = position.at(block.activity_id);
    const auto& stored = activities[activity].blocks;
    const std::uint32_t duration =
        stored.empty() ? 1 : std::max<std::uint32_t>(1, stored[block.block_index].duration);
    blocks.push_back({activity, duration, &block});
  }
  return blocks;
}

TEST(PlantedTimetable, EveryPlantedBlockIsAcceptedBackAtItsStart) {
  for (const char* name : {"cem-large", "lycee-large", "mixte-large", "cem-tight-small", "cem-tight-medium", "cem-tight-large", "lycee-tight-small", "lycee-tight-medium", "lycee-tight-large"}) {
   for (std::uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE(std::string(name) + " " + std::to_string(seed));
    const auto school = bench::make_school(name, seed);
    const auto& project = school.project;
    auto model = build_scheduling_model(project);
    auto reference = build_reference_model(project);
    const auto blocks = planted_blocks(school);
    const auto place_both = [&](const PlantedBlockRef& b) {
      const auto& activity = model.activity(b.activity);
      place_occurrence(model, activity, b.duration, b.block->day, b.block->period,
                       model.room_index(b.block->room_id), activity.group);
      reference_place(reference, project.activities[b.activity], b.duration, b.block->day,
                      b.block->period, b.block->room_id,
                      project.activities[b.activity].option_group_id);
    };
    for (const auto& b : blocks) place_both(b);
    for (const auto& b : blocks) {
      const auto& activity = model.activity(b.activity);
      const Index room = model.room_index(b.block->room_id);
      unplace_occurrence(model, activity, b.duration, b.block->day, b.block->period, room);
      reference_unplace(reference, project.activities[b.activity], b.duration, b.block->day,
                        b.block->period, b.block->room_id);
      EXPECT_TRUE(can_place(model, activity, b.duration, b.block->day, b.block->period, room,
                            activity.group))
          << b.block->activity_id << " block " << b.block->block_index;
      EXPECT_TRUE(reference_can_place(reference, project.activities[b.activity], b.duration,
                                      b.block->day, b.block->period, b.block->room_id,
                                      project.activities[b.activity].option_group_id));
      place_both(b);
    }
   }
  }
}

// The report measures a class by the lessons that name it, the feasibility test with its groups'
// lessons too: the rules of a synthetic school hold under both, so the report finds nothing.
TEST(PlantedTimetable, BreaksNoHardRuleTheReportLists) {
  const GenerationScoring scoring = product_generation_scoring();
  for (const std::string& name : bench::school_names()) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(name + " seed " + std::to_string(seed));
      const auto school = bench::make_school(name, seed);
      std::vector<model::PlacedActivity> placed;
      for (const auto& b : school.planted) {
        placed.push_back({b.activity_id, b.block_index, {b.day, b.period}, b.room_id});
      }
      EXPECT_EQ(scoring.hard_violation_texts(school.project, placed), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
