// Pairs of sessions that share a period and a teacher, a class or a room.

#include <gtest/gtest.h>

#include "precheck_school.hpp"

namespace vorne::precheck::testing {
namespace {

using model::BlockRelation;

// Three teachers, two classes of 6e, a group of 6e A, one room; courses are added per test.
School clash_school() {
  // The chained calls return a reference to the temporary School, so the return value is a copy
  // taken before that temporary is destroyed.
  return School()
      .teacher("diallo", "M. Diallo")
      .teacher("ba", "M. Ba")
      .teacher("sow", "Mme Sow")
      .subject("maths", "Maths")
      .subject("fr", "Français")
      .school_class("6a", "6e A")
      .school_class("6b", "6e B")
      .group("6a-g1", "6e A G1", {"6a"})
      .room("s1", "Salle 1");
}

// The arguments lead with the activity, while PlacedSession stores day and period first: at(0, 1,
// 2) is activity 0 on day 1 at period 2, stored as {1, 2, 0, 0, no room}. The activity number is
// its position in the order the test added courses, and the block number indexes that course's
// blocks.
PlacedSession at(std::uint64_t activity, std::uint64_t day, std::uint64_t period,
                 std::optional<std::string> room = std::nullopt, std::uint64_t block = 0) {
  return {day, period, activity, block, std::move(room)};
}

std::vector<Issue> overlaps(const model::Institution& project,
                            const std::vector<PlacedSession>& sessions, bool all_locked = false) {
  return find_overlap_issues(NameIndex(project), sessions, all_locked);
}

// Course a covers periods 2 and 3 of Tuesday and course b covers 1, 2 and 3. They share two
// periods but give one issue, whose text names period 2, the earlier one: 8h + 2 gives 10h-11h.
TEST(OverlapIssues, ReportEachPairOnceAtTheFirstPeriodTheyShare) {
  const auto project = clash_school()
                           .activity(course("a", "maths", {"diallo"}, {"6a"}, {block(2)}))
                           .activity(course("b", "fr", {"diallo"}, {"6b"}, {block(3)}))
                           .build();
  const auto issues = overlaps(project, {at(0, 1, 2), at(1, 1, 1)});
  // Stops the test here when the list is empty, since front() on an empty vector is undefined.
  ASSERT_EQ(issues.size(), 1u);
  const Issue& issue = issues.front();
  EXPECT_EQ(
      findings(issues).front(),
      (Finding{"critical", "Conflits",
               "Maths — 6e A (M. Diallo) et Français — 6e B (M. Diallo) se chevauchent "
               "Mardi 10h-11h : même prof (M. Diallo).",
               "Déplacez l'un des deux cours (glisser-déposer), ou relancez « Compléter »."}));
  // Day 1, start 2, duration 2 are those of course a; course b would give {1, 1, 3}.
  EXPECT_EQ(issue.slot, (IssueSlot{1, 2, 2})) << "the start of the first session of the list";
  // The two sessions come first, in list order and with their block index, then what they share.
  // The classes differ, so no class is listed.
  EXPECT_EQ(issue.refs, (std::vector<IssueRef>{{"activity", "a", "Maths 6e A", 0},
                                               {"activity", "b", "Français 6e B", 0},
                                               {"teacher", "diallo", "M. Diallo", std::nullopt}}));
  EXPECT_TRUE(issue.actions.empty());
}

// In each case both sessions sit on Monday's first period, so the outcome depends only on
// teachers, classes and rooms. Reasons come out in a fixed order: teachers, classes, rooms.
TEST(OverlapIssues, NameWhatTheTwoSessionsShare) {
  const struct {
    const char* name;
    model::Activity first;
    model::Activity second;
    // Two empty optionals compare equal in C++, so a bare comparison of rooms would make all
    // roomless sessions clash. The cases cover one room missing and both missing.
    std::optional<std::string> first_room, second_room;
    // Empty when the pair must not be reported. A pair that shares several things still gives one
    // message, with the reasons joined by commas.
    std::vector<std::string> messages;
  } kCases[] = {
      {"nothing but the period",
       course("a", "maths", {"diallo"}, {"6a"}),
       course("b", "fr", {"ba"}, {"6b"}),
       "s1",
       std::nullopt,
       {}},
      {"a teacher listed twice is named once, then the class, then the room",
       course("a", "maths", {"diallo", "diallo"}, {"6a"}),
       course("b", "fr", {"diallo"}, {"6a"}),
       "s1",
       "s1",
       {"Maths — 6e A (M. Diallo, M. Diallo) et Français — 6e A (M. Diallo) se chevauchent Lundi "
        "8h-9h : même prof (M. Diallo), même classe (6e A), même salle (Salle 1)."}},
      {"sessions without a room never clash on rooms",
       course("a", "maths", {"diallo"}, {"6a"}),
       course("b", "fr", {"ba"}, {"6b"}),
       std::nullopt,
       std::nullopt,
       {}},
      {"a group and its class",
       course("a", "maths", {"diallo"}, {"6a"}),
       course("b", "fr", {"ba"}, {"6a-g1"}),
       std::nullopt,
       std::nullopt,
       {"Maths — 6e A (M. Diallo) et Français — 6e A G1 (M. Ba) se chevauchent Lundi 8h-9h : "
        "même classe (6e A)."}},
      {"classes in byte order",
       course("a", "maths", {"diallo"}, {"6b", "6a"}),
       course("b", "fr", {"ba"}, {"6a", "6b"}),
       std::nullopt,
       std::nullopt,
       {"Maths — 6e B, 6e A (M. Diallo) et Français — 6e A, 6e B (M. Ba) se chevauchent Lundi "
        "8h-9h : même classe (6e A), même classe (6e B)."}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto project = clash_school().activity(c.first).activity(c.second).build();
    EXPECT_EQ(messages(overlaps(project, {at(0, 0, 0, c.first_room), at(1, 0, 0, c.second_room)})),
              c.messages);
  }
}

// Courses with the same option group may hold the same class at the same time, because its
// students split between them. The exemption covers the class only, not a shared teacher.
TEST(OverlapIssues, LeaveTheClassesOfOneOptionGroupTogether) {
  const auto project = [](std::vector<std::string> second_teachers) {
    model::Activity spanish = course("esp", "maths", {"diallo"}, {"6a"});
    model::Activity german = course("all", "fr", std::move(second_teachers), {"6a"});
    // Assignment runs from right to left, so both courses end up in the same group.
    spanish.option_group_id = german.option_group_id = "lv2";
    return clash_school().activity(spanish).activity(german).build();
  };
  EXPECT_TRUE(overlaps(project({"ba"}), {at(0, 0, 0), at(1, 0, 0)}).empty());
  // The class 6e A is shared here as well, yet the message gives the teacher as the only reason.
  EXPECT_EQ(messages(overlaps(project({"diallo"}), {at(0, 0, 0), at(1, 0, 0)})),
            std::vector<std::string>{"Maths — 6e A (M. Diallo) et Français — 6e A (M. Diallo) se "
                                     "chevauchent Lundi 8h-9h : même prof (M. Diallo)."});
}

// Three sessions at one period form the pairs 0-1, 0-2 and 1-2, each with its own issue. The
// courses have no classes, so the teacher alone makes them clash.
TEST(OverlapIssues, ReportEveryPairOfThreeSessions) {
  auto school = clash_school();
  for (const char* id : {"a", "b", "c"}) school.activity(course(id, "maths", {"sow"}, {}));
  EXPECT_EQ(overlaps(school.build(), {at(0, 0, 0), at(1, 0, 0), at(2, 0, 0)}).size(), 3u);
}

// One locked block in the pair is enough to move the issue from "Conflits" to "Verrous" and change
// its hint. Course a has a free block 0 and a block 1 locked on Wednesday's first period; course b
// has no lock.
TEST(OverlapIssues, PutClashesWithALockUnderLocks) {
  const auto project =
      clash_school()
          .activity(course("a", "maths", {"diallo"}, {"6a"},
                           {block(1), block(1, BlockRelation::Free, model::TimeSlot{2, 0})}))
          .activity(course("b", "fr", {"diallo"}, {"6b"}))
          .build();
  // The last argument picks block 1 of course a, the locked one. Only that block gets an unlock
  // action, which carries its course id and block index.
  const auto locked = overlaps(project, {at(0, 2, 0, std::nullopt, 1), at(1, 2, 0)});
  ASSERT_EQ(locked.size(), 1u);
  EXPECT_EQ(locked.front().category, "Verrous");
  EXPECT_EQ(locked.front().hint, "Déverrouillez ou déplacez l'un des deux cours.");
  EXPECT_EQ(locked.front().actions,
            (std::vector<IssueAction>{{"unlock", "Déverrouiller Maths 6e A", "a", 1}}));

  // Same slot, but this session is block 0. The lock is looked up through the block index, so the
  // lock that block 1 holds on this very slot does not count.
  const auto free = overlaps(project, {at(0, 2, 0), at(1, 2, 0)});
  ASSERT_EQ(free.size(), 1u);
  EXPECT_EQ(free.front().category, "Conflits");
  EXPECT_TRUE(free.front().actions.empty());

  // The flag alone sets the category. Unlock actions still depend on each block's own lock, so
  // none is offered.
  const auto all_locked = overlaps(project, {at(0, 2, 0), at(1, 2, 0)}, true);
  ASSERT_EQ(all_locked.size(), 1u);
  EXPECT_EQ(all_locked.front().category, "Verrous");
  EXPECT_TRUE(all_locked.front().actions.empty()) << "neither block is locked";

  // Course a has blocks 0 and 1 only, so index 7 finds nothing. The session is still compared,
  // with a length of one period, as the slot below shows.
  const auto past_the_blocks = overlaps(project, {at(0, 2, 0, std::nullopt, 7), at(1, 2, 0)});
  ASSERT_EQ(past_the_blocks.size(), 1u);
  EXPECT_EQ(past_the_blocks.front().category, "Conflits") << "a missing block is not locked";
  EXPECT_EQ(past_the_blocks.front().slot, (IssueSlot{2, 0, 1}));
}

TEST(OverlapIssues, WalkOnlyThePeriodsOfTheGrid) {
  // A damaged duration would make millions of cells; past the grid's last period nothing meets.
  const auto project =
      clash_school()
          .activity(course("a", "maths", {"diallo"}, {"6a"}, {block(4'000'000'000u)}))
          .activity(course("b", "fr", {"diallo"}, {"6b"}))
          .build();
  // Course a runs from period 3 to the end of the six-period day, so it meets course b at period
  // 5, 13h-14h.
  EXPECT_EQ(messages(overlaps(project, {at(0, 0, 3), at(1, 0, 5)})),
            std::vector<std::string>{"Maths — 6e A (M. Diallo) et Français — 6e B (M. Diallo) se "
                                     "chevauchent Lundi 13h-14h : même prof (M. Diallo)."});
  // By its duration course a would reach period 9, but both starts lie past period 5, the last of
  // the grid.
  EXPECT_TRUE(overlaps(project, {at(0, 0, 7), at(1, 0, 9)}).empty());
}

}  // namespace
}  // namespace vorne::precheck::testing
