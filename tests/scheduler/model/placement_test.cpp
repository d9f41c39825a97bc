/*
 * Places and removes blocks on a small model and checks that its occupancy tables stay in step:
 * busy masks, intervals, class meetings, block counts and the option group of a cell.
 * place_occurrence takes duration, day, period, room and group; unplace_occurrence takes the same
 * without the group, so a block is removed with the values it was placed with. Several blocks may
 * share a cell, so some tests look at what remains after one of them leaves.
 */
#include "scheduler/model/placement.hpp"

#include <gtest/gtest.h>

#include "model_probe.hpp"
#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::StudentSetLevel;

// Tests pick activities by position, so their order matters: 0 is the two-period option lesson, 1
// its partner, 2 the lesson of T1 with C1 in two blocks, 3 the lesson without students. G brings
// both classes into the first two lessons, and O makes these partners.
SchedulingModel group_school() {
  auto option = lesson("opt", {"T1", "T2"}, {"G"}, {block(2)});
  option.option_group_id = "O";
  auto partner = lesson("partner", {"T3"}, {"G"}, {block(1)});
  partner.option_group_id = "O";
  return build_scheduling_model(SchoolBuilder()
                                    .grid(3, 8)
                                    .set("C1")
                                    .set("C2")
                                    .set("G", StudentSetLevel::Group, {"C1", "C2"})
                                    .room("R")
                                    .activity(option)
                                    .activity(partner)
                                    .activity(lesson("twice", {"T1"}, {"C1"}, {block(1), block(1)}))
                                    .activity(lesson("alone", {"T4"}, {}))
                                    // The model lists who meets whom only under this rule.
                                    .rule(model::TeacherSameClassOncePerDay{})
                                    .build());
}

TEST(PlaceOccurrence, RecordsEveryTableAndRemovingClearsThem) {
  auto model = group_school();
  const auto& option = model.activity(0);
  place_occurrence(model, option, 2, 1, 3, room(model, "R"), group(model, "O"));
  // The reference stays bound to the model's own tables, so the checks after the removal read the
  // new state through it.
  const Occupancy& o = model.occupancy();
  for (const char* teacher : {"T1", "T2"}) {
    EXPECT_EQ(teacher_busy(model, teacher, 1), periods_mask({3, 4}));
    const Index t = model.rules().teacher_ids.find(teacher);
    // Intervals exclude their end: two periods from 3 give {3, 5}.
    EXPECT_EQ(o.teacher_intervals[model.person_day(t, 1)], (std::vector<DayInterval>{{3, 5}}));
    // The lesson names G, which also occupies C1 and C2, so one block records three meetings for
    // each teacher.
    const std::vector<ClassMeeting> met{{option.id, option.occupied_sets[0]},
                                        {option.id, option.occupied_sets[1]},
                                        {option.id, option.occupied_sets[2]}};
    EXPECT_EQ(o.teacher_classes[model.person_day(t, 1)], met);
  }
  for (const char* set : {"G", "C1", "C2"}) {
    EXPECT_EQ(set_busy(model, set, 1), periods_mask({3, 4}));
    const Index s = model.rules().student_set_ids.find(set);
    EXPECT_EQ(o.set_group[model.cell(s, 1, 3)], group(model, "O"));
  }
  EXPECT_EQ(room_busy(model, "R", 1), periods_mask({3, 4}));
  // Blocks are counted, not periods: this two-period block adds 1.
  EXPECT_EQ(o.activity_blocks[model.person_day(option.id, 1)], 1u);

  unplace_occurrence(model, option, 2, 1, 3, room(model, "R"));
  EXPECT_EQ(teacher_busy(model, "T1", 1) | set_busy(model, "C2", 1) | room_busy(model, "R", 1), 0u);
  EXPECT_EQ(o.activity_blocks[model.person_day(option.id, 1)], 0u);
  const Index t1 = model.rules().teacher_ids.find("T1");
  EXPECT_TRUE(o.teacher_intervals[model.person_day(t1, 1)].empty());
  EXPECT_TRUE(o.teacher_classes[model.person_day(t1, 1)].empty());
}

TEST(PlaceOccurrence, RemovingOneOfTwoBlocksOfADayKeepsTheOther) {
  auto model = group_school();
  const auto& twice = model.activity(2);
  place_occurrence(model, twice, 1, 2, 1, kNone, kNone);
  place_occurrence(model, twice, 1, 2, 5, kNone, kNone);
  const std::size_t day2 = model.person_day(twice.id, 2);
  EXPECT_EQ(model.occupancy().activity_blocks[day2], 2u);
  unplace_occurrence(model, twice, 1, 2, 1, kNone);
  const Index t1 = model.rules().teacher_ids.find("T1");
  // Removing the block at period 1 must take out the interval {1, 2} alone; clearing the whole day
  // would lose the lesson at period 5.
  EXPECT_EQ(model.occupancy().teacher_intervals[model.person_day(t1, 2)],
            (std::vector<DayInterval>{{5, 6}}));
  EXPECT_EQ(model.occupancy().activity_blocks[day2], 1u);
  unplace_occurrence(model, twice, 1, 2, 5, kNone);
  EXPECT_EQ(model.occupancy().activity_blocks[day2], 0u);
}

// Two occupants of one cell (two clashing locks, or option-group partners): removing one leaves
// the cell taken by the other.
TEST(PlaceOccurrence, RemovingOneOfTwoOccupantsLeavesTheSlotTaken) {
  auto model = group_school();
  const Index o = group(model, "O");
  place_occurrence(model, model.activity(0), 2, 0, 0, room(model, "R"), o);
  place_occurrence(model, model.activity(1), 1, 0, 0, room(model, "R"), o);
  place_occurrence(model, model.activity(2), 1, 0, 1, kNone, kNone);  // T1 twice at period 1
  // Activity 0 still covers periods 0 and 1, so removing its partner from period 0 frees nothing,
  // and the option group stays on the cell.
  unplace_occurrence(model, model.activity(1), 1, 0, 0, room(model, "R"));
  EXPECT_EQ(set_busy(model, "C1", 0), periods_mask({0, 1}));
  EXPECT_EQ(room_busy(model, "R", 0), periods_mask({0, 1}));
  const Index g = model.rules().student_set_ids.find("G");
  EXPECT_EQ(model.occupancy().set_group[model.cell(g, 0, 0)], o);
  // T1 and C1 keep period 1 through activity 2. Period 0 has no occupant left, so its group goes
  // back to kNone.
  unplace_occurrence(model, model.activity(0), 2, 0, 0, room(model, "R"));
  EXPECT_EQ(teacher_busy(model, "T1", 0), periods_mask({1}));
  EXPECT_EQ(set_busy(model, "C1", 0), periods_mask({1}));
  EXPECT_EQ(model.occupancy().set_group[model.cell(g, 0, 0)], kNone);
}

TEST(PlaceOccurrence, LaterGroupReplacesTheRecordedOne) {
  auto model = build_scheduling_model(
      SchoolBuilder().grid(1, 2).activity(lesson("a", {"t"}, {"c"})).build());
  auto other = model.compile_activity(lesson("b", {"u"}, {"c"}));
  // A new group name gets the next free index, so the size read before compiling is the index that
  // O1 must receive.
  const Index first = model.rules().group_ids.size();
  // Compiling a lesson that is not placed is enough to register the group name and learn its
  // index.
  auto with_group = [&](const char* name) {
    auto a = lesson("x", {"v"}, {}, {});
    a.option_group_id = name;
    return model.compile_activity(a).group;
  };
  const Index o1 = with_group("O1"), o2 = with_group("O2");
  EXPECT_EQ(o1, first);
  place_occurrence(model, model.activity(0), 1, 0, 0, kNone, o1);
  place_occurrence(model, other, 1, 0, 0, kNone, o2);
  const Index c = model.rules().student_set_ids.find("c");
  EXPECT_EQ(model.occupancy().set_group[model.cell(c, 0, 0)], o2);
}

TEST(PlaceOccurrence, LeavesTheModelUnchangedForABlockOutsideTheGrid) {
  auto model = group_school();
  // Two periods from 7 would need period 8 of an eight-period day, and day 3 comes after the last
  // day, 2. Neither call may leave a partial record, not even the bit for period 7.
  place_occurrence(model, model.activity(3), 2, 0, 7, kNone, kNone);
  place_occurrence(model, model.activity(3), 1, 3, 0, kNone, kNone);
  EXPECT_EQ(teacher_busy(model, "T4", 0), 0u);
  const Index t4 = model.rules().teacher_ids.find("T4");
  EXPECT_TRUE(model.occupancy().teacher_classes[model.person_day(t4, 0)].empty());
  place_occurrence(model, model.activity(3), 1, 0, 0, kNone, kNone);  // no student set
  EXPECT_EQ(teacher_busy(model, "T4", 0), periods_mask({0}));
}

}  // namespace
}  // namespace vorne::scheduler::testing
