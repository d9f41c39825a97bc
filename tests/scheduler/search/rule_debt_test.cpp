/*
 * Small weeks are filled by hand, and the days that the debt query names for a teacher or a class
 * are compared with a bit mask. Each test builds a school with one rule, places its sessions, and
 * then reads the debt through two objects. SearchFacts comes from the project and a model with
 * nothing placed, while SearchWeek is given the filled model and its placements. The sessions are
 * therefore placed before SearchWeek is built.
 */
#include "scheduler/search/rule_debt.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scheduler/search/search_facts.hpp"
#include "scheduler/search/indexed_week.hpp"
#include "school_builder.hpp"
#include "week_under_test.hpp"

namespace vorne::scheduler::testing {
namespace {

// Where a debtor's debt lies: the days on which a move must start or end to pay it.
struct OwingDaysCase {
  const char* name;
  model::ConstraintKind rule;
  std::vector<model::TimeSlot> lessons;  // T's lessons, one class each
  // Zero means that T owes nothing, and the total debt is then expected to be zero too.
  std::uint64_t days;                    // the days T owes on, bit d for day d
};

// Each day must be below 64 to fit the mask; days 0, 1 and 3 give 1 + 2 + 8 = 11, and an empty
// list gives 0.
std::uint64_t days_of(std::initializer_list<std::uint64_t> days) {
  std::uint64_t mask = 0;
  for (std::uint64_t day : days) mask |= std::uint64_t{1} << day;
  return mask;
}

TEST(RuleDebt, TellsTheDaysWhereATeachersDebtLies) {
  // In the two cases with a limit of two days, T works three. Loads of 1, 2 and 3 lessons single
  // out day 0, while loads of 1, 1 and 2 leave days 0 and 1 tied, so both bits are set.
  const std::vector<OwingDaysCase> cases = {
      {"a short day",
       model::MinActivitiesPerDayTeacher{"T", 2},
       {{0, 0}, {1, 0}, {1, 1}, {3, 0}, {3, 1}},
       days_of({0})},
      {"nothing owed", model::MinActivitiesPerDayTeacher{"T", 2}, {{1, 0}, {1, 1}}, 0},
      {"a day too many: the lightest",
       model::TeacherMaxDaysPerWeek{"T", 2},
       {{0, 0}, {1, 0}, {1, 1}, {3, 0}, {3, 1}, {3, 2}},
       days_of({0})},
      {"a day too many: either of two as light",
       model::TeacherMaxDaysPerWeek{"T", 2},
       {{0, 0}, {1, 0}, {3, 0}, {3, 1}},
       days_of({0, 1})},
      {"a hole",
       model::MaxHolesPerDayTeacher{"T", 0},
       {{2, 0}, {2, 2}, {4, 0}, {4, 1}},
       days_of({2})},
      {"a day off inside the days in a row: it and both ends",
       model::TeacherConsecutiveDays{"T", 5},
       {{0, 0}, {2, 0}, {3, 0}},
       days_of({0, 1, 3})},
  };
  for (const OwingDaysCase& c : cases) {
    SCOPED_TRACE(c.name);
    SchoolBuilder school;
    school.grid(5, 3).rule(c.rule);
    for (std::size_t i = 0; i < c.lessons.size(); ++i) {
      // A class of its own for each lesson keeps classes from clashing, and one activity per
      // lesson lets index i also name the session placed below.
      school.activity(lesson("l" + std::to_string(i), {"T"}, {"c" + std::to_string(i)}));
    }
    WeekUnderTest week(school.build());
    for (std::size_t i = 0; i < c.lessons.size(); ++i) {
      week.place(i, c.lessons[i].day, c.lessons[i].period);
    }
    const SchedulingModel empty = build_scheduling_model(week.project);
    const SearchFacts facts(week.project, week.occurrences, empty);
    const SearchWeek search_week(week.occurrences, facts.units, week.model, week.placements, {});
    const Index teacher = week.model.rules().teacher_ids.find("T");
    EXPECT_EQ(facts.debt.teacher_days(search_week, teacher), c.days);
    EXPECT_EQ(facts.debt.teacher(search_week, teacher) > 0, c.days != 0);
  }
}

// A class is measured by the lessons that name it, as the report counts them: a lesson of one of
// its groups does not lift a short day.
TEST(RuleDebt, TellsTheShortDaysOfAClassByTheLessonsThatNameIt) {
  WeekUnderTest week(SchoolBuilder()
                         .grid(3, 3)
                         .set("c")
                         .set("g", model::StudentSetLevel::Group, {"c"})
                         .activity(lesson("a", {"A"}, {"c"}))
                         .activity(lesson("b", {"B"}, {"g"}))
                         .activity(lesson("d", {"D"}, {"c"}))
                         .activity(lesson("e", {"E"}, {"c"}))
                         .rule(model::MinActivitiesPerDayStudentSet{"c", 2})
                         .build());
  // Day 0 holds a and b, but only a names c, so it counts 1 of the 2 required. Day 2 counts 2 with
  // d and e, and the empty day 1 is not expected to owe.
  week.place(0, 0, 0).place(1, 0, 1).place(2, 2, 0).place(3, 2, 1);
  const SchedulingModel empty = build_scheduling_model(week.project);
  const SearchFacts facts(week.project, week.occurrences, empty);
  const SearchWeek search_week(week.occurrences, facts.units, week.model, week.placements, {});
  const Index set = week.model.rules().student_set_ids.find("c");
  EXPECT_EQ(facts.debt.set_days(search_week, set), days_of({0}));
}

}  // namespace
}  // namespace vorne::scheduler::testing
