// The daily minimums' repair along chains: a lesson taking another's start, which moves on to
// a third's, where no single move helps; and the lists of each person's sessions by day kept in
// step with the moves.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "model_probe.hpp"
#include "scheduler/model/placement.hpp"
#include "scheduler/search/week_moves.hpp"
#include "school_builder.hpp"
#include "search/minimums_week.hpp"

namespace vorne::scheduler::testing {
namespace {

using model::BlockRelation;

// The moves of the week repair, opened for the tests.
struct OpenMoves : WeekMoves {
  using WeekMoves::apply;
  using WeekMoves::restore;
  using WeekMoves::set_positions;
  using WeekMoves::teacher_positions;
  using WeekMoves::try_chain;
  using WeekMoves::try_move;
  using WeekMoves::unit_of;
  using WeekMoves::WeekMoves;
};

// T teaches c1 one period on each day, two a day at least. c1's week is full: x (U) at (0, 1),
// and V's three lessons, V being away at both first periods. U also teaches y to c2 at (1, 0),
// where T's second lesson stands. No single move helps: T's lesson at (1, 0) can take x's start
// only if x goes to (1, 0), where U is busy with y. Along a chain it works: T's lesson goes to
// (0, 1), x to (1, 0), and y, in x's way, to (0, 1), where c2 is free.
SchoolBuilder short_days_that_only_a_chain_mends() {
  SchoolBuilder school;
  school.grid(2, 3)
      .activity(lesson("t0", {"T"}, {"c1"}))
      .activity(lesson("t1", {"T"}, {"c1"}))
      .activity(lesson("x", {"U"}, {"c1"}))
      .activity(lesson("v0", {"V"}, {"c1"}))
      .activity(lesson("v1", {"V"}, {"c1"}))
      .activity(lesson("v2", {"V"}, {"c1"}))
      .activity(lesson("y", {"U"}, {"c2"}))
      .rule(model::MinActivitiesPerDayTeacher{"T", 2})
      .rule(model::TeacherNotAvailable{"V", {{0, 0}, {1, 0}}});
  return school;
}

void place_short_days(MinimumsWeek& timetable) {
  timetable.place(0, 0, 0).place(1, 1, 0).place(2, 0, 1);
  timetable.place(3, 0, 2).place(4, 1, 1).place(5, 1, 2).place(6, 1, 0);
}

TEST(DailyMinimums, SwapsTwoStartsAlongAChainWhereNoSingleMoveHelps) {
  MinimumsWeek timetable(short_days_that_only_a_chain_mends().build());
  place_short_days(timetable);
  ASSERT_EQ(timetable.shortfall(), 2u);
  OpenMoves moves(timetable.project, timetable.occurrences, timetable.model,
                  timetable.placements);
  const std::vector<std::size_t> t1 = moves.unit_of(1);

  EXPECT_FALSE(moves.try_move(t1, {0, 1}).has_value());
  const auto chain = moves.try_chain(t1, {0, 1});
  ASSERT_TRUE(chain.has_value());
  EXPECT_EQ(chain->delta, -2);
  EXPECT_EQ(chain->positions, (std::vector<std::size_t>{1, 2, 6}));
  EXPECT_EQ(timetable.shortfall(), 2u) << "trying a chain leaves the week as it was";
  timetable.expect_model_matches_placements();

  moves.apply(*chain);

  EXPECT_EQ(timetable.shortfall(), 0u);
  EXPECT_EQ(timetable.placements[1], (Placement{0, 1, 1, kNone}));
  EXPECT_EQ(timetable.placements[2], (Placement{1, 0, 2, kNone}));
  EXPECT_EQ(timetable.placements[6], (Placement{0, 1, 6, kNone}));
  EXPECT_TRUE(every_placement_fits(timetable));
  timetable.expect_model_matches_placements();
}

TEST(DailyMinimums, TheRepairMendsTheShortDaysAlongAChain) {
  MinimumsWeek timetable(short_days_that_only_a_chain_mends().build());
  place_short_days(timetable);

  timetable.repair();

  EXPECT_EQ(timetable.shortfall(), 0u);
  EXPECT_TRUE(every_placement_fits(timetable));
  timetable.expect_model_matches_placements();
}

TEST(DailyMinimums, RefusesAChainThatCannotBeMadeWhole) {
  struct Case {
    const char* name;
    std::optional<model::ConstraintKind> rule;
    model::Activity y;
  };
  const auto locked_y = lesson("y", {"U"}, {"c2"}, {block(1, BlockRelation::Free, {{1, 0}})});
  const std::vector<Case> cases{
      {"the chain reaches a locked lesson", std::nullopt, locked_y},
      {"a lesson of the chain is refused at its new start",
       model::StudentSetNotAvailable{"c2", {{0, 1}}}, lesson("y", {"U"}, {"c2"})},
      {"a day rule refuses the day the chain makes", model::MaxConsecutiveHoursTeacher{"T", 1},
       lesson("y", {"U"}, {"c2"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SchoolBuilder school = short_days_that_only_a_chain_mends();
    if (c.rule) school.rule(*c.rule);
    model::Institution project = school.build();
    project.activities[6] = c.y;
    MinimumsWeek timetable(std::move(project));
    place_short_days(timetable);
    OpenMoves moves(timetable.project, timetable.occurrences, timetable.model,
                    timetable.placements);

    EXPECT_FALSE(moves.try_chain(moves.unit_of(1), {0, 1}).has_value());
    timetable.expect_model_matches_placements();
  }
}

// The moves keep the lists of each teacher's and each class's sessions by day as lists made
// afresh from the Placements would hold them: a chain across two days, a move with a lesson
// stepping aside, and a week put back.
TEST(DailyMinimums, KeepsEachPersonsSessionsByDayInStepWithTheMoves) {
  MinimumsWeek timetable(short_days_that_only_a_chain_mends().build());
  place_short_days(timetable);
  const std::vector<Placement> first_week = timetable.placements;
  OpenMoves moves(timetable.project, timetable.occurrences, timetable.model, timetable.placements);
  const auto expect_lists_as_made_afresh = [&](const char* after) {
    SCOPED_TRACE(after);
    std::vector<Placement> copy = timetable.placements;
    const OpenMoves afresh(timetable.project, timetable.occurrences, timetable.model, copy);
    const auto sorted = [](std::vector<std::size_t> positions) {
      std::sort(positions.begin(), positions.end());
      return positions;
    };
    const ModelRules& rules = timetable.model.rules();
    for (std::uint64_t day = 0; day < timetable.model.days(); ++day) {
      for (Index teacher = 0; teacher < rules.teacher_ids.size(); ++teacher) {
        EXPECT_EQ(sorted(moves.teacher_positions(teacher, day)),
                  sorted(afresh.teacher_positions(teacher, day)))
            << "teacher " << teacher << ", day " << day;
      }
      for (Index set = 0; set < rules.student_set_ids.size(); ++set) {
        EXPECT_EQ(sorted(moves.set_positions(set, day)), sorted(afresh.set_positions(set, day)))
            << "set " << set << ", day " << day;
      }
    }
  };

  const auto chain = moves.try_chain(moves.unit_of(1), {0, 1});
  ASSERT_TRUE(chain.has_value());
  moves.apply(*chain);
  expect_lists_as_made_afresh("a chain");

  moves.restore(first_week);
  ASSERT_EQ(timetable.placements, first_week);
  expect_lists_as_made_afresh("the first week put back");

  // x goes to v1's start, and v1, stepping aside, to the one x leaves.
  const auto move = moves.try_move(moves.unit_of(2), {1, 1});
  ASSERT_TRUE(move.has_value());
  ASSERT_EQ(move->positions, (std::vector<std::size_t>{2, 4}));
  moves.apply(*move);
  expect_lists_as_made_afresh("a move with a lesson stepping aside");
}

// A chain moves blocks of one period only: a two-period block at either start ends it.
TEST(DailyMinimums, AChainStopsAtALongerBlock) {
  model::Institution project = short_days_that_only_a_chain_mends().build();
  project.activities[6] = lesson("y", {"U"}, {"c2"}, {block(2)});
  MinimumsWeek timetable(std::move(project));
  place_short_days(timetable);
  OpenMoves moves(timetable.project, timetable.occurrences, timetable.model, timetable.placements);

  EXPECT_FALSE(moves.try_chain(moves.unit_of(1), {0, 1}).has_value());
}

}  // namespace
}  // namespace vorne::scheduler::testing
