// Unlocking, taking sessions off the grid, and locking or unlocking a whole scope at once.

#include <gtest/gtest.h>

#include "editing_fixtures.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::scheduler::editing::testing {
namespace {

// Runs the unlock, unplace and bulk lock commands on freshly built schools and compares the locks
// and the timetable afterwards. A lock lives in the activity's block and a placement in
// last_generation, so the two can differ: unlocking leaves the timetable as it was, unplacing
// changes both, and bulk locking copies placement starts into the locks. One school has
// option-group partners with unequal block counts, the other has nested student sets and rooms for
// the scope rules. Commands that refuse or find nothing are checked by comparing the whole project
// with an untouched one.
const model::TimeSlot kSlot{0, 1};

// The lock is the same for any block built here, whatever its placement: block 1 of g1 is placed
// at day 1, period 1 but locked at day 0, period 1. A test can therefore tell a lock that was left
// alone from one copied off the grid.
model::ActivityBlock locked_block() { return block(1, model::BlockRelation::Free, kSlot); }

// An option group of three activities, one of which lacks block 1, and a plain lesson.
model::Institution group_school() {
  const std::vector both{locked_block(), locked_block()};
  // "plain" sits between the partners in project order, so partners have to be found by their
  // option group and not by being neighbours. Its block 1 is locked without being placed.
  return with_timetable(
      SchoolBuilder()
          .grid(2, 3)
          .activity(in_option_group("opt", lesson("g1", {"T1"}, {"c"}, both)))
          .activity(lesson("plain", {"T4"}, {"d"}, both))
          .activity(in_option_group("opt", lesson("g2", {"T2"}, {"c"}, both)))
          .activity(in_option_group("opt", lesson("g3", {"T3"}, {"c"}, {locked_block()})))
          .build(),
      {placed("g1", 0, 0, 1), placed("g2", 0, 0, 1), placed("g3", 0, 0, 1), placed("g1", 1, 1, 1),
       placed("g2", 1, 1, 1), placed("plain", 0, 0, 2)});
}

TEST(UnlockBlock, UnlocksTheSameBlockOfEveryPartner) {
  model::Institution project = group_school();
  // Starting from g2 shows that partners are reached on both sides of it, g1 before and g3 after.
  unlock_block(project, "g2", 0);
  for (const char* id : {"g1", "g2", "g3"}) EXPECT_EQ(lock_of(project, id, 0), std::nullopt) << id;
  EXPECT_EQ(lock_of(project, "g1", 1), kSlot);
  EXPECT_EQ(lock_of(project, "plain", 0), kSlot);
  EXPECT_EQ(project.last_generation, group_school().last_generation);
}

TEST(UnplaceBlock, TakesThePartnersOffTheGridAndListsThemOnce) {
  model::Institution project = group_school();
  // g2 is already listed for an earlier reason, so only g1 may be added when both lose block 1.
  project.last_generation->unplaced_activity_ids = {"g2"};
  project.last_generation->unplaced_explanations = {"avant"};
  unplace_block(project, "g1", 1);
  // Two of the six placements go. The partners' block 0 stays, since the command works on one
  // block index and not on whole activities.
  EXPECT_EQ(project.last_generation->placements,
            (std::vector{placed("g1", 0, 0, 1), placed("g2", 0, 0, 1), placed("g3", 0, 0, 1),
                         placed("plain", 0, 0, 2)}));
  // g2 keeps its position and its old text; g1 is appended with the new text at the same index.
  EXPECT_EQ(project.last_generation->unplaced_activity_ids, (std::vector<std::string>{"g2", "g1"}));
  EXPECT_EQ(project.last_generation->unplaced_explanations,
            (std::vector<std::string>{"avant", "Retiré manuellement de la grille."}));
  EXPECT_EQ(lock_of(project, "g1", 1), std::nullopt);
  EXPECT_EQ(lock_of(project, "g2", 1), std::nullopt);
  // g3 has no block 1, so the command passes it over and its only lock survives.
  EXPECT_EQ(lock_of(project, "g3", 0), kSlot);
}

TEST(UnplaceBlock, ListsNoExplanationWhenTheListsAreOutOfStep) {
  model::Institution project = group_school();
  // One id without an explanation: a text appended for "plain" would land at index 0 and read as
  // the reason for "x".
  project.last_generation->unplaced_activity_ids = {"x"};
  unplace_block(project, "plain", 0);
  EXPECT_EQ(project.last_generation->unplaced_activity_ids,
            (std::vector<std::string>{"x", "plain"}));
  EXPECT_TRUE(project.last_generation->unplaced_explanations.empty());
}

TEST(UnplaceBlock, WithoutATimetableOnlyUnlocks) {
  model::Institution project = group_school();
  project.last_generation.reset();
  unplace_block(project, "plain", 1);
  EXPECT_EQ(lock_of(project, "plain", 1), std::nullopt);
  // Unplacing must not create an empty timetable where there was none.
  EXPECT_FALSE(project.last_generation);
}

// Taking off a session that does not exist used to list its id as unplaced: a dangling entry.
TEST(UnplaceBlock, ASessionThatDoesNotExistChangesNothing) {
  // The second pair is the subtle one: g3 has no block 1, but its partners do, and they must not
  // be changed through it.
  for (const auto& [id, index] : {std::pair{"nobody", 0}, std::pair{"g3", 1}}) {
    SCOPED_TRACE(id);
    model::Institution project = group_school();
    unplace_block(project, id, index);
    // Nothing is returned to the test here, so comparing the whole project with a fresh one is how
    // a stray change would show.
    EXPECT_EQ(project, group_school());
    unlock_block(project, id, index);
    EXPECT_EQ(project, group_school());
  }
}

// Two classes with a group drawing on c1 and a subgroup of c1 (which has its own subgroup).
model::Institution scope_school() {
  // "in-s" names room S but is placed in R, so the two room scopes below can each find it by a
  // different route. Each activity has a single placement, at a known period of day 0.
  model::Institution project =
      with_timetable(SchoolBuilder()
                         .grid(1, 6)
                         .set("c1")
                         .set("c2")
                         .set("c3")
                         .set("g", model::StudentSetLevel::Group, {"c1", "c2"})
                         .set("c1-a", model::StudentSetLevel::Subgroup)
                         .set("c1-a-x", model::StudentSetLevel::Subgroup)
                         .room("R")
                         .room("S")
                         .activity(lesson("on-c1", {"T1"}, {"c1"}))
                         .activity(lesson("on-g", {"T2"}, {"g"}))
                         .activity(lesson("on-sub", {"T3"}, {"c1-a"}))
                         .activity(lesson("on-subsub", {"T3"}, {"c1-a-x"}))
                         .activity(with_room(lesson("in-s", {"T4"}, {"c2"}), "S"))
                         .activity(in_option_group("opt", lesson("opt-c2", {"T5"}, {"c2"})))
                         .activity(in_option_group("opt", lesson("opt-c3", {"T6"}, {"c3"})))
                         .build(),
                     {placed("on-c1", 0, 0, 0), placed("on-g", 0, 0, 1), placed("on-sub", 0, 0, 2),
                      placed("on-subsub", 0, 0, 3), placed("in-s", 0, 0, 4, "R"),
                      placed("opt-c2", 0, 0, 5), placed("opt-c3", 0, 0, 5)});
  // These are positions in the order of the set calls above: 4 is c1-a and 5 is c1-a-x. Adding a
  // set before them means changing both indexes.
  project.student_sets[4].parent_id = "c1";
  project.student_sets[5].parent_id = "c1-a";
  return project;
}

// Looks at block 0 alone, which is enough for a school of one-block activities. The ids come out
// in project order, so the expected lists must be written in that order.
std::vector<std::string> locked_activities(const model::Institution& project) {
  std::vector<std::string> ids;
  for (const model::Activity& activity : project.activities) {
    if (activity.blocks[0].locked_slot) ids.push_back(activity.id);
  }
  return ids;
}

TEST(SetLocksBulk, LocksThePlacedSessionsOfTheScopeWhereTheyStand) {
  // Scope c1 takes in "g", which lists c1 among its members, and c1-a, whose parent is c1. It
  // stops there: c1-a-x has c1-a as its parent, so "on-subsub" stays unlocked. Scope c3 matches
  // opt-c3 directly and brings in opt-c2 through the option group.
  const struct {
    const char* name;
    const char* scope;
    std::vector<std::string> ids;
    std::vector<std::string> locked;
  } kCases[] = {
      {"all", "all", {}, {"on-c1", "on-g", "on-sub", "on-subsub", "in-s", "opt-c2", "opt-c3"}},
      {"a class, its groups and its direct subgroups",
       "class",
       {"c1"},
       {"on-c1", "on-g", "on-sub"}},
      {"a partner in another class follows", "class", {"c3"}, {"opt-c2", "opt-c3"}},
      {"a teacher", "teacher", {"T3"}, {"on-sub", "on-subsub"}},
      {"the room it is placed in", "room", {"R"}, {"in-s"}},
      {"the room its activity names", "room", {"S"}, {"in-s"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh school for each case, because locks left by one scope would be counted in the next.
    model::Institution project = scope_school();
    ASSERT_TRUE(set_locks_bulk(project, c.scope, c.ids, true).ok());
    EXPECT_EQ(locked_activities(project), c.locked);
    for (const std::string& id : c.locked) {
      // The lock must equal the session's own start, for example day 0, period 5 for opt-c2.
      EXPECT_EQ(lock_of(project, id), placement_of(project, id)->start) << id;
    }
  }
}

TEST(SetLocksBulk, UnlocksEveryLockOfTheScopePlacedOrNot) {
  model::Institution project = scope_school();
  // With no timetable, unlocking has to find its sessions through the activities' blocks. Locking
  // in the same state is refused, as there is no start to copy.
  project.last_generation.reset();
  for (model::Activity& activity : project.activities) activity.blocks[0].locked_slot = kSlot;
  ASSERT_TRUE(set_locks_bulk(project, "all", {}, false).ok());
  EXPECT_TRUE(locked_activities(project).empty());
}

TEST(SetLocksBulk, RefusesBeforeChangingAnything) {
  // Each row trips one refusal: the unknown scope comes with an id and asks to unlock, so neither
  // the empty choice nor the absent timetable can answer first.
  const struct {
    const char* name;
    bool generated;
    const char* scope;
    std::vector<std::string> ids;
    bool lock;
    const char* text;
  } kCases[] = {
      {"no element chosen", true, "class", {}, true, "Choisissez au moins un élément."},
      {"nothing placed to lock",
       false,
       "all",
       {},
       true,
       "Aucun emploi du temps généré à verrouiller."},
      {"an unknown scope", true, "salle", {"R"}, false, "Périmètre inconnu : salle"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = scope_school();
    if (!c.generated) project.last_generation.reset();
    // Taken after the optional reset, so the comparison below measures only what the refused
    // command did.
    const model::Institution before = project;
    EXPECT_EQ(set_locks_bulk(project, c.scope, c.ids, c.lock).error().text, c.text);
    EXPECT_EQ(project, before);
  }
  // With no placement and no activity, an unknown scope meets no session to refuse.
  model::Institution empty = SchoolBuilder().grid(1, 1).build();
  EXPECT_TRUE(set_locks_bulk(empty, "salle", {"R"}, false).ok());
}

}  // namespace
}  // namespace vorne::scheduler::editing::testing
