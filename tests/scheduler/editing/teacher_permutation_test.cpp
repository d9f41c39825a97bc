// Exchanging the teachers of two courses, and taking a class out of a shared course.

#include <gtest/gtest.h>

#include "editing_fixtures.hpp"
#include "scheduler/scheduler.hpp"

namespace vorne::scheduler::editing::testing {
namespace {

// All the courses share class "c", so the rows below differ by teachers, subject and hours alone.
// The subject is set after the call because lesson() takes none.
model::Activity course(std::string id, std::string subject, std::vector<std::string> teachers,
                       std::vector<model::ActivityBlock> blocks) {
  model::Activity activity = lesson(std::move(id), std::move(teachers), {"c"}, std::move(blocks));
  activity.subject_id = std::move(subject);
  return activity;
}

// A, B, C and E each weigh 3 periods (A as 1 + 1 + 1), D only 2. C differs from A in subject but
// not in hours, D in hours but not in subject, so each of the last two refusals has a single
// cause.
model::Institution permutation_school() {
  return with_timetable(
      SchoolBuilder()
          .grid(1, 4)
          .activity(course("A", "maths", {"ta", "helper"}, {block(1), block(1), block(1)}))
          .activity(course("B", "maths", {"tb"}, {block(3)}))
          .activity(course("C", "svt", {"tc"}, {block(3)}))
          .activity(course("D", "maths", {"td"}, {block(2)}))
          .activity(course("E", "maths", {"ta", "te"}, {block(3)}))
          .build(),
      {placed("A", 0, 0, 0), placed("B", 0, 0, 1)});
}

// Several rows break more than one rule, and the expected text tells which check comes first. With
// A, "tb", Z, "ta" the unknown Z goes unmentioned: the membership of teacher A is tested before
// activity B is looked up.
TEST(PermuteTeacherActivities, RefusesInTheOrderOfItsChecks) {
  const struct {
    const char* name;
    const char* a;
    const char* ta;
    const char* b;
    const char* tb;
    const char* text;
  } kCases[] = {
      {"same teacher and same activity", "A", "ta", "A", "ta",
       "Choisissez un autre enseignant que celui-ci."},
      {"same activity, two teachers", "A", "ta", "A", "helper",
       "Choisissez deux activités différentes."},
      {"activity A unknown", "Z", "ta", "B", "tb", "Activité introuvable."},
      {"teacher A not in A", "A", "tb", "Z", "ta",
       "Cet enseignant ne fait pas partie de cette activité."},
      {"activity B unknown", "A", "ta", "Z", "tb", "Activité introuvable."},
      {"teacher B not in B", "A", "ta", "B", "tc",
       "Cet enseignant ne fait pas partie de cette activité."},
      {"another subject", "A", "ta", "C", "tc",
       "Les deux activités doivent porter sur la même discipline."},
      {"other weekly hours", "A", "ta", "D", "td",
       "Les deux activités doivent avoir le même nombre d'heures pour être permutées."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = permutation_school();
    EXPECT_EQ(permute_teacher_activities(project, c.a, c.ta, c.b, c.tb).error().text, c.text);
    // A refusal must leave the whole project as it was, timetable included, so it is compared with
    // a freshly built one.
    EXPECT_EQ(project, permutation_school());
  }
}

TEST(PermuteTeacherActivities, ExchangesTheTeachersAndLeavesTheTimetable) {
  // Three one-period blocks against one block of three: the same weekly hours.
  model::Institution project = permutation_school();
  ASSERT_TRUE(permute_teacher_activities(project, "A", "ta", "B", "tb").ok());
  // The incoming teacher takes the position of the outgoing one: tb replaces ta at index 0 and
  // helper stays at index 1.
  EXPECT_EQ(activity_named(project, "A").teacher_ids, (std::vector<std::string>{"tb", "helper"}));
  EXPECT_EQ(activity_named(project, "B").teacher_ids, std::vector<std::string>{"ta"});
  EXPECT_EQ(project.last_generation, permutation_school().last_generation);

  // A teacher of both activities, given as teacher A, ends up twice in activity B.
  model::Institution both = permutation_school();
  // E holds {ta, te} and gives te away for ta. The replacement does not look for a ta already in
  // the list, so E becomes {ta, ta} while A becomes {te, helper}.
  ASSERT_TRUE(permute_teacher_activities(both, "E", "te", "A", "ta").ok());
  EXPECT_EQ(activity_named(both, "E").teacher_ids, (std::vector<std::string>{"ta", "ta"}));
  EXPECT_EQ(activity_named(both, "A").teacher_ids, (std::vector<std::string>{"te", "helper"}));
}

// Detaching removes all entries equal to the class, but an activity whose only class it is keeps
// it. A class it does not hold changes nothing in the list.
TEST(DetachClassFromActivity, RemovesOneOfSeveralClassesAndReconcilesTheTimetable) {
  const struct {
    const char* name;
    std::vector<std::string> sets;
    const char* detached;
    std::vector<std::string> left;
  } kCases[] = {
      {"one of two", {"c1", "c2"}, "c1", {"c2"}},
      {"every entry of it", {"c1", "c2", "c1"}, "c1", {"c2"}},
      {"the only one stays", {"c1"}, "c1", {"c1"}},
      {"a class it does not hold", {"c1", "c2"}, "c3", {"c1", "c2"}},
  };
  // The timetable still holds a placement of a course deleted since: reconciliation drops it.
  const auto school = [](std::vector<std::string> sets) {
    return with_timetable(SchoolBuilder().grid(1, 2).activity(lesson("a", {"T"}, sets)).build(),
                          {placed("a", 0, 0, 0), placed("gone", 0, 0, 1)});
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = school(c.sets);
    detach_class_from_activity(project, "a", c.detached);
    EXPECT_EQ(project.activities[0].student_set_ids, c.left);
    // This holds for the rows that detach nothing too: the stale placement is dropped whenever the
    // activity exists, whether or not its classes changed.
    EXPECT_EQ(project.last_generation->placements, std::vector{placed("a", 0, 0, 0)});
    EXPECT_EQ(project.last_generation->score, 100.0);
  }
  model::Institution unknown = school({"c1", "c2"});
  detach_class_from_activity(unknown, "nobody", "c1");
  // An unknown activity stops the call before reconciliation, so even the stale "gone" placement
  // must still be there.
  EXPECT_EQ(unknown, school({"c1", "c2"}));
}

}  // namespace
}  // namespace vorne::scheduler::editing::testing
