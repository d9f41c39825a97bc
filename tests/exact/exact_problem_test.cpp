/*
 * Small schools are built in memory, turned into the exact solver's problem by build_exact_problem
 * and compared with hand-worked sessions, limits and rules. In the problem, teachers, sets, rooms
 * and activities appear as positions in their lists, so the order of the builder calls decides the
 * numbers expected here. The build helper passes a school's last generation as the previous
 * timetable, while the warm start is given apart and only feeds the hints. Two tests also pin the
 * JSON text itself, one against a stored golden file and one against a literal for a school with
 * almost nothing in it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "exact/exact.hpp"
#include "school_builder.hpp"
#include "test_files.hpp"

namespace vorne::exact {
namespace {

using model::BlockRelation;
using model::TimeSlot;
using scheduler::testing::block;
using scheduler::testing::in_option_group;
using scheduler::testing::lesson;
using scheduler::testing::SchoolBuilder;
using Placed = std::vector<model::PlacedActivity>;

// Two days of four lessons around a break. Maths has a two-period block, which can start neither
// just before the break nor on it, and a locked hour; the two languages share the option group
// whose id needs escaping; SVT prefers one of the two laboratories; the class rooms form the
// shared pool. Diallo avoids the first two hours of Monday (soft); 6e B may not have lessons on
// Tuesday at 10h (hard, so through the feasibility test). The current timetable places three
// blocks, one of them of an activity since deleted.
model::Institution golden_school() {
  // The order of these calls fixes the positions written to the golden file: s1 is room 0, lab1 is
  // 1, lab2 is 2 and s2 is 3. Moving or inserting a call changes the file even when the school
  // means the same.
  model::Institution project =
      SchoolBuilder()
          .teacher("diallo")
          .teacher("ndiaye")
          .teacher("sarr")
          .set("6A")
          .set("6B")
          .set("6e", model::StudentSetLevel::Year)
          .room("s1", "Salle 1")
          .room("lab1", "Labo SVT", "Labo")
          .room("lab2", "Labo Physique", "Labo")
          .room("s2", "Salle 2")
          .activity(lesson("maths-6A", {"diallo"}, {"6A"},
                           {block(2), block(1, BlockRelation::DifferentDay, TimeSlot{1, 0})}))
          .activity([] {
            // The helper takes no subject or preferred room, so both are set on the activity it
            // returns before the builder receives it.
            auto svt = lesson("svt-6B", {"ndiaye"}, {"6B"});
            svt.subject_id = "svt";
            svt.preferred_room_ids = {"lab1"};
            return svt;
          }())
          .activity(in_option_group("LV2 \"6e\"\\A", lesson("esp", {"sarr"}, {"6A"})))
          .activity(in_option_group("LV2 \"6e\"\\A", lesson("all", {"ndiaye"}, {"6A"})))
          .rule(model::TeacherAvoidSlots{"diallo", {{0, 0}, {0, 1}}}, false)
          .rule(model::StudentSetAvoidSlots{"6B", {{1, 3}}}, true)
          .rule(model::MaxActivitiesPerDayTeacher{"diallo", 4}, true)
          .rule(model::MaxHolesPerDayStudentSet{"6A", 1}, false)
          .rule(model::RoomNotAvailable{"lab2", {{1, 4}, {0, 3}}}, true)
          .rule(model::ActivitiesNotSameDay{"maths-6A", "svt-6B"}, true)
          .rule(model::TeacherConsecutiveDays{"ndiaye", 2}, true)
          .rule(model::TeacherSameClassOncePerDay{}, true)
          .rule(model::MinGapsBetweenActivitiesTeacher{"sarr", 1}, true)
          .build();
  // The break takes a period number of its own: 10h-11h is period 3, not 2. The slots in the rules
  // above and the placements below count this way, so {1, 3} is Tuesday at 10h. A two-period block
  // can therefore start only at 0 or 3, since 1 would run into the break and 4 past the end of the
  // day.
  project.time_grid = {{"Lundi", "Mardi"},
                       {{"8h-9h", false},
                        {"9h-10h", false},
                        {"Récréation", true},
                        {"10h-11h", false},
                        {"11h-12h", false}}};
  // Gives s1 a main class, which the builder call does not set. The position relies on s1 being
  // the first room added.
  project.rooms[0].main_class_id = "6A";
  // Only block 0 of the maths lesson has an earlier place, so its locked hour and the two
  // languages go without one. The entry "supprime" matches no activity of the school and covers
  // the case of a timetable older than the last edit.
  project.last_generation = model::GenerationResult{.placements = {
                                                        {"maths-6A", 0, {0, 3}, "s1"},
                                                        {"svt-6B", 0, {0, 0}, "lab1"},
                                                        {"supprime", 0, {1, 1}, "s2"},
                                                    }};
  return project;
}

// The warm start differs from the last generation on purpose, so a mix-up of previous places and
// hints would show in the golden file: svt-6B was at {0, 0} and is hinted at {0, 1}. The two
// languages share {0, 0} in different rooms, as lessons of one option group may.
const Placed kGoldenWarmStart = {
    {"maths-6A", 0, {1, 3}, "s1"}, {"maths-6A", 1, {1, 0}, "s1"}, {"svt-6B", 0, {0, 1}, "lab1"},
    {"esp", 0, {0, 0}, "s2"},      {"all", 0, {0, 0}, "s1"},
};

// The writer fills a string owned by the caller. A fresh one per call keeps the text to a single
// problem.
std::string problem_text(const exchange::Problem& problem) {
  std::string text;
  write_exact_problem(problem, text);
  return text;
}

// Byte equality also pins key order, number format and the escaping of the quotes and backslash in
// the option group's id, which a comparison of parsed values would let pass.
TEST(ExactProblemFile, MatchesTheGoldenFileByteForByte) {
  const model::Institution project = golden_school();
  // Dereferencing last_generation is valid because golden_school sets it. The final true asks for
  // minimal change, so the golden file holds that flag in its set state.
  const exchange::Problem problem =
      build_exact_problem(project, project.last_generation->placements, kGoldenWarmStart, true);
  const std::string written = problem_text(problem);
  const std::string path = VORNE_FIXTURES_DIR "/exact_problem.compact.json";
  // With the variable set, even to an empty value, the golden file is rewritten before it is read.
  // The comparison then only proves that the write succeeded, so the changed file has to be looked
  // over by hand.
  if (std::getenv("VORNE_UPDATE_GOLDEN") != nullptr) testing::write_bytes(path, written);
  EXPECT_EQ(written, testing::read_bytes(path));
  // The golden file alone cannot tell whether the text is readable. Parsing it and comparing with
  // the problem in memory catches a field that is written but lost or renamed on reading.
  const Result<exchange::Problem> read = model::read_json<exchange::Problem>(written);
  ASSERT_TRUE(read.ok()) << read.error().text;
  EXPECT_EQ(read.value(), problem) << "the solver's side reads back what was written";
}

// EXPECT_EQ reports a wrong count but does not stop, so at(0) turns an empty list into an
// exception instead of undefined behaviour. The session is returned by value, which lets callers
// pass a temporary problem.
exchange::Session only_session(const exchange::Problem& problem) {
  EXPECT_EQ(problem.sessions.size(), 1u);
  return problem.sessions.at(0);
}

// A school without a last generation gives no previous timetable at all, which is distinct from an
// empty one. The default empty warm start leaves the sessions without hints.
exchange::Problem build(const model::Institution& project, const Placed& warm = {},
                        bool minimal_change = false) {
  std::optional<Placed> previous;
  if (project.last_generation) previous = project.last_generation->placements;
  return build_exact_problem(project, previous, warm, minimal_change);
}

// Drops the third value of a start, its cost, for tests that only ask where a session may begin.
std::vector<exchange::GridPoint> start_slots(const exchange::Session& session) {
  std::vector<exchange::GridPoint> slots;
  for (const exchange::Start& start : session.starts) slots.emplace_back(start.day, start.period);
  return slots;
}

TEST(ExactProblem, StartsFollowTheGridAndTheLocks) {
  // Eight periods without a break: a three-period block may not start at 6 or 7.
  const exchange::Problem long_block =
      build(SchoolBuilder().grid(1, 8).activity(lesson("a", {"T"}, {"c"}, {block(3)})).build());
  // The last start is 5, covering periods 5, 6 and 7. Starting at 6 would need a period 8, which a
  // grid numbered 0 to 7 does not have.
  EXPECT_EQ(start_slots(only_session(long_block)),
            (std::vector<exchange::GridPoint>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}));

  // A break at period 2: nothing starts on it, nothing two periods long starts just before it.
  const exchange::Problem around_break = build(
      SchoolBuilder().grid(1, 5, {2}).activity(lesson("a", {"T"}, {"c"}, {block(2)})).build());
  // One flag per period of the day, shared by the days of the grid.
  EXPECT_EQ(around_break.breaks, (std::vector<bool>{false, false, true, false, false}));
  // From 0 the block covers 0 and 1, from 3 it covers 3 and 4. Starting at 1 would reach the break
  // at 2, and starting at 4 would leave the day.
  EXPECT_EQ(start_slots(only_session(around_break)),
            (std::vector<exchange::GridPoint>{{0, 0}, {0, 3}}));

  // No period between "12h-13h" and "15h-16h": the clock's gap is kept like a break.
  model::Institution lunch =
      SchoolBuilder().grid(1, 4).activity(lesson("a", {"T"}, {"c"}, {block(2)})).build();
  const char* labels[] = {"11h-12h", "12h-13h", "15h-16h", "16h-17h"};
  // Only the labels change, and no period is marked as a break. Period 1 ends at 13h and period 2
  // begins at 15h, so the refusal of start 1 can come from nothing but the hours read out of the
  // labels.
  for (std::size_t period = 0; period < 4; ++period) lunch.time_grid.periods[period].label = labels[period];
  EXPECT_EQ(start_slots(only_session(build(lunch))),
            (std::vector<exchange::GridPoint>{{0, 0}, {0, 2}}));

  // A lock is taken as it stands, even on a break.
  const exchange::Problem locked = build(
      SchoolBuilder()
          .grid(1, 5, {2})
          .activity(lesson("a", {"T"}, {"c"}, {block(1, BlockRelation::Free, TimeSlot{0, 2})}))
          .build());
  // The ordinary start test would refuse period 2 here, as it did for the break above. The lock
  // must replace that test: the session keeps exactly one start, the locked slot at cost 0, so the
  // solver has no other choice.
  const exchange::Session lock = only_session(locked);
  EXPECT_EQ(lock.lock, (exchange::GridPoint{0, 2}));
  EXPECT_EQ(lock.starts, (std::vector<exchange::Start>{{0, 2, 0}}));

  // Without blocks: one session of one period, block 0, no relation.
  model::Institution blockless =
      SchoolBuilder().grid(1, 2).activity(lesson("a", {"T"}, {"c"}, {})).build();
  // An activity with an empty block list must still produce something to place, otherwise the
  // lesson would silently vanish from the problem.
  const exchange::Session plain = only_session(build(blockless));
  EXPECT_EQ(plain.block, 0u);
  EXPECT_EQ(plain.duration, 1u);
  EXPECT_FALSE(plain.different_day);
  EXPECT_FALSE(plain.adjacent_same_day);
  EXPECT_EQ(plain.starts.size(), 2u);
}

// Both forms of room choice restrict the starts. One free preferred room is enough for a slot,
// whereas a fixed room leaves no alternative.
TEST(ExactProblem, PreferredRoomsMustBeFreeAndAFixedRoomIsTestedAsIs) {
  const model::Slots everywhere = {{0, 0}, {0, 1}};
  model::Institution preferred = SchoolBuilder()
                                     .grid(1, 2)
                                     .room("r1")
                                     .room("r2")
                                     .rule(model::RoomNotAvailable{"r1", everywhere}, false)
                                     .rule(model::RoomNotAvailable{"r2", {{0, 0}}}, true)
                                     .activity(lesson("a", {"T"}, {"c"}))
                                     .build();
  preferred.activities[0].preferred_room_ids = {"r1", "r2"};
  // r1 is closed in both periods and r2 only in period 0. Nothing is free at 0, and r2 opens
  // period 1.
  EXPECT_EQ(start_slots(only_session(build(preferred))),
            (std::vector<exchange::GridPoint>{{0, 1}}));
  preferred.activities[0].preferred_room_ids = {"r1"};
  // The session stays in the problem with an empty start list, so a lesson that cannot be placed
  // remains visible.
  EXPECT_TRUE(only_session(build(preferred)).starts.empty()) << "soft or hard, a room is closed";

  model::Institution fixed = preferred;
  fixed.activities[0].preferred_room_ids = {};
  fixed.activities[0].room_id = "r2";
  EXPECT_EQ(start_slots(only_session(build(fixed))), (std::vector<exchange::GridPoint>{{0, 1}}));
  const exchange::Problem problem = build(fixed);
  // The closed slots of soft and hard rules are listed alike, with nothing to tell them apart.
  // Both rooms get the kind "Salle" although the test names none.
  EXPECT_EQ(problem.rooms,
            (std::vector<exchange::Room>{{"Salle", {{0, 0}, {0, 1}}}, {"Salle", {{0, 0}}}}));
}

// Tightest means the smallest value for a maximum and the largest for a minimum. Hard and soft
// values are kept in separate fields and never merged.
TEST(ExactProblem, LimitsTakeTheTightestValueOfEachForm) {
  using model::MaxActivitiesPerDayTeacher;
  using model::MinActivitiesPerDayTeacher;
  // Rules given without a last argument are hard. The repeated limits are out of order, so taking
  // the first or the last one seen would fail for the maximum of T.
  const exchange::Problem problem =
      build(SchoolBuilder()
                .grid(1, 4)
                .teacher("T")
                .teacher("U")
                .set("c")
                .rule(MaxActivitiesPerDayTeacher{"T", 5})
                .rule(MaxActivitiesPerDayTeacher{"T", 3})
                .rule(MaxActivitiesPerDayTeacher{"T", 4})
                .rule(MinActivitiesPerDayTeacher{"T", 2})
                .rule(MinActivitiesPerDayTeacher{"T", 4})
                .rule(MinActivitiesPerDayTeacher{"U", 1}, false)
                .rule(model::MaxConsecutiveHoursTeacher{"U", 2}, false)
                .rule(model::MaxHolesPerDayStudentSet{"c", 1}, false)
                .rule(model::MaxHolesPerDayStudentSet{"c", 0}, false)
                .rule(MaxActivitiesPerDayTeacher{"inconnu", 1})
                .rule(model::MinGapsBetweenActivitiesTeacher{"U", 2})
                .rule(model::MinGapsBetweenActivitiesTeacher{"U", 1})
                .rule(model::MinGapsBetweenActivitiesTeacher{"T", 5}, false)
                .build());
  // One entry per teacher in list order, including those without limits. The rule for "inconnu"
  // names nobody in the school and must not add a third entry.
  ASSERT_EQ(problem.teacher_limits.size(), 2u);
  // The maximum is the least of 5, 3 and 4, the minimum the greater of 2 and 4. The two contradict
  // each other and are passed on unchanged: building the problem does not judge whether it can be
  // solved.
  EXPECT_EQ(problem.teacher_limits[0], (exchange::Limits{.max_per_day = 3, .min_per_day = 4}));
  EXPECT_EQ(problem.teacher_limits[1], (exchange::Limits{.soft_min_per_day = 1}))
      << "a soft limit on consecutive hours changes nothing";
  ASSERT_EQ(problem.set_limits.size(), 1u);
  // Zero is a real limit and the tighter of 1 and 0. It must not be taken for an absent value,
  // which is written as null.
  EXPECT_EQ(problem.set_limits[0], (exchange::Limits{.soft_max_holes = 0}));
  // The pair is teacher position and gap: U is at 1 and the larger of 2 and 1 is 2. The soft gap
  // of 5 for T leaves no entry.
  EXPECT_EQ(problem.min_gaps_teacher,
            (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 2}}))
      << "the largest hard minimum gap only";
  // Comparing from this key to the end pins the limits, the rules after them and the closing
  // brace. The limits have no key for a soft maximum of consecutive hours, which is why that rule
  // of U leaves no trace.
  EXPECT_EQ(problem_text(problem).substr(problem_text(problem).find("\"teacher_rules\"")),
            R"("teacher_rules":[{"max_per_day":3,"min_per_day":4,"max_days":null,)"
            R"("max_consecutive":null,"max_holes":null,"soft_max_per_day":null,)"
            R"("soft_min_per_day":null,"soft_max_days":null,"soft_max_holes":null},)"
            R"({"max_per_day":null,"min_per_day":null,"max_days":null,"max_consecutive":null,)"
            R"("max_holes":null,"soft_max_per_day":null,"soft_min_per_day":1,)"
            R"("soft_max_days":null,"soft_max_holes":null}],)"
            R"("set_rules":[{"max_per_day":null,"min_per_day":null,"max_days":null,)"
            R"("max_consecutive":null,"max_holes":null,"soft_max_per_day":null,)"
            R"("soft_min_per_day":null,"soft_max_days":null,"soft_max_holes":0}],)"
            R"("not_same_day":[],"same_class_once_per_day":false,"consecutive_days_teacher":[],)"
            R"("minimal_change":false,"min_gaps_teacher":[[1,2]]})");
}

// A two-period block on three periods starts at 0, covering 0 and 1, or at 1, covering 1 and 2. A
// start's cost adds up the avoided slots over the covered periods. A slot repeated inside a rule,
// or by a second rule about the same teacher, counts once.
TEST(ExactProblem, AvoidedSlotsCountOncePerRuleKeyAndPerCoveredPeriod) {
  const auto school = [](std::vector<std::string> teachers, bool hard_subject_rule) {
    return SchoolBuilder()
        .grid(1, 3)
        .activity(lesson("a", std::move(teachers), {"c"}, {block(2)}))
        .rule(model::TeacherAvoidSlots{"T", {{0, 0}, {0, 1}, {0, 0}}}, false)
        .rule(model::TeacherAvoidSlots{"T", {{0, 1}}}, false)
        .rule(model::TeacherAvoidSlots{"U", {{0, 1}}}, false)
        .rule(model::TeacherSubjectAvoidSlots{"T", "maths", {{0, 2}}}, hard_subject_rule)
        .rule(model::TeacherStudentSetAvoidSlots{"U", "c", {{0, 2}}}, false)
        .rule(model::StudentSetAvoidSlots{"c", {{0, 2}}}, false)
        .build();
  };
  // For T alone, start 0 costs 1 + 1 = 2. Start 1 costs 1 for T at period 1, then 1 for T with
  // maths and 1 for the class at period 2, so 3. With U added, start 1 pays 2 at period 1 and 3 at
  // period 2, hence 5. With T listed twice the teacher parts double but the class still counts
  // once: 2 + 2 + 1 = 5.
  const struct {
    const char* name;
    model::Institution project;
    std::vector<exchange::Start> starts;
  } kCases[] = {
      {"both covered periods of one teacher", school({"T"}, false), {{0, 0, 2}, {0, 1, 3}}},
      {"a hard teacher-subject rule refuses the start it covers", school({"T"}, true), {{0, 0, 2}}},
      {"two teachers avoiding one period", school({"T", "U"}, false), {{0, 0, 3}, {0, 1, 5}}},
      {"a teacher listed twice counts twice", school({"T", "T"}, false), {{0, 0, 4}, {0, 1, 5}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(only_session(build(c.project)).starts, c.starts);
  }
}

// The field wanted tells how many leading entries of rooms are the activity's own. The entries
// after them are other rooms of the same kind.
TEST(ExactProblem, RoomsListTheOwnRoomsThenTheirKindAndThePoolForTheRest) {
  const auto school = [](std::optional<std::string> fixed, std::vector<std::string> preferred,
                         std::vector<std::string> sets) {
    // Two rooms share the id "a1" so that the lookup has to choose. "Atelier 2" is written with a
    // no-break space, which must still separate the kind from the number. Room "t" has a name
    // beginning with "Salle" but an explicit kind, and the explicit kind wins.
    model::Institution project = SchoolBuilder()
                                     .grid(1, 1)
                                     .room("a1", "Atelier 1")
                                     .room("home", "Salle 6A")
                                     .room("a2", "Atelier\u00a02")
                                     .room("t", "Salle des profs", "Atelier")
                                     .room("a1", "Atelier 1 bis")
                                     .activity(lesson("x", {"T"}, std::move(sets)))
                                     .build();
    project.rooms[1].main_class_id = "6A";
    project.activities[0].room_id = std::move(fixed);
    project.activities[0].preferred_room_ids = std::move(preferred);
    return project;
  };
  using Positions = std::vector<std::uint32_t>;
  // For "a1" the lookup gives room 4, then 0 and 2 follow by name and 3 by its explicit kind. The
  // fixed "home" brings no further rooms, because room 3 is not a "Salle" despite its name. An
  // activity whose rooms are missing does not fall back on the pool. The pool includes room 1,
  // although it has a main class, and leaves out room 3.
  const struct {
    const char* name;
    model::Institution project;
    Positions rooms;
    std::uint64_t wanted;
    Positions optional_rooms;
  } kCases[] = {
      {"a fixed room also preferred comes twice", school("home", {"home"}, {"c"}), {1, 1}, 2, {}},
      {"the later of two rooms with one id; rooms of its kind after it",
       school(std::nullopt, {"a1"}, {"c"}),
       {4, 0, 2, 3},
       1,
       {}},
      {"missing rooms are dropped", school("gone", {"gone too"}, {"c"}), {}, 0, {}},
      {"no room: the pool for a class lesson",
       school(std::nullopt, {}, {"c"}),
       {},
       0,
       {0, 1, 2, 4}},
      {"no room and no class: nothing", school(std::nullopt, {}, {}), {}, 0, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const exchange::Session session = only_session(build(c.project));
    EXPECT_EQ(session.rooms, c.rooms);
    EXPECT_EQ(session.wanted, c.wanted);
    EXPECT_EQ(session.optional_rooms, c.optional_rooms);
  }
}

// Two blocks of one activity give sessions 0 and 1, so entries must be matched by activity and
// block together. Both values of the flag are tried because it must not affect which previous
// places and hints are filled in.
TEST(ExactProblem, PreviousAndHintComeFromTheTimetablesGiven) {
  model::Institution project = SchoolBuilder()
                                   .grid(1, 3)
                                   .room("r")
                                   .activity(lesson("a", {"T"}, {"c"}, {block(1), block(1)}))
                                   .build();
  for (bool minimal_change : {false, true}) {
    SCOPED_TRACE(minimal_change);
    // There is no last generation here, only a warm start for block 1. Its place must appear as a
    // hint and never as a previous place, even when minimal change is asked for.
    const exchange::Problem without =
        build(project, {{"a", 1, {0, 2}, std::nullopt}}, minimal_change);
    EXPECT_EQ(without.minimal_change, minimal_change);
    for (const exchange::Session& session : without.sessions) {
      EXPECT_EQ(session.previous, std::nullopt);
      EXPECT_EQ(session.previous_room, std::nullopt);
    }
    EXPECT_EQ(without.sessions[0].hint, std::nullopt) << "left unplaced by the warm start";
    EXPECT_EQ(without.sessions[1].hint, (exchange::GridPoint{0, 2}));

    model::Institution with = project;
    // Block 0 is listed twice, at periods 0 and 1, and the second entry must win. Block 1 names a
    // room the school does not have: its time is kept and only the room is dropped.
    with.last_generation = model::GenerationResult{
        .placements = {{"a", 0, {0, 0}, "r"}, {"a", 0, {0, 1}, "r"}, {"a", 1, {0, 2}, "gone"}}};
    const exchange::Problem problem = build(with, {}, minimal_change);
    EXPECT_EQ(problem.sessions[0].previous, (exchange::GridPoint{0, 1})) << "the later entry";
    EXPECT_EQ(problem.sessions[0].previous_room, 0u);
    EXPECT_EQ(problem.sessions[1].previous, (exchange::GridPoint{0, 2}));
    EXPECT_EQ(problem.sessions[1].previous_room, std::nullopt) << "its room is gone";
  }
}

// Soft versions of these three rules are left out entirely, and so is a rule naming an activity
// the school lacks.
TEST(ExactProblem, WeekRulesKeepOnlyWhatTheyCanName) {
  const exchange::Problem problem = build(SchoolBuilder()
                                              .grid(5, 8)
                                              .teacher("T")
                                              .set("g", model::StudentSetLevel::Group, {"c"})
                                              .set("c")
                                              .activity(lesson("a", {"T"}, {"g"}))
                                              .activity(lesson("b", {"T"}, {"c"}))
                                              .rule(model::ActivitiesNotSameDay{"a", "b"})
                                              .rule(model::ActivitiesNotSameDay{"a", "supprime"})
                                              .rule(model::ActivitiesNotSameDay{"b", "a"}, false)
                                              .rule(model::TeacherConsecutiveDays{"T", 3})
                                              .rule(model::TeacherConsecutiveDays{"T", 2}, false)
                                              .rule(model::TeacherSameClassOncePerDay{}, false)
                                              .build());
  EXPECT_EQ(problem.days, 5u);
  EXPECT_EQ(problem.breaks, std::vector<bool>(8, false));
  // Activities a and b are at 0 and 1. The soft rule written the other way round would have shown
  // up as a second pair {1, 0}.
  EXPECT_EQ(problem.not_same_day, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}}));
  // Teacher position and number of days. The soft value 2 neither adds a pair nor lowers the hard
  // 3.
  EXPECT_EQ(problem.consecutive_days_teacher,
            (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 3}}));
  EXPECT_FALSE(problem.same_class_once_per_day);
  // The group was added first and is set 0, so the class is set 1. Groups are not listed among the
  // classes.
  EXPECT_EQ(problem.classes, std::vector<std::uint32_t>{1});
  EXPECT_EQ(problem.sessions[0].sets, (std::vector<std::uint32_t>{0, 1})) << "group, then class";
}

// Readers can rely on the keys being present: an empty list is written as [] and an absent value
// as null. Without teachers, sets or rooms the lesson still has its one start, written as the
// triple day, period, cost.
TEST(ExactProblemFile, WritesEmptyListsAndNullsWithoutRooms) {
  const std::string text =
      problem_text(build(SchoolBuilder().grid(1, 1).activity(lesson("a", {}, {})).build()));
  EXPECT_EQ(text,
            R"({"days":1,"breaks":[false],"n_teachers":0,"n_sets":0,"classes":[],"occurrences":)"
            R"([{"activity":0,"block":0,"duration":1,"different_day":false,)"
            R"("adjacent_same_day":false,"teachers":[],"sets":[],"group":null,"lock":null,)"
            R"("starts":[[0,0,0]],"rooms":[],"wanted":0,"previous":null,"hint":null,)"
            R"("previous_room":null,"optional_rooms":[]}],"rooms":[],"teacher_rules":[],)"
            R"("set_rules":[],"not_same_day":[],"same_class_once_per_day":false,)"
            R"("consecutive_days_teacher":[],"minimal_change":false,"min_gaps_teacher":[]})");
}

}  // namespace
}  // namespace vorne::exact
