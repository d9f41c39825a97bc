#include "scheduler/search/least_units_out.hpp"

#include <gtest/gtest.h>

#include <string>

#include "school_builder.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::BlockRelation;

std::size_t least_out(const model::Institution& project) {
  const std::vector<Occurrence> occurrences = expand_occurrences(project.activities);
  const SchedulingModel model = build_scheduling_model(project);
  const SearchFacts facts(project, occurrences, model);
  return least_units_out(facts, model);
}

// Teacher `teacher` may teach only at the listed periods of day 0 of a grid of `days` days of
// `periods` periods.
model::TeacherNotAvailable only_on_day_0(const std::string& teacher, std::size_t days,
                                         std::size_t periods, std::vector<std::uint64_t> open) {
  model::TeacherNotAvailable absent{teacher, {}};
  for (std::uint64_t day = 0; day < days; ++day) {
    for (std::uint64_t period = 0; period < periods; ++period) {
      if (day != 0 || std::find(open.begin(), open.end(), period) == open.end()) {
        absent.slots.push_back({day, period});
      }
    }
  }
  return absent;
}

// Lessons of teacher `teacher`, one class each.
SchoolBuilder& lessons_of(SchoolBuilder& school, const std::string& teacher, int count,
                          std::uint32_t duration = 1) {
  for (int n = 0; n < count; ++n) {
    const std::string id = teacher + std::to_string(n);
    school.activity(lesson(id, {teacher}, {"c" + id}, {block(duration)}));
  }
  return school;
}

TEST(LeastUnitsOut, CountsWhatNoWeekCanHoldAndNothingMore) {
  struct Case {
    const char* name;
    model::Institution project;
    std::size_t expected;
  };
  SchoolBuilder feasible;
  feasible.grid(2, 4);
  lessons_of(feasible, "A", 8);

  SchoolBuilder overfull;
  overfull.grid(2, 4).rule(only_on_day_0("A", 2, 4, {0, 1}));
  lessons_of(overfull, "A", 5);

  SchoolBuilder two_teachers;  // as the school whose two busiest teachers keep Monday morning
  two_teachers.grid(2, 4)
      .rule(only_on_day_0("A", 2, 4, {0, 1}))
      .rule(only_on_day_0("B", 2, 4, {0, 1}));
  lessons_of(two_teachers, "A", 4);
  lessons_of(two_teachers, "B", 3);

  SchoolBuilder long_blocks;  // three open periods hold one block of two
  long_blocks.grid(2, 4).rule(only_on_day_0("A", 2, 4, {0, 1, 2}));
  lessons_of(long_blocks, "A", 2, 2);

  SchoolBuilder one_block_a_day;  // a whole free week, but three blocks and two days
  one_block_a_day.grid(2, 4).activity(lesson(
      "x", {"A"}, {"c"},
      {block(1), block(1, BlockRelation::DifferentDay), block(1, BlockRelation::DifferentDay)}));

  SchoolBuilder no_start;  // a teacher away all week: her lesson fits nowhere
  no_start.grid(1, 2).rule(only_on_day_0("A", 1, 2, {})).activity(lesson("x", {"A"}, {"c"}));

  SchoolBuilder shared;  // two short teachers sharing a lesson: its units count once
  shared.grid(1, 2)
      .activity(lesson("ab", {"A", "B"}, {"c"}))
      .activity(lesson("a1", {"A"}, {"d"}))
      .activity(lesson("a2", {"A"}, {"e"}))
      .activity(lesson("b1", {"B"}, {"f"}))
      .activity(lesson("b2", {"B"}, {"g"}));

  SchoolBuilder locked;  // locks count nowhere: the run may drop a lock that clashes
  locked.grid(1, 1)
      .activity(lesson("k", {"A"}, {"c"}, {block(1, BlockRelation::Free, model::TimeSlot{0, 0})}))
      .activity(lesson("x", {"A"}, {"d"}));

  // Option-group partners meet together: a block of the two left out is one unit, and a partner
  // may stand alone, so the group counts by its own teacher's starts.
  SchoolBuilder grouped;
  grouped.grid(2, 4)
      .rule(only_on_day_0("A", 2, 4, {0}))
      .activity(in_option_group("g", lesson("ga", {"A"}, {"c"}, {block(1), block(1)})))
      .activity(in_option_group("g", lesson("gb", {"B"}, {"d"}, {block(1), block(1)})));

  SchoolBuilder full_class;  // a class with five lessons of five teachers on four periods
  full_class.grid(1, 4);
  for (int n = 0; n < 5; ++n)
    full_class.activity(lesson("x" + std::to_string(n), {"T" + std::to_string(n)}, {"c"}));

  SchoolBuilder grouped_class = full_class;  // option-group partners share the class's cells
  grouped_class.activity(in_option_group("g", lesson("ga", {"U"}, {"c"})));

  SchoolBuilder one_day;  // what the cell rules do not show is not counted
  one_day_teacher(one_day);

  const Case cases[] = {
      {"every lesson fits", feasible.build(), 0},
      {"five lessons, two open periods", overfull.build(), 3},
      {"two teachers, two open periods each", two_teachers.build(), 3},
      {"blocks of two in three periods", long_blocks.build(), 1},
      {"blocks on different days", one_block_a_day.build(), 1},
      {"a lesson with no start", no_start.build(), 1},
      {"teachers sharing a lesson", shared.build(), 1},
      {"a lock beside a lesson", locked.build(), 0},
      {"an option group's blocks", grouped.build(), 1},
      {"a class with more lessons than periods", full_class.build(), 1},
      {"a class with an option group", grouped_class.build(), 0},
      {"a teacher of one day", one_day.build(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(least_out(c.project), c.expected) << c.name;
}

}  // namespace
}  // namespace vorne::scheduler::testing
