/*
 * Exercises the functions that add and change records, and the change of time grid. The tests
 * establish which fields an edit replaces, which it keeps or ignores, and which ids and colours it
 * gives out itself. A table then separates the edits that reconcile the timetable from those that
 * leave it as it is, using a deliberately stale result as the probe. The last test shrinks the
 * grid and follows the slots stored in locks and rules, which are cut by position, apart from
 * vacations and rules that hold plain numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "records/activity_edits.hpp"
#include "records/core_record_edits.hpp"
#include "records/time_grid_pruning.hpp"
#include "school_builder.hpp"

namespace vorne::records {
namespace {

using scheduler::testing::block;
using scheduler::testing::lesson;
using scheduler::testing::SchoolBuilder;

// The colours in the order of the subjects, so that one comparison shows both the order and any
// repeat.
std::vector<std::string> colours(const model::Institution& project) {
  std::vector<std::string> colours;
  for (const auto& subject : project.subjects) colours.push_back(subject.color);
  return colours;
}

TEST(AddSubject, TakesTheColourOfItsRankAmongTheSubjectsHeld) {
  model::Institution project;
  // The colour depends on how many subjects are held before the add. The first sees 0 and the
  // sixteenth sees 15, the last of the sixteen colours; the seventeenth sees 16 and wraps round to
  // the first.
  for (int index = 0; index < 17; ++index) add_subject(project, "Matière", "M");
  EXPECT_EQ(project.subjects[0].color, "#2a78d6");
  EXPECT_EQ(project.subjects[15].color, "#a14a1c");
  EXPECT_EQ(project.subjects[16].color, "#2a78d6") << "the 17th starts the list again";
  EXPECT_TRUE(project.subjects[16].hours_by_level.empty());

  model::Institution three;
  for (int index = 0; index < 3; ++index) add_subject(three, "Matière", "M");
  // Removing the middle subject leaves two, so the next add takes the third colour, which the
  // remaining second subject already has. The choice goes by count and does not look for a free
  // colour.
  three.subjects.erase(three.subjects.begin() + 1);
  const std::string id = add_subject(three, "Nouvelle", "N");
  EXPECT_EQ(colours(three), (std::vector<std::string>{"#2a78d6", "#eda100", "#eda100"}))
      << "after a delete two subjects may share a colour";
  EXPECT_EQ(three.subjects.back().id, id);
  // The id is generated, with the length of a UUID in its hyphenated text form, and is returned so
  // that the caller can find the new record.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_NE(three.subjects[0].id, id);
}

TEST(SetSubjectLevelHours, StoresOnlyHoursOtherThanZero) {
  const struct {
    const char* name;
    const char* level;
    // An empty optional and 0 both mean that the level has no hours. Neither is stored, so a
    // lookup finds either a positive number or no entry.
    std::optional<std::uint32_t> hours;
    model::CountMap expected;
  } kCases[] = {
      {"new hours are added", "5e", 3, {{"5e", 3}, {"6e", 5}}},
      {"hours are replaced", "6e", 4, {{"6e", 4}}},
      {"0 removes the entry", "6e", 0, {}},
      {"no hours removes the entry", "6e", std::nullopt, {}},
      {"0 on a level without hours changes nothing", "5e", 0, {{"6e", 5}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project;
    project.subjects = {{.id = "m", .hours_by_level = {{"6e", 5}}}};
    set_subject_level_hours(project, "m", c.level, c.hours);
    EXPECT_EQ(project.subjects[0].hours_by_level, c.expected);
    // An unknown subject is ignored without an error. The 9 hours differ from every expected
    // value, so they would show if they landed on the existing subject.
    set_subject_level_hours(project, "inconnue", c.level, 9);
    EXPECT_EQ(project.subjects[0].hours_by_level, c.expected);
  }
}

TEST(Updates, ChangeTheFirstRecordWithTheIdAndKeepWhatTheyDoNotSet) {
  model::Institution project = SchoolBuilder().rule(model::TeacherMaxDaysPerWeek{"T", 4}).build();
  // With two rules sharing an id, the update must stop at the first one; the second keeps its
  // kind.
  project.constraints.push_back(project.constraints[0]);  // two rules with one id
  // The id inside the new value is ignored and the rule remains c0. Its kind and its hard flag are
  // both replaced.
  update_constraint(project, "c0",
                    {.id = "autre", .kind = model::AllTeachersMinDaysOff{1}, .is_hard = false});
  EXPECT_EQ(project.constraints[0],
            (model::Constraint{"c0", model::AllTeachersMinDaysOff{1}, false}));
  EXPECT_EQ(project.constraints[1].kind,
            model::ConstraintKind(model::TeacherMaxDaysPerWeek{"T", 4}));

  // An add ignores two of the fields given to it: the id, which is generated, and the vacation,
  // which has its own setter.
  const std::string set_id = add_student_set(
      project,
      {.id = "ignoré", .name = "6e A", .level = model::StudentSetLevel::Class, .vacation_id = "v"});
  EXPECT_NE(set_id, "ignoré");
  EXPECT_FALSE(project.student_sets[0].vacation_id) << "a new set has no vacation";
  set_student_set_vacation(project, set_id, "matin");
  // The update passes no vacation, yet "matin" must survive. Otherwise renaming a class would
  // silently detach it from its vacation; the setter called with no value is the way to clear it.
  update_student_set(project, set_id,
                     {.name = "6e B", .parent_id = "6e", .level = model::StudentSetLevel::Group});
  EXPECT_EQ(project.student_sets[0], (model::StudentSet{.id = set_id,
                                                        .name = "6e B",
                                                        .parent_id = "6e",
                                                        .level = model::StudentSetLevel::Group,
                                                        .vacation_id = "matin"}));
  set_student_set_vacation(project, set_id, std::nullopt);
  EXPECT_FALSE(project.student_sets[0].vacation_id);

  const std::string subject_id = add_subject(project, "Maths", "M");
  set_subject_level_hours(project, subject_id, "6e", 4);
  // Only the two names are passed, so the colour given on add and the hours set in between must
  // still be there.
  update_subject(project, subject_id, "Mathématiques", "MATH");
  EXPECT_EQ(project.subjects[0],
            (model::Subject{subject_id, "Mathématiques", "MATH", "#2a78d6", {{"6e", 4}}}));

  const std::string activity_id = add_activity(project, {.subject_id = "m", .blocks = {block(2)}});
  // An activity is replaced whole apart from its id. The new value has no blocks, so the block of
  // 2 given on add disappears; a caller who wants to keep a field must pass it again.
  update_activity(project, activity_id, {.subject_id = "p", .teacher_ids = {"T"}});
  EXPECT_EQ(project.activities[0],
            (model::Activity{.id = activity_id, .subject_id = "p", .teacher_ids = {"T"}}));
}

// Every update or add of the kinds the timetable rests on reconciles it, even one that changes
// nothing; adding a teacher, a subject or a room does not.
TEST(Updates, ReconcileTheTimetableWhenMarkedSo) {
  using Edit = std::function<void(model::Institution&)>;
  // Most updates here aim at an id that no record has, so the edit itself changes nothing. A
  // timetable that changes all the same shows that the reconciliation ran.
  const struct {
    const char* name;
    Edit edit;
    bool reconciles;
  } kCases[] = {
      {"update_teacher", [](auto& p) { update_teacher(p, "inconnu", {}); }, true},
      {"update_subject", [](auto& p) { update_subject(p, "inconnu", "", ""); }, true},
      {"update_room", [](auto& p) { update_room(p, "inconnu", {}); }, true},
      {"update_student_set", [](auto& p) { update_student_set(p, "inconnu", {}); }, true},
      {"set_student_set_vacation", [](auto& p) { set_student_set_vacation(p, "inconnu", {}); },
       true},
      {"add_vacation", [](auto& p) { add_vacation(p, "Matin", {}); }, true},
      {"update_vacation", [](auto& p) { update_vacation(p, "inconnu", "", {}); }, true},
      {"update_activity", [](auto& p) { update_activity(p, "inconnu", {}); }, true},
      {"add_constraint",
       [](auto& p) {
         add_constraint(p, {"c", model::AllTeachersMinDaysOff{0}, true});
       },
       true},
      {"update_constraint", [](auto& p) { update_constraint(p, "inconnu", {}); }, true},
      {"delete_constraint", [](auto& p) { delete_constraint(p, "inconnu"); }, true},
      {"set_time_grid", [](auto& p) { set_time_grid(p, p.time_grid); }, true},
      {"add_teacher", [](auto& p) { add_teacher(p, {}); }, false},
      {"add_subject", [](auto& p) { add_subject(p, "", ""); }, false},
      {"add_room", [](auto& p) { add_room(p, {}); }, false},
      {"add_student_set", [](auto& p) { add_student_set(p, {}); }, false},
      {"set_subject_level_hours", [](auto& p) { set_subject_level_hours(p, "m", "6e", 1); }, false},
      {"set_institution_info", [](auto& p) { set_institution_info(p, "Lycée", {}); }, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The project is rebuilt for each row, because one reconciliation repairs the stale timetable
    // and would hide the result of the next edit.
    model::Institution project =
        SchoolBuilder().grid(1, 2).activity(lesson("a", {"T"}, {"c"})).build();
    project.last_generation =
        model::GenerationResult{.placements = {{"gone", 0, {0, 0}, std::nullopt}}};
    c.edit(project);
    // A reconciliation leaves two traces: the placement of the missing course goes, and course "a"
    // is listed as unplaced. Without one, the placement stays and the list remains empty.
    EXPECT_EQ(project.last_generation->placements.empty(), c.reconciles);
    EXPECT_EQ(project.last_generation->unplaced_activity_ids.size(), c.reconciles ? 1u : 0u);
  }
}

TEST(SetTimeGrid, ClearsWhatLiesPastTheNewGridAndKeepsTheIndices) {
  // Six days of four periods become `days` x `periods`; period 1 becomes a break.
  const auto school = [] {
    // A slot is a day and a period, both counted from 0. The three locked blocks and the slot
    // rules share {5,0}, {2,1} and {0,3}: one on the last day, one in the middle, one in the last
    // period.
    model::Institution project =
        SchoolBuilder()
            .grid(6, 4)
            .activity(lesson("a", {"T"}, {"c"},
                             {block(1, model::BlockRelation::Free, model::TimeSlot{5, 0}),
                              block(1, model::BlockRelation::Free, model::TimeSlot{2, 1}),
                              block(1, model::BlockRelation::Free, model::TimeSlot{0, 3})}))
            .vacation("v", {{5, 0}, {0, 3}})
            .build();
    const model::Slots slots = {{5, 0}, {2, 1}, {0, 3}};
    // The rules c0 to c8 hold slots and c9 to c13 hold day, period or count numbers. The checks
    // below rely on this order and on the split at index 9.
    project.constraints = {
        {"c0", model::TeacherNotAvailable{"T", slots}, true},
        {"c1", model::StudentSetNotAvailable{"c", slots}, true},
        {"c2", model::RoomNotAvailable{"r", slots}, true},
        {"c3", model::SubjectAvoidSlots{"m", slots}, false},
        {"c4", model::TeacherAvoidSlots{"T", slots}, false},
        {"c5", model::StudentSetAvoidSlots{"c", slots}, false},
        {"c6", model::TeacherSubjectAvoidSlots{"T", "m", slots}, false},
        {"c7", model::TeacherStudentSetAvoidSlots{"T", "c", slots}, false},
        {"c8", model::AllClassesAvoidSlots{slots}, false},
        {"c9", model::DayEndsAfterPeriod{5, 3}, true},
        {"c10", model::TeacherStartsAtPeriod{"T", 3}, true},
        {"c11", model::SubjectTeachersDayOff{{"m"}, 5}, true},
        {"c12", model::OneHourBlocksFromPeriod{3}, true},
        {"c13", model::SubjectOnlyBeforePeriod{"m", 3}, true},
    };
    return project;
  };
  // With 5 days the valid days are 0 to 4, so {5,0} goes. With 3 periods the valid ones are 0 to
  // 2, so {0,3} goes. A grid of 1 by 2 keeps none, since {2,1} has a day that is too late although
  // its period fits.
  const struct {
    const char* name;
    std::size_t days, periods;
    model::Slots kept;  // of {5,0}, {2,1}, {0,3}
  } kCases[] = {
      {"the same grid", 6, 4, {{5, 0}, {2, 1}, {0, 3}}},
      {"without the last day", 5, 4, {{2, 1}, {0, 3}}},
      {"without the last period", 6, 3, {{5, 0}, {2, 1}}},
      {"a grid of one day and two periods", 1, 2, {}},
      {"a larger grid", 7, 9, {{5, 0}, {2, 1}, {0, 3}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = school();
    const model::Institution before = project;
    // The builder serves only to make a grid. Period 1 becomes a break in every case, so {2,1}
    // shows that a slot on a break is kept and that only the bounds of the grid decide.
    model::TimeGrid grid = SchoolBuilder().grid(c.days, c.periods, {1}).build().time_grid;
    set_time_grid(project, grid);
    EXPECT_EQ(project.time_grid, grid);

    // The expected locks, in the order of the blocks. A block whose slot is gone keeps its place
    // and loses only its lock.
    std::vector<std::optional<model::TimeSlot>> locks;
    for (const model::TimeSlot& slot : model::Slots{{5, 0}, {2, 1}, {0, 3}}) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), slot) != c.kept.end();
      locks.push_back(kept ? std::optional(slot) : std::nullopt);  // a lock on a break stays
    }
    for (std::size_t index = 0; index < locks.size(); ++index) {
      EXPECT_EQ(project.activities[0].blocks[index].locked_slot, locks[index]);
    }
    for (std::size_t index = 0; index <= 8; ++index) {
      // The visitor has to compile for every kind, and the test on the slots member leaves out
      // those without one at compile time.
      std::visit(
          [&](const auto& rule) {
            if constexpr (requires { rule.slots; }) {
              EXPECT_EQ(rule.slots, c.kept) << index;
            }
          },
          project.constraints[index].kind);
    }
    // A rule left without slots is not deleted, so the indices used here still point to the same
    // rules.
    ASSERT_EQ(project.constraints.size(), before.constraints.size()) << "an emptied rule stays";
    // These numbers survive even when they exceed the grid: c9 still says day 5 and period 3 in a
    // grid of one day and two periods.
    for (std::size_t index = 9; index < before.constraints.size(); ++index) {
      EXPECT_EQ(project.constraints[index], before.constraints[index]) << "numbers are not slots";
    }
    // The slots of a vacation are left alone too, although {5,0} and {0,3} both fall outside the
    // smallest grid.
    EXPECT_EQ(project.vacations, before.vacations);
  }
}

}  // namespace
}  // namespace vorne::records
