/*
 * Runs the seat assignment on small hand-built projects and compares the people seated and the
 * seats left empty. ExamBuilder assembles an Institution, PeriodRun wraps it with a context that
 * can hold minutes worked earlier, and run() returns the locked and new assignments along with the
 * understaffed sessions. The tests follow the path of a run: who may take a seat, how many seats a
 * session has, which session is staffed first, who wins a seat, and what is reported when nobody
 * can.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "exam_builder.hpp"

namespace vorne::surveillance {
namespace {

using testing::exam;
using testing::ExamBuilder;
using testing::kStaff;
using testing::kTeacher;
using testing::on;
using testing::PeriodRun;
using testing::plain_settings;

// A run hands back the locked assignments together with its own, so tests about its choices drop
// the locked ones first. The order of the rest is kept.
std::vector<model::SurveillanceAssignment> made_by_run(
    const model::SurveillanceGenerationResult& result) {
  std::vector<model::SurveillanceAssignment> made;
  for (const auto& assignment : result.assignments) {
    if (!assignment.locked) made.push_back(assignment);
  }
  return made;
}

// Teacher T is the only candidate for session x; `held` sessions are already his (locked).
// Each case says whether a rule keeps T off x.
TEST(AssignSurveillants, EachRuleKeepsAPersonOffASeat) {
  using Settings = model::SurveillanceSettings;
  // Starts from fresh plain settings at each call, so a case differs from the plain ones by its
  // own change and nothing leaks from one case to the next.
  const auto with = [](std::function<void(Settings&)> change) {
    Settings settings = plain_settings();
    change(settings);
    return settings;
  };
  const Settings plain = plain_settings();
  // Lasts from 08:30 to 10:30, so the 8h-9h lesson overlaps its first half hour. Moved to 09:00,
  // it merely touches the lesson and T is free again.
  const model::SurveillanceSession x = exam("x", "2024-06-03", "08:30", 2.0f);  // a Monday
  const auto x_at = [](std::string date, std::string start, float hours) {
    return exam("x", std::move(date), std::move(start), hours);
  };
  const auto held = [](std::string id, std::string date, std::string start, float hours) {
    return exam(std::move(id), std::move(date), std::move(start), hours);
  };
  // Limits are inclusive: with 4 h a day, 2 h held plus the 2 h of x makes exactly 4 and passes,
  // while 4 h held plus 2 makes 6 and fails. A session of no length adds nothing, so it passes
  // even at 4 h. A limit of 0.004 h is 0.24 minute and rounds to 0, yet it still bars T instead of
  // counting as no limit. Time ranges exclude their end: a session held until 08:30 does not clash
  // with x at 08:30.
  const struct {
    const char* name;
    model::SurveillanceSession target;
    std::vector<model::SurveillanceSession> held;
    std::vector<model::SurveillanceConstraintKind> rules;
    Settings settings;
    bool monday_lesson_8h;  // T teaches Monday 8h-9h
    bool staffed;
  } kCases[] = {
      {"nothing in the way", x, {}, {}, plain, false, true},
      {"not available for it",
       x,
       {},
       {model::SurveillanceNotAvailable{kTeacher, "T", {"x"}}},
       plain,
       false,
       false},
      {"not available for another session",
       x,
       {},
       {model::SurveillanceNotAvailable{kTeacher, "T", {"y"}}},
       plain,
       false,
       true},
      {"a staff member with his id is not available",
       x,
       {},
       {model::SurveillanceNotAvailable{kStaff, "T", {"x"}}},
       plain,
       false,
       true},
      {"teaching at that time", x, {}, {}, plain, true, false},
      {"teaching, but lessons are off",
       x,
       {},
       {},
       with([](Settings& s) { s.respect_teaching_schedule = false; }),
       true,
       true},
      {"teaching, but the date is not read",
       x_at("03/06/2024", "08:30", 2.0f),
       {},
       {},
       plain,
       true,
       true},
      {"teaching on another weekday", x_at("2024-06-04", "08:30", 2.0f), {}, {}, plain, true, true},
      {"the lesson ends as the exam starts",
       x_at("2024-06-03", "09:00", 2.0f),
       {},
       {},
       plain,
       true,
       true},
      {"a locked assignment reaches his limit",
       x,
       {held("h", "2024-06-10", "08:00", 1.0f)},
       {model::SurveillanceMaxAssignments{kTeacher, "T", 1}},
       plain,
       false,
       false},
      {"a limit of no assignment",
       x,
       {},
       {model::SurveillanceMaxAssignments{kTeacher, "T", 0}},
       plain,
       false,
       false},
      {"one session a day, one held that day",
       x,
       {held("h", "2024-06-03", "14:00", 1.0f)},
       {},
       with([](Settings& s) { s.max_per_day = 1; }),
       false,
       false},
      {"one session a day, one held another day",
       x,
       {held("h", "2024-06-04", "08:30", 2.0f)},
       {},
       with([](Settings& s) { s.max_per_day = 1; }),
       false,
       true},
      {"his own daily limit of 2 beats the setting of 1",
       x,
       {held("h", "2024-06-03", "14:00", 1.0f)},
       {model::SurveillanceMaxPerDay{kTeacher, "T", 2}},
       with([](Settings& s) { s.max_per_day = 1; }),
       false,
       true},
      {"his own daily limit of 0",
       x,
       {},
       {model::SurveillanceMaxPerDay{kTeacher, "T", 0}},
       plain,
       false,
       false},
      {"4 h a day: 2 h held, 2 h more",
       x,
       {held("h", "2024-06-03", "14:00", 2.0f)},
       {},
       with([](Settings& s) { s.max_hours_per_day = 4.0f; }),
       false,
       true},
      {"4 h a day: 4 h held, 2 h more",
       x,
       {held("h1", "2024-06-03", "13:00", 2.0f), held("h2", "2024-06-03", "15:00", 2.0f)},
       {},
       with([](Settings& s) { s.max_hours_per_day = 4.0f; }),
       false,
       false},
      {"4 h a day: 4 h held, a session of no length",
       x_at("2024-06-03", "08:30", 0.0f),
       {held("h1", "2024-06-03", "13:00", 2.0f), held("h2", "2024-06-03", "15:00", 2.0f)},
       {},
       with([](Settings& s) { s.max_hours_per_day = 4.0f; }),
       false,
       true},
      {"a daily limit that rounds to no minute",
       x,
       {},
       {},
       with([](Settings& s) { s.max_hours_per_day = 0.004f; }),
       false,
       false},
      {"held 6h30-8h30, touching",
       x,
       {held("h", "2024-06-03", "06:30", 2.0f)},
       {},
       plain,
       false,
       true},
      {"held 7h-9h, overlapping",
       x,
       {held("h", "2024-06-03", "07:00", 2.0f)},
       {},
       plain,
       false,
       false},
      {"held at the same hour another date",
       x,
       {held("h", "2024-06-04", "08:30", 2.0f)},
       {},
       plain,
       false,
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ExamBuilder builder;
    builder.teacher("T").session(c.target).settings(c.settings);
    std::vector<model::SurveillanceAssignment> locked;
    // A held session needs both halves: the session in the project and a locked assignment on it.
    // A lock on a session the run does not know is dropped, and would then use up none of T's
    // limits.
    for (const auto& session : c.held) {
      builder.session(session);
      locked.push_back(on(session.id, kTeacher, "T", true));
    }
    for (const auto& rule : c.rules) builder.rule(rule);
    // The last two arguments are the day and the period, counted from 0: Monday, first period.
    if (c.monday_lesson_8h) builder.lesson("cours", "T", "6B", "svt", 0, 0);
    builder.plan(locked);
    const auto result = PeriodRun(builder.build()).run();
    // Both branches compare whole lists, so the held sessions are checked as well: their locks
    // must fill them, or they would show up as further understaffed entries.
    if (c.staffed) {
      EXPECT_EQ(made_by_run(result), (std::vector{on("x", kTeacher, "T")}));
      EXPECT_TRUE(result.understaffed.empty());
    } else {
      EXPECT_TRUE(made_by_run(result).empty());
      EXPECT_EQ(result.understaffed, (std::vector<model::UnderstaffedSession>{{"x", 1}}));
    }
  }
}

// Four seats and two people: the lock on T takes one seat and S another. T is not seated again to
// fill the gap, so 4 - 2 = 2 seats are reported missing.
TEST(AssignSurveillants, APersonIsNeverTwiceOnOneSession) {
  const auto result = PeriodRun(ExamBuilder()
                                    .teacher("T")
                                    .staff("S")
                                    .session(exam("x", "2024-06-03", "08:00", 2.0f, 4))
                                    .plan({on("x", kTeacher, "T", true)})
                                    .build())
                          .run();
  EXPECT_EQ(result.assignments, (std::vector{on("x", kTeacher, "T", true), on("x", kStaff, "S")}));
  EXPECT_EQ(result.understaffed, (std::vector<model::UnderstaffedSession>{{"x", 2}}));
}

// A rule on the session's own class is looked up first, and the parent's rule counts when the
// class has none. Without either, the session's own number stands: 0 for "none", 3 for "locked".
TEST(AssignSurveillants, SeatsNeededComeFromTheSessionAndItsClassOrParent) {
  model::Institution project =
      ExamBuilder()
          .staff("S1")
          .staff("S2")
          .staff("S3")
          .staff("S4")
          .session(exam("none", "2024-06-03", "08:00", 1.0f, 0))
          .session(exam("group", "2024-06-03", "10:00", 1.0f, 1))
          .session(exam("own", "2024-06-04", "08:00", 1.0f, 1))
          .session(exam("locked", "2024-06-04", "10:00", 1.0f, 3))
          .rule(model::SurveillanceRequiredSurveillants{"6A", 3})
          .rule(model::SurveillanceRequiredSurveillants{"6B-g1", 1})
          .rule(model::SurveillanceRequiredSurveillants{"6B", 4})
          .plan({on("locked", kStaff, "S1", true), on("locked", kTeacher, "absent", true),
                 on("elsewhere", kStaff, "S1", true)})
          .build();
  // Set on the built project, before PeriodRun receives it. The indexes below follow the order in
  // which the sessions were added: none, group, own, locked. The parents 6A and 6B are not student
  // sets here themselves; their ids are enough to find the rules.
  project.student_sets = {{.id = "6A-g1", .parent_id = "6A"}, {.id = "6B-g1", .parent_id = "6B"}};
  project.surveillance_sessions[0].student_set_id = "5C";
  project.surveillance_sessions[1].student_set_id = "6A-g1";  // needs its parent's 3
  project.surveillance_sessions[2].student_set_id = "6B-g1";  // its own 1 beats the parent's 4
  project.surveillance_sessions[3].student_set_id = "5C";
  const auto result = PeriodRun(project).run();
  std::map<std::string, int> seats;
  // Counts locked and new assignments alike. "locked" has two locks for its 3 seats, so the run
  // adds one person. "none" gets no assignment and therefore has no entry in the map, rather than
  // an entry of 0.
  for (const auto& assignment : result.assignments) ++seats[assignment.session_id];
  // The locked assignment of a session outside the run is dropped; one naming nobody is kept.
  EXPECT_EQ(seats, (std::map<std::string, int>{{"group", 3}, {"own", 1}, {"locked", 3}}));
  // Locks come before the seats filled by the run. If the list simply followed the dates, index 1
  // would be a seat of "group", which is a day earlier. The unknown teacher still occupies his
  // seat.
  EXPECT_EQ(result.assignments[1], on("locked", kTeacher, "absent", true));
  EXPECT_TRUE(result.understaffed.empty());
}

TEST(AssignSurveillants, SessionsGoByDateThenFewestPeopleThenStartText) {
  // One staff member and sessions that do not overlap: the output shows the staffing order.
  const auto order = [](std::vector<model::SurveillanceSession> sessions) {
    ExamBuilder builder;
    builder.staff("S");
    for (auto& session : sessions) builder.session(std::move(session));
    std::vector<std::string> ids;
    for (const auto& assignment : PeriodRun(builder.build()).run().assignments) {
      ids.push_back(assignment.session_id);
    }
    return ids;
  };
  // Starts are compared as text, not as times: "10:00" sorts before "9:00" because '1' comes
  // before '9'.
  EXPECT_EQ(order({exam("a", "2024-06-03", "9:00", 0.5f), exam("b", "2024-06-03", "10:00", 0.5f)}),
            (std::vector<std::string>{"b", "a"}));
  // With the hour padded, text order and clock order agree, and 09:00 goes first although it was
  // added second.
  EXPECT_EQ(order({exam("a", "2024-06-03", "10:00", 0.5f), exam("b", "2024-06-03", "09:00", 0.5f)}),
            (std::vector<std::string>{"b", "a"}));
  // The date outranks the start: a begins at 08:00 like c, but a day later, so it comes last, even
  // after the 11:00 paper of the 3rd.
  EXPECT_EQ(order({exam("a", "2024-06-04", "08:00", 0.5f), exam("b", "2024-06-03", "11:00", 0.5f),
                   exam("c", "2024-06-03", "08:00", 0.5f)}),
            (std::vector<std::string>{"c", "b", "a"}));
}

// "late" has one usable person and "early" has two, so "late" is staffed first in spite of its
// later start. Going by the clock could spend S on "early" and leave "late" with nobody.
TEST(AssignSurveillants, FewerUsablePeopleComeFirstWithinADate) {
  const auto result = PeriodRun(ExamBuilder()
                                    .staff("S")
                                    .staff("R")
                                    .session(exam("early", "2024-06-03", "08:00", 1.0f))
                                    .session(exam("late", "2024-06-03", "15:00", 1.0f))
                                    .rule(model::SurveillanceNotAvailable{kStaff, "R", {"late"}})
                                    .build())
                          .run();
  ASSERT_EQ(result.assignments.size(), 2u);
  EXPECT_EQ(result.assignments[0], on("late", kStaff, "S"));
}

// When people tie on all the other parts of the key, a hash of session id, person id and seat
// number decides. The expected winners are computed with that same hash instead of being written
// out, so the test pins the rule and not particular names.
TEST(AssignSurveillants, EqualKeysGoToTheSmallestTieBreakHash) {
  const model::Institution project =
      ExamBuilder()
          .teacher("ens-001")
          .teacher("ens-002")
          .staff("pers-001")
          .staff("pers-002")
          .session(exam("compo-maths", "2024-06-03", "08:00", 2.0f, 2))
          .build();
  const PeriodRun run(project);
  const auto result = run.run();
  // Seat 0: everyone ties on every other part. Seat 1: the first winner now has a load.
  std::vector<Person> people = {
      {kTeacher, "ens-001"}, {kTeacher, "ens-002"}, {kStaff, "pers-001"}, {kStaff, "pers-002"}};
  // Reads people by reference, so a call made after the erase below no longer sees the first
  // winner.
  const auto smallest = [&](std::uint32_t seat) {
    return *std::min_element(people.begin(), people.end(), [&](const Person& a, const Person& b) {
      return tie_break_hash("compo-maths", a.id, seat) < tie_break_hash("compo-maths", b.id, seat);
    });
  };
  const Person first = smallest(0);
  // Must come between the two calls: a person cannot hold two seats of one session, and the first
  // winner could also have the smallest hash for seat 1.
  std::erase(people, first);
  const Person second = smallest(1);
  EXPECT_EQ(result.assignments, (std::vector{on("compo-maths", first.kind, first.id),
                                             on("compo-maths", second.kind, second.id)}));
  // Repeating the run on the same object and on a new one must give an equal result: nothing may
  // be carried over from an earlier run.
  EXPECT_EQ(run.run(), result);
  EXPECT_EQ(PeriodRun(project).run(), result);
}

// The hash takes the id and not the kind, so both people get the same value and one more rule is
// needed to keep the result fixed. The staff member is added first, yet the teacher wins.
TEST(AssignSurveillants, ATeacherAndAStaffMemberWithOneIdTieOnTheHashAndTheTeacherWins) {
  const auto result = PeriodRun(ExamBuilder()
                                    .staff("dupont")
                                    .teacher("dupont")
                                    .session(exam("x", "2024-06-03", "08:00", 1.0f))
                                    .build())
                          .run();
  EXPECT_EQ(result.assignments, (std::vector{on("x", kTeacher, "dupont")}));
}

// The parts of the key are compared in turn, and a later part matters only when the earlier ones
// are equal. A penalty outweighs even 6000 minutes, or 100 hours, of load. With grouping on, T's
// day already begun beats his 60 minutes of load; with it off, S at 0 minutes wins. The rows with
// equal loads have winners on both sides, which the hash could not produce, as it would favour the
// same person in each of them.
TEST(AssignSurveillants, TheKeyWeighsPenaltyThenGroupingThenLoadThenPreference) {
  using Settings = model::SurveillanceSettings;
  Settings own_class = plain_settings();
  own_class.avoid_teacher_own_class = true;
  Settings own_subject = plain_settings();
  own_subject.avoid_teacher_own_subject = true;
  Settings grouping = plain_settings();
  grouping.min_hours_per_day = 4.0f;
  const struct {
    const char* name;
    Settings settings;
    std::vector<model::SurveillanceConstraintKind> rules;
    Minutes staff_prior;   // minutes the staff member S already has elsewhere
    bool teacher_held_8h;  // T already invigilates 8h-9h that date (locked)
    Person winner;         // of the 10h session
  } kCases[] = {
      {"a teacher of the class loses to a much busier staff member",
       own_class,
       {},
       6000,
       false,
       {kStaff, "S"}},
      {"a teacher of the subject loses too", own_subject, {}, 6000, false, {kStaff, "S"}},
      {"without those settings the load decides",
       plain_settings(),
       {},
       6000,
       false,
       {kTeacher, "T"}},
      {"grouping keeps a busy teacher on his day", grouping, {}, 0, true, {kTeacher, "T"}},
      {"without grouping the idler staff member wins",
       plain_settings(),
       {},
       0,
       true,
       {kStaff, "S"}},
      {"a liked subject wins an equal load",
       plain_settings(),
       {model::SurveillanceSubjectPreference{kTeacher, "T", "maths", true},
        model::SurveillanceSubjectPreference{kStaff, "S", "maths", false}},
       0,
       false,
       {kTeacher, "T"}},
      {"a liked room wins an equal load",
       plain_settings(),
       {model::SurveillanceRoomPreference{kStaff, "S", "salle-1", true}},
       0,
       false,
       {kStaff, "S"}},
      {"a disliked class loses an equal load",
       plain_settings(),
       {model::SurveillanceClassPreference{kStaff, "S", "6A", false}},
       0,
       false,
       {kTeacher, "T"}},
      {"a liking never beats a smaller load",
       plain_settings(),
       {model::SurveillanceSubjectPreference{kTeacher, "T", "maths", true}},
       0,
       true,
       {kStaff, "S"}},
      {"a later preference replaces an earlier one",
       plain_settings(),
       {model::SurveillanceSubjectPreference{kStaff, "S", "maths", true},
        model::SurveillanceSubjectPreference{kStaff, "S", "maths", false}},
       0,
       false,
       {kTeacher, "T"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ExamBuilder builder;
    builder.teacher("T").staff("S").settings(c.settings);
    // Makes T a teacher of class 6A and of maths, which the two penalty settings look at. It is
    // present in all the cases, so the settings alone make the difference.
    builder.lesson("cours", "T", "6A", "maths", 5, 0);  // Saturday: never clashes
    // Runs from 10:00 to 11:00, clear of the session held from 8:00 to 9:00, so T stays a
    // candidate for it.
    builder.session(exam("x", "2024-06-03", "10:00", 1.0f));
    for (const auto& rule : c.rules) builder.rule(rule);
    std::vector<model::SurveillanceAssignment> plan;
    if (c.teacher_held_8h) {
      builder.session(exam("held", "2024-06-03", "08:00", 1.0f));
      plan.push_back(on("held", kTeacher, "T", true));
    }
    builder.plan(plan);
    PeriodRun run(builder.build());
    // With no earlier minutes S gets no entry at all, and a missing entry counts as a load of 0.
    if (c.staff_prior > 0) run.context.prior_minutes[{kStaff, "S"}] = c.staff_prior;
    const auto made = made_by_run(run.run());
    // Guards the access to made[0] below. A failure here leaves the whole test, so the remaining
    // cases are not run.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], on("x", c.winner.kind, c.winner.id));
  }
}

TEST(AssignSurveillants, ALoadPastThirtyTwoBitsStaysTheLargest) {
  // A's earlier hour plus a paper of a billion hours would wrap to 59 minutes in 32 bits and
  // make A look idle; held at the largest count, A stays the busiest.
  PeriodRun run(ExamBuilder()
                    .staff("A")
                    .staff("B")
                    .session(exam("long", "2024-06-03", "08:00", 1e9f))
                    .session(exam("x", "2024-06-04", "08:00", 1.0f))
                    .plan({on("long", kStaff, "A", true)})
                    .build());
  // A billion hours is 60 billion minutes, past the 32-bit maximum of 4294967295. Held there, the
  // paper plus A's 60 minutes would wrap to 59. B's 100 is above 59, so a wrapped sum would give x
  // to A and fail the test.
  run.context.prior_minutes = {{{kStaff, "A"}, 60}, {{kStaff, "B"}, 100}};
  EXPECT_EQ(made_by_run(run.run()), (std::vector{on("x", kStaff, "B")}));
}

// S is barred from "nobody", so its first seat already fails and both seats are reported in one
// entry of 2. In "three" he takes the first seat and cannot sit twice, which leaves 3 - 1 = 2. The
// entries follow the order of staffing, here by date.
TEST(AssignSurveillants, ASeatNobodyCanTakeEndsTheSessionsFilling) {
  const auto result = PeriodRun(ExamBuilder()
                                    .staff("S")
                                    .session(exam("nobody", "2024-06-03", "08:00", 1.0f, 2))
                                    .session(exam("three", "2024-06-04", "08:00", 1.0f, 3))
                                    .rule(model::SurveillanceNotAvailable{kStaff, "S", {"nobody"}})
                                    .build())
                          .run();
  EXPECT_EQ(result.assignments, (std::vector{on("three", kStaff, "S")}));
  EXPECT_EQ(result.understaffed,
            (std::vector<model::UnderstaffedSession>{{"nobody", 2}, {"three", 2}}));
}

}  // namespace
}  // namespace vorne::surveillance
