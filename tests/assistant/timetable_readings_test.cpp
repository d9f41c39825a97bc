/*
 * Checks the readings of a generated timetable: the sessions of a class, teacher or room, and the
 * rooms free at a given slot. Tests fill the school with course and place, then compare the
 * answers of ask, which depend on both the courses and the placements of the last generation. A
 * placement refers to its course by id and to a block by index, and either may not exist, so many
 * cases fix what is shown then. The reading of times from period labels, which the session lines
 * rely on, is also tested directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "assistant/assistant.hpp"
#include "assistant_fixture.hpp"

namespace vorne::assistant {
namespace {

using testing::ask;
using testing::course;
using testing::place;
using testing::reading_school;

// The block starts at period 1 and has 2 periods, so its last period is 1 + 2 - 1 = 2. The start
// comes from "9h-10h" and the end from "10h-11h", giving "9h-11h".
TEST(TimetableReading, WritesOneLinePerSession) {
  model::Institution project = reading_school();
  project.activities.push_back(course("a1", {"t1"}, {"c-a"}, {2}));
  place(project, "a1", 0, 0, 1, "r3");
  EXPECT_EQ(ask(project, "emploi_du_temps", R"({"type":"classe","id":"c-a"})"),
            R"(["a1#0 j0p1 Lundi 9h-11h | Mathématiques | 6e A | Enseignant 1 | Salle 3"])");
}

// A span needs the times of both its first and its last period. When the last one is past the grid
// or has no times, the label of the first stands alone; when the first is past the grid, "?" is
// shown. The indexes before the day name are written as stored in every case.
TEST(TimetableReading, SaysWhenFromThePeriodLabelsOrFallsBack) {
  // The largest index tests the sums: period plus length must not wrap round to a real period, and
  // the day number, one more than the index, must read 18446744073709551616 and not 0.
  constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();
  const struct {
    const char* name;
    std::uint64_t day, period, block_index;
    std::uint32_t periods;
    const char* when;
  } kCases[] = {
      {"one period", 1, 0, 0, 1, "j1p0 Mardi 8h-9h"},
      {"a label without times", 0, 3, 0, 1, "j0p3 Lundi Période 3"},
      {"ends on a label without times", 0, 2, 0, 2, "j0p2 Lundi 10h-11h"},
      {"ends past the grid", 0, 4, 0, 2, "j0p4 Lundi 11h15-12h"},
      {"last period", 0, 4, 0, 1, "j0p4 Lundi 11h15-12h"},
      {"starts past the grid", 0, 7, 0, 1, "j0p7 Lundi ?"},
      {"period and length overflow", 0, kHuge, 0, 2, "j0p18446744073709551615 Lundi ?"},
      {"day past the day names", 6, 1, 0, 1, "j6p1 Jour 7 9h-10h"},
      {"the last day index", kHuge, 1, 0, 1,
       "j18446744073709551615p1 Jour 18446744073709551616 9h-10h"},
      {"a block of no period shows one", 0, 1, 0, 0, "j0p1 Lundi 9h-10h"},
      {"a block the course lacks shows one period", 0, 1, 3, 2, "j0p1 Lundi 9h-10h"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = reading_school();
    // The course has only block 0, so a placement of block 3 finds no length and counts as one
    // period even though c.periods is 2.
    project.activities.push_back(course("a", {"t1"}, {"c-a"}, {c.periods}));
    place(project, "a", c.block_index, c.day, c.period);
    const std::string expected = "[\"a#" + std::to_string(c.block_index) + " " + c.when +
                                 " | Mathématiques | 6e A | Enseignant 1 | -\"]";
    EXPECT_EQ(ask(project, "emploi_du_temps", R"({"type":"enseignant","id":"t1"})"), expected);
  }
}

// Ranges are in minutes after midnight: "08:30 - 09:25" gives 8 × 60 + 30 = 510 and 9 × 60 + 25 =
// 565. In "8h075" only "07" is taken as minutes, so the start is 480 + 7 = 487. A label with fewer
// than two times gives no range.
TEST(PeriodTimes, ReadsTheFirstTwoTimesOfALabel) {
  const struct {
    const char* label;
    std::optional<TimeRange> range;
  } kCases[] = {
      {"8h-9h", TimeRange{480, 540}},
      {"08:30 - 09:25", TimeRange{510, 565}},
      {"7H45-8H40", TimeRange{465, 520}},
      {"P1 8 h-9 h", TimeRange{480, 540}},
      {"8h-9h-10h", TimeRange{480, 540}},
      {"123h-9h", TimeRange{180, 540}},  // hours of two digits at most: "3h" is read
      {"8h075-9h", TimeRange{487, 540}},  // minutes of two digits at most
      {"Récréation", std::nullopt},
      {"8h", std::nullopt},
      {"Période 3", std::nullopt},
      {"8h-9  ", std::nullopt},  // hours followed by blanks to the end: no more times
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(read_period_times(c.label), c.range);
  }
  // Minutes are left out when they are zero and otherwise take two digits, so 485 is "8h05".
  EXPECT_EQ(clock_text(480), "8h");
  EXPECT_EQ(clock_text(485), "8h05");
  EXPECT_EQ(clock_text(630), "10h30");
}

// A class gets its own courses, those of the groups that gather it and those of its direct
// subgroups. It does not get those of a group's subgroups: sub-g shows for g-ab but not for c-a.
// Asking for the group does not bring in the courses of its member classes.
TEST(TimetableReading, FindsTheSessionsOfAClassTeacherOrRoom) {
  model::Institution project = reading_school();
  project.activities = {
      course("own", {"t1"}, {"c-a"}, {1}),         course("group", {"t2"}, {"g-ab"}, {1}),
      course("sub-a", {"t1"}, {"sg-a"}, {1}),      course("sub-g", {"t2"}, {"sg-g"}, {1}),
      course("b", {"t1", "t2"}, {"c-b"}, {1}),
  };
  project.activities[4].room_id = "r4";  // the course's own room does not count
  place(project, "own", 0, 0, 0, "r3");
  place(project, "group", 0, 0, 1);
  place(project, "sub-a", 0, 0, 2);
  place(project, "sub-g", 0, 1, 0);
  place(project, "b", 0, 1, 1, "r3");
  place(project, "gone", 0, 1, 2, "r3");  // a course that no longer exists is skipped
  // Keeps the part of each line before "#", which is the course id, followed by a space. The type
  // and id are put into the JSON unescaped, so they must not contain quotes or backslashes.
  const auto ids_of = [&](const std::string& type, const std::string& id) {
    const Result<json::Value> answer = run_assistant_tool(
        project, "emploi_du_temps", testing::parse(R"({"type":")" + type + R"(","id":")" + id + "\"}"));
    std::string ids;
    for (const json::Value& line : *answer.value().as_array()) {
      ids += line.as_string()->substr(0, line.as_string()->find('#')) + ' ';
    }
    return ids;
  };
  EXPECT_EQ(ids_of("classe", "c-a"), "own group sub-a ");
  EXPECT_EQ(ids_of("classe", "c-b"), "group b ");
  EXPECT_EQ(ids_of("classe", "g-ab"), "group sub-g ");
  EXPECT_EQ(ids_of("enseignant", "t2"), "group sub-g b ");
  EXPECT_EQ(ids_of("salle", "r3"), "own b ");
  EXPECT_EQ(ids_of("salle", "r4"), "");
  EXPECT_EQ(ids_of("classe", "nobody"), "");
}

// b1 and b2 share a slot, and b1 comes first by its text although it was placed second. a0 would
// be first by its text, but its day puts it last.
TEST(TimetableReading, SortsByDayPeriodThenBytes) {
  model::Institution project = reading_school();
  project.activities = {course("b2", {"t1"}, {"c-a"}, {1}), course("b1", {"t1"}, {}, {1}),
                        course("a0", {"t1"}, {"c-b"}, {1})};
  place(project, "b2", 0, 0, 1);
  place(project, "b1", 0, 0, 1);
  place(project, "a0", 0, 1, 0);
  EXPECT_EQ(ask(project, "emploi_du_temps", R"({"type":"enseignant","id":"t1"})"),
            "[\"b1#0 j0p1 Lundi 9h-10h | Mathématiques |  | Enseignant 1 | -\","
            "\"b2#0 j0p1 Lundi 9h-10h | Mathématiques | 6e A | Enseignant 1 | -\","
            "\"a0#0 j1p0 Mardi 8h-9h | Mathématiques | 6e B | Enseignant 1 | -\"]");
}

// The mark depends on the field: a missing class or teacher shows its id, a missing subject an
// empty text and a missing room a dash. Filters compare ids, so c-gone and t-gone can still be
// asked for.
TEST(TimetableReading, ShowsMissingRecordsAsTheirIdsOrAsDashes) {
  model::Institution project = reading_school();
  project.activities = {course("x", {}, {"c-a", "c-gone"}, {1}, "s-gone"),
                        course("y", {"t-gone", "t2"}, {}, {1})};
  place(project, "x", 0, 0, 0, "r-gone");
  place(project, "y", 0, 0, 1);
  EXPECT_EQ(ask(project, "emploi_du_temps", R"({"type":"classe","id":"c-gone"})"),
            R"(["x#0 j0p0 Lundi 8h-9h |  | 6e A, c-gone | - | -"])");
  EXPECT_EQ(ask(project, "emploi_du_temps", R"({"type":"enseignant","id":"t-gone"})"),
            R"(["y#0 j0p1 Lundi 9h-10h | Mathématiques |  | t-gone, Enseignant 2 | -"])");
}

// A placement whose course is gone is skipped before the type is looked at, so the error needs at
// least one placement with an existing course.
TEST(TimetableReading, RefusesAnUnknownTypeOnlyOnceItTestsAPlacement) {
  model::Institution project = reading_school();
  EXPECT_EQ(ask(project, "emploi_du_temps", R"({"type":"Salle","id":"r3"})"), "[]");
  place(project, "gone", 0, 0, 0);
  EXPECT_EQ(ask(project, "emploi_du_temps", R"({"type":"Salle","id":"r3"})"), "[]");
  project.activities.push_back(course("a", {"t1"}, {"c-a"}, {1}));
  place(project, "a", 0, 0, 1);
  EXPECT_EQ(ask(project, "emploi_du_temps", R"({"type":"Salle","id":"r3"})"),
            "error: type inconnu « Salle » : classe, enseignant ou salle");
}

// Answers are names in the order of the project's rooms, so r3 and r5 both read "Salle 3" and only
// their position tells them apart. Slots outside the grid are accepted and find every room free
// here.
TEST(FreeRoomsReading, ListsTheRoomsNoPlacementOrHardRuleTakes) {
  model::Institution project = reading_school();
  project.rooms.push_back({.id = "r5", .name = "Salle 3"});  // two rooms of one name both show
  project.activities = {course("long", {"t1"}, {"c-a"}, {2}), course("empty", {"t2"}, {"c-b"}, {0}),
                        course("past", {"t2"}, {"c-b"}, {1})};
  // Covers periods 1 and 2, so r3 is taken at both and free again at period 3.
  place(project, "long", 0, 0, 1, "r3");
  place(project, "empty", 0, 0, 1, "r4");  // a block of 0 periods covers nothing
  place(project, "past", 5, 1, 1, "r4");   // a block the course lacks covers one period
  place(project, "gone", 0, 1, 2, "r5");   // unknown course: its room stays free
  // Only the hard rule removes its room: at day 0, period 3, r5 is gone while r3, under the soft
  // rule, stays listed.
  project.constraints = {{"hard", model::RoomNotAvailable{"r5", {{0, 3}}}, true},
                         {"soft", model::RoomNotAvailable{"r3", {{0, 3}}}, false}};
  const struct {
    const char* args;
    const char* free;
  } kCases[] = {
      {R"({"day":0,"period":0})", R"(["Salle 3","Salle 4","Salle 3"])"},
      {R"({"day":0,"period":1})", R"(["Salle 4","Salle 3"])"},
      {R"({"day":0,"period":2,"note":"ignored"})", R"(["Salle 4","Salle 3"])"},
      {R"({"day":0,"period":3})", R"(["Salle 3","Salle 4"])"},
      {R"({"day":1,"period":1})", R"(["Salle 3","Salle 3"])"},
      {R"({"day":1,"period":2})", R"(["Salle 3","Salle 4","Salle 3"])"},
      {R"({"day":9,"period":99})", R"(["Salle 3","Salle 4","Salle 3"])"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(ask(project, "salles_libres", c.args), c.free);
  }
  // Hard rules count without a timetable: with no generation at all, r5 is still missing at this
  // slot.
  project.last_generation.reset();
  EXPECT_EQ(ask(project, "salles_libres", R"({"day":0,"period":3})"), R"(["Salle 3","Salle 4"])");
}

}  // namespace
}  // namespace vorne::assistant
