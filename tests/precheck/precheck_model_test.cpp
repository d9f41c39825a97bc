// Where each session could start on an empty timetable, and the project facts the checks read.

#include <gtest/gtest.h>

#include "precheck_school.hpp"

namespace vorne::precheck::testing {
namespace {

using model::BlockRelation;

// Five days of eight periods, the fourth (index 3) a break.
School eight_periods() {
  // Seven of the eight periods are for teaching, so a one-period session has 5 × 7 = 35 possible
  // starts in the week. The break splits the day into runs of three and four periods.
  std::vector<model::Period> periods;
  for (int p = 0; p < 8; ++p) periods.push_back({"P" + std::to_string(p), p == 3});
  School school;
  school.periods(periods).teacher("diallo", "M. Diallo").subject("maths", "Maths");
  school.school_class("6a", "6e A").room("s1", "Salle 1").room("s2", "Salle 2");
  return school;
}

// Each case gives one course with one block and checks how many starts remain. A lock replaces the
// search: it counts as one start if the grid can hold the block there, even when the teacher is
// away, and as none otherwise. Two periods can start at 0, 1, 4, 5 or 6, so 5 × 5 = 25. A teacher
// away on Wednesday leaves 4 × 7 = 28.
TEST(PrecheckModel, CountsTheStartsOfEachSession) {
  const std::vector<std::uint64_t> week{0, 1, 2, 3, 4};
  const struct {
    const char* name;
    std::vector<model::ActivityBlock> blocks;
    // The cases pass 8 to whole_days, because its default of six periods would leave periods 6 and
    // 7 open.
    std::vector<model::Constraint> rules;
    // One available room of this list is enough to keep a start; the start is lost when all of
    // them are unavailable.
    std::vector<std::string> preferred;
    std::uint64_t slot_count;
    // The days that keep at least one start, in ascending order; empty when slot_count is 0.
    std::vector<std::uint64_t> days;
  } kCases[] = {
      {"one period, no rule", {block(1)}, {}, {}, 35, week},
      {"two periods: not on the last period nor before the break", {block(2)}, {}, {}, 25, week},
      {"locked on a valid slot, the teacher away there",
       {block(1, BlockRelation::Free, model::TimeSlot{4, 0})},
       {{"r", model::TeacherNotAvailable{"diallo", {{4, 0}}}, true}},
       {},
       1,
       {4}},
      {"locked on a break", {block(1, BlockRelation::Free, model::TimeSlot{0, 3})}, {}, {}, 0, {}},
      {"locked on a day that is gone",
       {block(1, BlockRelation::Free, model::TimeSlot{5, 0})},
       {},
       {},
       0,
       {}},
      {"locked across the break",
       {block(2, BlockRelation::Free, model::TimeSlot{0, 2})},
       {},
       {},
       0,
       {}},
      {"the teacher away on Wednesday",
       {block(1)},
       {{"r", model::TeacherNotAvailable{"diallo", whole_days({2}, 8)}, true}},
       {},
       28,
       {0, 1, 3, 4}},
      {"a soft unavailability is refused too",
       {block(1)},
       {{"r", model::TeacherNotAvailable{"diallo", whole_days({2}, 8)}, false}},
       {},
       28,
       {0, 1, 3, 4}},
      {"preferred rooms all unavailable",
       {block(1)},
       {{"r", model::RoomNotAvailable{"s1", whole_days(week, 8)}, true},
        {"q", model::RoomNotAvailable{"s2", whole_days(week, 8)}, true}},
       {"s1", "s2"},
       0,
       {}},
      {"one preferred room left",
       {block(1)},
       {{"r", model::RoomNotAvailable{"s1", whole_days(week, 8)}, true}},
       {"s1", "s2"},
       35,
       week},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    School school = eight_periods();
    model::Activity lesson = course("a", "maths", {"diallo"}, {"6a"}, c.blocks);
    lesson.preferred_room_ids = c.preferred;
    // Assigning the list replaces the constraints as a whole, so each case runs with its own rules
    // alone.
    school.activity(lesson).project().constraints = c.rules;
    const auto records = build_precheck_model(school.build());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front(), (SessionFeasibility{0, 0, c.slot_count, c.days}));
  }
}

// Records follow the courses and, within a course, its blocks: a, then b's block 0, then b's block
// 1.
TEST(PrecheckModel, GivesOneRecordPerSessionInOrder) {
  School school = eight_periods();
  school.activity(course("a", "maths", {"diallo"}, {"6a"}, {}))
      .activity(course("b", "maths", {"diallo"}, {"6a"}, {block(1), block(7)}));
  const auto records = build_precheck_model(school.build());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].activity_index, 0u);
  EXPECT_EQ(records[0].slot_count, 35u) << "a course without blocks is one session of one period";
  EXPECT_EQ(records[2].activity_index, 1u);
  EXPECT_EQ(records[2].block_index, 1u);
  // Seven periods in a row fit nowhere, as the longest run without the break is the four periods
  // after it.
  EXPECT_EQ(records[2].slot_count, 0u);
}

TEST(ProjectFacts, CountFreeTeachingPeriods) {
  const auto grid = eight_periods().build().time_grid;
  const auto teaching = teaching_periods(grid);
  EXPECT_EQ(teaching, (std::vector<std::uint64_t>{0, 1, 2, 4, 5, 6, 7}));
  // The last two arguments are a first day and an end day that is not included: 0 and 2 give
  // Monday and Tuesday. A null pointer means no absence.
  EXPECT_EQ(free_periods_per_day(teaching, nullptr, 0, 2), (std::vector<std::uint32_t>{7, 7}));
  // Only {0, 4} removes a teaching period. {0, 3} is the break and {1, 9} is not on the grid, so
  // neither is subtracted.
  const SlotSet away{{0, 4}, {0, 3}, {1, 9}};
  EXPECT_EQ(free_periods_per_day(teaching, &away, 0, 2), (std::vector<std::uint32_t>{6, 7}));
  EXPECT_TRUE(free_periods_per_day(teaching, nullptr, 2, 2).empty());
}

// Each pair is stored both ways round, so a lookup need not order its two subjects. A group with a
// single subject adds nothing, not even a pair with itself.
TEST(ProjectFacts, PairTheSubjectsOfOneOptionGroup) {
  EXPECT_EQ(option_group_subject_pairs({{"lv2", {"esp", "all"}}, {"same", {"ang"}}}),
            (std::set<SubjectPair>{{"all", "esp"}, {"esp", "all"}}));
}

TEST(ProjectFacts, ListLockedBlocks) {
  const auto lesson =
      course("a", "maths", {}, {},
             {block(1), block(1), block(2, BlockRelation::Free, model::TimeSlot{3, 4})});
  // The result holds day 3, period 4, activity 1, block 2. Both indices are positions in the full
  // lists, so the unlocked course and blocks before it still count.
  EXPECT_EQ(locked_placed_sessions({course("x", "maths", {}, {}), lesson}),
            (std::vector<PlacedSession>{{3, 4, 1, 2, std::nullopt}}));
}

TEST(ProjectFacts, ExpandStudentSetsToClasses) {
  const auto project = School()
                           .level("6e", "6e")
                           .school_class("6b", "6e B")
                           .school_class("6a", "6e A")
                           .group("g", "6e AB G1", {"6a", "6b", "6x"})
                           .build();
  const StudentSetIndex sets(project.student_sets);
  // The result is sorted and free of duplicates, although 6b is asked for directly and also
  // through the group. The group brings in 6a, and its member 6x is kept though no such class
  // exists, while an unknown id in the request itself is dropped.
  EXPECT_EQ(expand_to_class_ids(sets, {"6e", "6b", "g", "nowhere"}),
            (std::vector<std::string>{"6a", "6b", "6x"}));
}

}  // namespace
}  // namespace vorne::precheck::testing
