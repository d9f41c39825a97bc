/*
 * Checks what teacher_busy_slots draws from a project before any invigilation is planned: when
 * each teacher is teaching, which parent each class has, and how many minutes each person already
 * has from sessions outside the plan. A teaching slot is a day index with a start and an end in
 * minutes since midnight, both read from the labels of the time grid. Each test builds a project,
 * makes one call and compares one part of the context.
 */
#include <gtest/gtest.h>

#include <limits>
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

// One activity of teachers T1 and T2 with one block of `duration` periods, placed at
// (day, period) on a Monday-to-Saturday grid whose labels are given.
model::Institution placed_block(std::vector<std::string> labels, std::uint32_t duration,
                                std::uint64_t day, std::uint64_t period,
                                std::uint64_t block_index = 0) {
  model::Institution project;
  project.time_grid.days = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
  for (auto& label : labels) project.time_grid.periods.push_back({std::move(label), false});
  // The activity has a single block, so any block_index above 0 points past its blocks.
  project.activities.push_back({.id = "a",
                                .subject_id = "maths",
                                .teacher_ids = {"T1", "T2"},
                                .student_set_ids = {"6A"},
                                .blocks = {{.duration = duration}}});
  project.last_generation.emplace();
  project.last_generation->placements.push_back(
      {.activity_id = "a", .block_index = block_index, .start = {day, period}});
  return project;
}

TEST(TeacherBusySlots, APlacedBlockSpansFromItsFirstStartToItsLastEnd) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  const std::vector<std::string> kHours = {"8h-9h", "9h-10h", "10h-11h"};
  // Two periods from 8h on day 1 give {1, 480, 600}: the start of the first label, 8 × 60, and the
  // end of the last, 10 × 60. Only those two labels matter, so a break in the middle is harmless
  // and a break at the end leaves no slot. The extreme values catch narrow or wrapping sums: the
  // largest period index plus 1 is 0 in 64 bits, 4294967295 plus 1 is 0 in 32 bits, and day
  // 4294967296 cut to 32 bits is 0.
  const struct {
    const char* name;
    model::Institution project;
    std::vector<TeachingSlot> slots;  // of each teacher
  } kCases[] = {
      {"two periods from 8h", placed_block(kHours, 2, 1, 0), {{1, 480, 600}}},
      {"a break label without digits ends nothing",
       placed_block({"8h-9h", "(Pause)"}, 2, 0, 0),
       {}},
      {"the labels between are not read",
       placed_block({"8h-9h", "(Pause)", "10h-11h"}, 3, 0, 0),
       {{0, 480, 660}}},
      {"a block of no period covers one", placed_block(kHours, 0, 2, 0), {{2, 480, 540}}},
      {"a block index past the blocks covers one",
       placed_block(kHours, 3, 0, 2, 5),
       {{0, 600, 660}}},
      {"running past the last period", placed_block(kHours, 2, 0, 2), {}},
      {"a period past the grid", placed_block(kHours, 1, 0, 3), {}},
      {"the largest period index", placed_block(kHours, 1, 0, kMax), {}},
      {"the longest block", placed_block(kHours, 4294967295u, 0, 1), {}},
      {"the last day of the grid", placed_block(kHours, 1, 5, 0), {{5, 480, 540}}},
      {"a day past the grid", placed_block(kHours, 1, 6, 0), {}},
      {"a day that 32 bits would make a Monday", placed_block(kHours, 1, 4294967296u, 0), {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const SurveillanceContext context = teacher_busy_slots(c.project, {});
    for (const char* teacher : {"T1", "T2"}) {
      const auto found = context.teaching_slots.find(teacher);
      // A teacher with no slot may be absent from the map, which counts the same as an empty list.
      const std::vector<TeachingSlot> slots =
          found == context.teaching_slots.end() ? std::vector<TeachingSlot>{} : found->second;
      EXPECT_EQ(slots, c.slots) << teacher;
    }
  }
}

TEST(TeacherBusySlots, TakesTheFirstActivityWithAnIdAndKeepsRepeatedSlots) {
  model::Institution project = ExamBuilder()
                                   .lesson("maths-6A", "T1", "6A", "maths", 0, 0)
                                   .lesson("svt-6B", "T1", "6B", "svt", 0, 0)
                                   .lesson("gone", "T1", "6B", "svt", 0, 1)
                                   .build();
  // A second activity with the first one's id, but another teacher and two periods.
  project.activities.push_back({.id = "maths-6A",
                                .subject_id = "maths",
                                .teacher_ids = {"T9"},
                                .student_set_ids = {"6A"},
                                .blocks = {{.duration = 2}}});
  // Index 2 is the third lesson added. Its placement stays behind and has to be passed over, or T1
  // would also have {0, 540, 600}.
  project.activities.erase(project.activities.begin() + 2);  // "gone" names no activity now
  const SurveillanceContext context = teacher_busy_slots(project, {});
  // Both lessons stand at the same hour, and the slot appears twice, once for each. Had the later
  // maths-6A been taken, T9 would have a slot from 480 to 600.
  EXPECT_EQ(context.teaching_slots.at("T1"),
            (std::vector<TeachingSlot>{{0, 480, 540}, {0, 480, 540}}));
  EXPECT_FALSE(context.teaching_slots.contains("T9"));
}

TEST(TeacherBusySlots, ALaterStudentSetWithTheSameIdGivesTheParent) {
  model::Institution project;
  // 6A occurs twice and the later parent replaces the first, the opposite of activities, where the
  // first one with an id is used. 6e has no parent and so no entry.
  project.student_sets = {{.id = "6A", .parent_id = "6e"},
                          {.id = "6A-g1", .parent_id = "6A"},
                          {.id = "6A", .parent_id = "niveau-6"},
                          {.id = "6e"}};
  const SurveillanceContext context = teacher_busy_slots(project, {});
  EXPECT_EQ(context.class_parents,
            (std::unordered_map<std::string, std::string>{{"6A", "niveau-6"}, {"6A-g1", "6A"}}));
}

TEST(TeacherBusySlots, PriorMinutesCountTheSessionsOutsideThePlan) {
  model::Institution project =
      ExamBuilder()
          .session(exam("planned", "2024-06-03", "08:00", 2.0f))
          .session(exam("earlier", "2024-05-06", "08:00", 1.5f))
          .session(exam("short", "2024-05-07", "08:00", 0.25f))
          .session(exam("earlier", "2024-05-08", "08:00", 9.0f))  // a later duplicate id
          .session(exam("huge", "2024-05-09", "08:00", 1e9f))
          .plan({on("planned", kTeacher, "T1"), on("earlier", kTeacher, "T1", true),
                 on("short", kTeacher, "T1"), on("earlier", kStaff, "T1"),
                 on("deleted", kStaff, "T1"), on("huge", kStaff, "S1"), on("huge", kStaff, "S1")})
          .build();
  const SurveillanceContext context = teacher_busy_slots(project, {"planned"});
  // Teacher T1 has 1.5 h and 0.25 h, 90 + 15 = 105 minutes: "planned" is left out because its id
  // was passed in, and a lock makes no difference. The 9-hour duplicate is ignored, as the first
  // session with an id counts. Staff member T1 is another person despite the shared id, and the
  // deleted session adds nothing. The huge session, 6e10 minutes and assigned twice, stops at
  // kMaxMinutes instead of overflowing.
  EXPECT_EQ(context.prior_minutes,
            (std::map<Person, Minutes>{
                {{kTeacher, "T1"}, 105}, {{kStaff, "T1"}, 90}, {{kStaff, "S1"}, kMaxMinutes}}));
}

}  // namespace
}  // namespace vorne::surveillance
