#include "scheduler/search/generation_minimums.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>

#include "model_probe.hpp"
#include "scheduler/model/placement.hpp"
#include "school_builder.hpp"
#include "search/minimums_week.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::BlockRelation;

// T teaches a (class ca) on day 0 and b (class cb) on day 1, one period each; present on a day,
// T must teach at least two periods there.
SchoolBuilder two_lessons_of_one_teacher() {
  SchoolBuilder school;
  school.grid(2, 3)
      .activity(lesson("a", {"T"}, {"ca"}))
      .activity(lesson("b", {"T"}, {"cb"}))
      .rule(model::MinActivitiesPerDayTeacher{"T", 2});
  return school;
}

TEST(DailyMinimums, BringsTwoShortDaysTogether) {
  MinimumsWeek timetable(two_lessons_of_one_teacher().build());
  timetable.place(0, 0, 0).place(1, 1, 0);
  ASSERT_EQ(timetable.shortfall(), 2u);

  timetable.repair();

  EXPECT_EQ(timetable.shortfall(), 0u);
  EXPECT_EQ(timetable.days()[0], timetable.days()[1]);
  timetable.expect_model_matches_placements();
}

TEST(DailyMinimums, LeavesAShortDayWhenEveryMoveBreaksAnotherRule) {
  struct Case {
    const char* name;
    model::ConstraintKind rule;
    bool lock_b = false;
  };
  const std::vector<Case> cases{
      {"the teacher is away on the other day's free periods",
       model::TeacherNotAvailable{"T", {{0, 1}, {0, 2}, {1, 1}, {1, 2}}}},
      {"each class is away on the other's day",
       model::StudentSetNotAvailable{"cb", {{0, 0}, {0, 1}, {0, 2}}}},
      {"a lock does not move", model::StudentSetNotAvailable{"ca", {{1, 0}, {1, 1}, {1, 2}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SchoolBuilder school = two_lessons_of_one_teacher();
    if (c.lock_b) {
      school = SchoolBuilder();
      school.grid(2, 3)
          .activity(lesson("a", {"T"}, {"ca"}))
          .activity(lesson("b", {"T"}, {"cb"}, {block(1, BlockRelation::Free, {{1, 0}})}))
          .rule(model::MinActivitiesPerDayTeacher{"T", 2});
    }
    school.rule(c.rule);
    if (!c.lock_b) school.rule(model::StudentSetNotAvailable{"ca", {{1, 0}, {1, 1}, {1, 2}}});
    MinimumsWeek timetable(school.build());
    timetable.place(0, 0, 0).place(1, 1, 0);

    timetable.repair();

    EXPECT_EQ(timetable.days(), (std::vector<std::uint64_t>{0, 1}));
    EXPECT_EQ(timetable.shortfall(), 2u);
    timetable.expect_model_matches_placements();
  }
}

// c has three lessons on day 0 and one on day 1, two a day at least. No lesson of c can move
// alone: T, who teaches b, is busy with x at the free start of day 1 and away at the other, and
// U, V and W cannot move. b takes x's start and x takes the one b left.
TEST(DailyMinimums, MovesTwoSessionsWhenNoSingleMoveHelps) {
  MinimumsWeek timetable(SchoolBuilder()
                          .grid(2, 3)
                          .activity(lesson("b", {"T"}, {"c"}))
                          .activity(lesson("e", {"U"}, {"c"}))
                          .activity(lesson("f", {"V"}, {"c"}))
                          .activity(lesson("a", {"W"}, {"c"}))
                          .activity(lesson("x", {"T"}, {"d"}))
                          .rule(model::MinActivitiesPerDayStudentSet{"c", 2})
                          .rule(model::TeacherNotAvailable{"T", {{1, 1}}})
                          .rule(model::TeacherNotAvailable{"U", {{1, 0}, {1, 1}, {1, 2}}})
                          .rule(model::TeacherNotAvailable{"V", {{1, 0}, {1, 1}, {1, 2}}})
                          .build());
  timetable.place(0, 0, 0).place(1, 0, 1).place(2, 0, 2).place(3, 1, 2).place(4, 1, 0);
  ASSERT_EQ(timetable.shortfall(), 1u);

  timetable.repair();

  EXPECT_EQ(timetable.shortfall(), 0u);
  EXPECT_EQ(timetable.days(), (std::vector<std::uint64_t>{1, 0, 0, 1, 0}));
  timetable.expect_model_matches_placements();
}

// T teaches x, whose option group meets with y, and a locked lesson on the other day: only the
// group can move, and it moves whole.
TEST(DailyMinimums, MovesAnOptionGroupWhole) {
  MinimumsWeek timetable(
      SchoolBuilder()
          .grid(2, 3)
          .set("c")
          .set("g1", model::StudentSetLevel::Group, {"c"})
          .set("g2", model::StudentSetLevel::Group, {"c"})
          .activity(in_option_group("O", lesson("x", {"T"}, {"g1"})))
          .activity(in_option_group("O", lesson("y", {"U"}, {"g2"})))
          .activity(lesson("z", {"T"}, {"d"}, {block(1, BlockRelation::Free, {{1, 0}})}))
          .rule(model::MinActivitiesPerDayTeacher{"T", 2})
          .build());
  timetable.place(0, 0, 0).place(1, 0, 0).place(2, 1, 0);
  ASSERT_EQ(timetable.shortfall(), 2u);

  timetable.repair();

  EXPECT_EQ(timetable.shortfall(), 0u);
  EXPECT_EQ(timetable.placements[0].day, 1u);
  EXPECT_EQ(timetable.placements[1].day, timetable.placements[0].day);
  EXPECT_EQ(timetable.placements[1].period, timetable.placements[0].period);
  EXPECT_EQ(timetable.placements[2].period, 0u);
  timetable.expect_model_matches_placements();
}

// T teaches class c a lesson locked on day 0 and meets c's option group O alone on day 1. c's day 0
// is full, so the group can come only where one of c's lessons stands, and that lesson can go
// only where the group leaves, since locks hold c on the rest of day 1: the two change places.
TEST(DailyMinimums, MovesAnOptionGroupWhereALessonStepsAside) {
  const auto locked_at = [](std::uint64_t day, std::uint64_t period) {
    return std::vector{block(1, BlockRelation::Free, model::TimeSlot{day, period})};
  };
  MinimumsWeek timetable(SchoolBuilder()
                          .grid(2, 3)
                          .set("c")
                          .set("g1", model::StudentSetLevel::Group, {"c"})
                          .set("g2", model::StudentSetLevel::Group, {"c"})
                          .activity(in_option_group("O", lesson("x", {"T"}, {"g1"})))
                          .activity(in_option_group("O", lesson("y", {"U"}, {"g2"})))
                          .activity(lesson("a", {"T"}, {"c"}, locked_at(0, 0)))
                          .activity(lesson("p", {"V"}, {"c"}))
                          .activity(lesson("q", {"W"}, {"c"}))
                          .activity(lesson("l1", {"X"}, {"c"}, locked_at(1, 1)))
                          .activity(lesson("l2", {"Y"}, {"c"}, locked_at(1, 2)))
                          .rule(model::MinActivitiesPerDayTeacher{"T", 2})
                          .build());
  timetable.place(0, 1, 0).place(1, 1, 0).place(2, 0, 0).place(3, 0, 1).place(4, 0, 2);
  timetable.place(5, 1, 1).place(6, 1, 2);
  ASSERT_EQ(timetable.shortfall(), 2u);

  timetable.repair();

  EXPECT_EQ(timetable.shortfall(), 0u);
  const std::vector<std::uint64_t> days = timetable.days();
  EXPECT_EQ(days[0], 0u);
  EXPECT_EQ(days[1], 0u);
  EXPECT_EQ(timetable.placements[1].period, timetable.placements[0].period);
  EXPECT_EQ(days[3] + days[4], 1u) << "one of c's lessons took the start the group left";
  timetable.expect_model_matches_placements();
}

// Class c has one lesson of its own on day 0, whose teacher is away on day 1, and three on day 1.
// c's day 0 is full (its option group O, a locked lesson of g1) and so is its day 1: O and a
// lesson of day 1 change places, O moving whole.
TEST(DailyMinimums, MovesAnOptionGroupOutOfTheWayOfAClassLesson) {
  MinimumsWeek timetable(
      SchoolBuilder()
          .grid(2, 3)
          .set("c")
          .set("g1", model::StudentSetLevel::Group, {"c"})
          .set("g2", model::StudentSetLevel::Group, {"c"})
          .activity(in_option_group("O", lesson("x", {"T1"}, {"g1"})))
          .activity(in_option_group("O", lesson("y", {"T2"}, {"g2"})))
          .activity(lesson("a", {"U"}, {"c"}))
          .activity(lesson("b", {"V"}, {"c"}))
          .activity(lesson("e", {"W"}, {"c"}))
          .activity(lesson("f", {"X"}, {"c"}))
          .activity(lesson("k", {"Z"}, {"g1"}, {block(1, BlockRelation::Free, {{0, 2}})}))
          .rule(model::MinActivitiesPerDayStudentSet{"c", 2})
          .rule(model::TeacherNotAvailable{"U", {{1, 0}, {1, 1}, {1, 2}}})
          .build());
  timetable.place(0, 0, 1).place(1, 0, 1).place(2, 0, 0).place(3, 1, 0).place(4, 1, 1);
  timetable.place(5, 1, 2).place(6, 0, 2);
  ASSERT_EQ(timetable.shortfall(), 1u);

  timetable.repair();

  EXPECT_EQ(timetable.shortfall(), 0u);
  const std::vector<std::uint64_t> days = timetable.days();
  EXPECT_EQ(days[0], 1u);
  EXPECT_EQ(days[1], 1u);
  EXPECT_EQ(timetable.placements[1].period, timetable.placements[0].period);
  EXPECT_EQ(days[3] + days[4] + days[5], 2u) << "one of day 1's lessons came to day 0";
  timetable.expect_model_matches_placements();
}

// A teacher's days must follow each other: a day off between two worked days is filled or the
// week is drawn together.
TEST(DailyMinimums, ClosesADayOffBetweenATeachersWorkedDays) {
  MinimumsWeek timetable(SchoolBuilder()
                          .grid(3, 3)
                          .activity(lesson("a", {"T"}, {"ca"}))
                          .activity(lesson("b", {"T"}, {"cb"}))
                          .activity(lesson("c", {"T"}, {"cc"}))
                          .rule(model::TeacherConsecutiveDays{"T", 3})
                          .build());
  timetable.place(0, 0, 0).place(1, 0, 1).place(2, 2, 0);
  ASSERT_EQ(timetable.shortfall(), 1u);

  timetable.repair();

  EXPECT_EQ(timetable.shortfall(), 0u);
  timetable.expect_model_matches_placements();
}

// The report counts a class by the lessons that name it: a lesson of one of its groups does not
// make its day long enough.
TEST(DailyMinimums, CountsAClassByTheLessonsThatNameIt) {
  MinimumsWeek timetable(SchoolBuilder()
                          .grid(2, 3)
                          .set("c")
                          .set("g", model::StudentSetLevel::Group, {"c"})
                          .activity(lesson("own", {"T1"}, {"c"}))
                          .activity(lesson("group", {"T2"}, {"g"}))
                          .rule(model::MinActivitiesPerDayStudentSet{"c", 2})
                          .build());
  timetable.place(0, 0, 0).place(1, 0, 1);

  EXPECT_EQ(timetable.shortfall(), 1u);
}

// The lesson of a group fills the class's day for the feasibility test but not for the report,
// which counts a hole there: the class's own lesson goes to another day.
TEST(DailyMinimums, ClearsAHoleTheReportSeesBetweenTheLessonsThatNameAClass) {
  MinimumsWeek timetable(SchoolBuilder()
                          .grid(2, 3)
                          .set("c")
                          .set("g", model::StudentSetLevel::Group, {"c"})
                          .activity(lesson("first", {"T1"}, {"c"}))
                          .activity(lesson("group", {"T2"}, {"g"}))
                          .activity(lesson("last", {"T3"}, {"c"}))
                          .rule(model::MaxHolesPerDayStudentSet{"c", 0})
                          .build());
  timetable.place(0, 0, 0).place(1, 0, 1).place(2, 0, 2);
  ASSERT_EQ(timetable.shortfall(), 1u);

  timetable.repair();

  EXPECT_EQ(timetable.shortfall(), 0u);
  EXPECT_EQ(timetable.days()[1], 0u) << "the group's lesson stays";
  timetable.expect_model_matches_placements();
}

// T must teach three periods on a day present but may teach two at most, so every day T works
// owes one; T's four lessons and U's four, one of each a day, the week owing 8.
SchoolBuilder teacher_short_every_day() {
  SchoolBuilder school;
  school.grid(4, 3)
      .rule(model::MinActivitiesPerDayTeacher{"T", 3})
      .rule(model::MaxActivitiesPerDayTeacher{"T", 2});
  for (const char* set : {"c1", "c2", "c3", "c4"}) {
    school.activity(lesson(std::string("t-") + set, {"T"}, {set}));
    school.activity(lesson(std::string("u-") + set, {"U"}, {set}));
  }
  return school;
}

void place_two_a_day(MinimumsWeek& timetable) {
  for (std::uint64_t day = 0; day < 4; ++day) {
    timetable.place(2 * day, day, 0).place(2 * day + 1, day, 1);
  }
}

// T must teach three periods on a day present but may teach two at most, so every day T works
// owes one: the best week puts T's four lessons on two days. The walk goes on shaking for its
// whole allowance after that, long enough to stand on weeks that owe one more; whatever it drew,
// it ends on a best week, every session accepted where it stands and the model in step.
TEST(DailyMinimums, EndsOnTheBestWeekItMetWhateverTheDraws) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    MinimumsWeek timetable(teacher_short_every_day().build());
    place_two_a_day(timetable);
    ASSERT_EQ(timetable.shortfall(), 8u);

    GenerationRandom random(seed);
    raise_daily_minimums(timetable.project, timetable.occurrences, timetable.model,
                         timetable.placements, random, {});

    EXPECT_EQ(timetable.shortfall(), 2u);
    EXPECT_TRUE(every_placement_fits(timetable));
    timetable.expect_model_matches_placements();
  }
}

// Repairs side by side share a cutoff of kicks, as the chain walks share one of steps: a repair
// that cannot settle stops at the cutoff another needed, and one that settles lowers it to the
// kicks it made (none, when the descent alone settles).
TEST(DailyMinimums, StopsAtTheKicksAnotherRepairNeeded) {
  MinimumsWeek stuck(teacher_short_every_day().build());
  place_two_a_day(stuck);
  std::atomic<std::uint64_t> cutoff{5};
  GenerationRandom random(1);
  const MinimumEnd stopped = raise_daily_minimums(stuck.project, stuck.occurrences, stuck.model,
                                                  stuck.placements, random, {}, 300, &cutoff);
  EXPECT_EQ(stopped.owed, 2u);
  EXPECT_EQ(stopped.kicks, 5u);
  EXPECT_EQ(cutoff.load(), 5u);  // not settled: left as it was

  MinimumsWeek settling(two_lessons_of_one_teacher().build());
  settling.place(0, 0, 0).place(1, 1, 0);
  cutoff = std::numeric_limits<std::uint64_t>::max();
  const MinimumEnd settled = raise_daily_minimums(settling.project, settling.occurrences,
                                                  settling.model, settling.placements, random, {},
                                                  300, &cutoff);
  EXPECT_EQ(settled.owed, 0u);
  EXPECT_EQ(cutoff.load(), settled.kicks);
}

// Soft minimums and a minimum of one never ask for a move.
TEST(DailyMinimums, IgnoresRulesThatCannotFail) {
  for (const bool soft : {true, false}) {
    SchoolBuilder school;
    school.grid(2, 3)
        .activity(lesson("a", {"T"}, {"ca"}))
        .activity(lesson("b", {"T"}, {"cb"}))
        .rule(model::MinActivitiesPerDayTeacher{"T", soft ? 2u : 1u}, !soft);
    MinimumsWeek timetable(school.build());
    timetable.place(0, 0, 0).place(1, 1, 0);

    timetable.repair();

    EXPECT_EQ(timetable.shortfall(), 0u);
    EXPECT_EQ(timetable.days(), (std::vector<std::uint64_t>{0, 1}));
  }
}

}  // namespace
}  // namespace vorne::scheduler::testing
