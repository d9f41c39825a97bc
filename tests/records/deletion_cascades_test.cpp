/*
 * Deletes records from whole projects and checks that their references go while the rest stays.
 * One test sweeps a realistic fixture and searches its serialised text for the deleted id; the
 * others build small schools and compare exact fields or the entire project. The timetable is
 * followed in two ways: deleting a room reconciles it with the project even for an unknown id,
 * whereas deleting a course only takes out that course's own entries. Subjects are the one kind
 * whose deletion can be refused here, so a course that teaches one has to go first.
 */
#include "records/deletion_cascades.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "records/activity_edits.hpp"
#include "school_builder.hpp"

namespace vorne::records {
namespace {

using scheduler::testing::block;
using scheduler::testing::fixture_project;
using scheduler::testing::lesson;
using scheduler::testing::SchoolBuilder;

// Every text of the document, values and object keys, outside the two histories, which keep the
// past as it was.
void collect_texts(const json::Value& value, std::vector<std::string>& texts) {
  // Each accessor gives a null pointer when the value is of another type, so numbers, booleans and
  // nulls add nothing to the list.
  if (const std::string* text = value.as_string()) texts.push_back(*text);
  if (const json::Array* elements = value.as_array()) {
    for (const json::Value& element : *elements) collect_texts(element, texts);
  }
  if (const json::Object* members = value.as_object()) {
    for (const json::Member& member : *members) {
      // The skip goes by key at whatever depth it occurs, and leaves out the key along with its
      // content. The sweep compares both histories for equality instead.
      if (member.key == "generation_history" || member.key == "surveillance_generation_history") {
        continue;
      }
      // Ids can serve as keys as well as values: hours_by_level, for one, maps the id of a level
      // to its hours. A search of the values alone would miss such a leftover.
      texts.push_back(member.key);
      collect_texts(member.value, texts);
    }
  }
}

std::vector<std::string> document_texts(const model::Institution& project) {
  std::vector<std::string> texts;
  // Going through the writer means that a field added to the model is searched as soon as it is
  // written, with no list of fields to maintain here.
  collect_texts(json::parse_value(model::write_institution_pretty(project)).value(), texts);
  return texts;
}

// Deleting any teacher, unused subject, room or student set of the realistic fixture leaves
// nothing that names it: not a course, rule, other record, timetable or invigilation record.
TEST(DeletionCascades, LeaveNoReferenceToTheDeletedRecordInTheFixture) {
  const model::Institution fixture = fixture_project();
  // Without a timetable and an invigilation plan in the fixture, the sweep would pass without
  // having tested the references they hold.
  ASSERT_TRUE(fixture.last_generation && fixture.last_surveillance_generation);
  using Delete = std::function<void(model::Institution&, const std::string&)>;
  // The target owns a copy of its id, and the function type returns nothing, so deletes of the
  // same shape can share one list.
  struct Target {
    std::string id;
    Delete erase;
  };
  std::vector<Target> targets;
  for (const auto& teacher : fixture.teachers) targets.push_back({teacher.id, delete_teacher});
  for (const auto& room : fixture.rooms) targets.push_back({room.id, delete_room});
  for (const auto& set : fixture.student_sets) targets.push_back({set.id, delete_student_set});
  // A subject can only go once no course teaches it: its courses go first.
  for (const auto& subject : fixture.subjects) {
    // Deleting a subject needs a wrapper because it returns a status and requires that no course
    // still uses the subject.
    targets.push_back({subject.id, [](model::Institution& project, const std::string& id) {
                         std::vector<std::string> courses;
                         // The ids are gathered before the first delete, since delete_activity
                         // shortens project.activities and would invalidate a loop running over
                         // it.
                         for (const auto& activity : project.activities) {
                           if (activity.subject_id == id) courses.push_back(activity.id);
                         }
                         for (const auto& course : courses) delete_activity(project, course);
                         // A failed ASSERT leaves only this lambda, not the test. The sweep goes
                         // on and the checks that follow still run for the target.
                         ASSERT_TRUE(delete_subject(project, id).ok());
                       }});
  }

  for (const Target& target : targets) {
    SCOPED_TRACE(target.id);
    const std::vector<std::string> before = document_texts(fixture);
    // Proves that the search can find this id at all. Texts are compared whole, so if the id were
    // written in another form, the count of 0 afterwards would mean nothing.
    ASSERT_NE(std::find(before.begin(), before.end(), target.id), before.end());
    // Every target starts from a fresh copy of the fixture. Otherwise an earlier delete could
    // already have removed the references that this one is meant to clear.
    model::Institution project = fixture;
    target.erase(project, target.id);
    const std::vector<std::string> after = document_texts(project);
    EXPECT_EQ(std::count(after.begin(), after.end(), target.id), 0);
    // An old result may go on naming the deleted record, so both histories must come out equal to
    // the fixture's rather than cleaned.
    EXPECT_EQ(project.generation_history, fixture.generation_history);
    EXPECT_EQ(project.surveillance_generation_history, fixture.surveillance_generation_history);
  }
}

TEST(DeleteSubject, IsRefusedWhileACourseTeachesIt) {
  // The course is not given a subject here; the refusal relies on lesson() assigning "maths" to
  // it.
  model::Institution project =
      SchoolBuilder().teacher("T", {"maths"}).activity(lesson("a", {"T"}, {"c"})).build();
  project.subjects.push_back({.id = "maths", .name = "Mathématiques"});
  // The copy shows that a refusal leaves the project whole: the check has to come before the first
  // change, or the teacher could lose the subject although it still exists.
  const model::Institution before = project;
  const Status refused = delete_subject(project, "maths");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().text,
            "Cette matière est utilisée par au moins une activité — modifiez ou supprimez "
            "l'activité avant de supprimer la matière.");
  EXPECT_EQ(project, before);

  // With the course gone the same call succeeds, and it also takes "maths" out of the teacher's
  // subjects. A teacher's qualification therefore does not block the delete; a course does.
  delete_activity(project, "a");
  EXPECT_TRUE(delete_subject(project, "maths").ok());
  EXPECT_TRUE(project.subjects.empty());
  EXPECT_TRUE(project.teachers[0].subject_ids.empty());
}

TEST(DeleteSubject, LeavesADayOffOfSeveralSubjectsWithTheOthers) {
  // The builder numbers its rules c0, c1 and c2. Taking out "maths" leaves c0 with {"svt", "pc"}
  // and its count of 2, empties c1, which is then removed, and does not touch c2. Two rules
  // remain, the second still under the id c2.
  model::Institution project = SchoolBuilder()
                                   .rule(model::SubjectTeachersDayOff{{"svt", "maths", "pc"}, 2})
                                   .rule(model::SubjectTeachersDayOff{{"maths"}, 3})
                                   .rule(model::SubjectTeachersDayOff{{"svt"}, 4})
                                   .build();
  ASSERT_TRUE(delete_subject(project, "maths").ok());
  ASSERT_EQ(project.constraints.size(), 2u);
  EXPECT_EQ(project.constraints[0].kind,
            model::ConstraintKind(model::SubjectTeachersDayOff{{"svt", "pc"}, 2}));
  EXPECT_EQ(project.constraints[1].id, "c2");
}

TEST(DeleteStudentSet, DeletesALevelAloneAndItsClassesBecomeTopLevel) {
  // Indices matter below: the level "6e" is set 0, its classes are 1 and 2, and the option group
  // is 3. Once the level is deleted, each of the others moves down by one.
  model::Institution project = SchoolBuilder()
                                   .set("6e", model::StudentSetLevel::Year)
                                   .set("6eA")
                                   .set("6eB")
                                   .set("option", model::StudentSetLevel::Group, {"6eA", "6e"})
                                   .activity(lesson("a", {"T"}, {"6eA", "6e"}))
                                   .build();
  project.student_sets[1].parent_id = "6e";
  project.student_sets[2].parent_id = "6e";
  project.rooms.push_back({.id = "salle", .main_class_id = "6e"});
  project.subjects.push_back({.id = "maths", .hours_by_level = {{"6e", 5}, {"6eA", 4}}});
  // The level is listed twice so that a delete that stops at the first occurrence fails. Only
  // "6eA" may remain.
  project.teachers.push_back({.id = "T", .assigned_class_ids = {"6e", "6eA", "6e"}});

  delete_student_set(project, "6e");
  ASSERT_EQ(project.student_sets.size(), 3u);
  // The classes survive the deletion of their level and lose their parent. The group, the course
  // and the teacher keep "6eA" and drop "6e" alone.
  EXPECT_EQ(project.student_sets[0].id, "6eA");
  EXPECT_FALSE(project.student_sets[0].parent_id);
  EXPECT_FALSE(project.student_sets[1].parent_id);
  EXPECT_EQ(project.student_sets[2].member_class_ids, std::vector<std::string>{"6eA"});
  EXPECT_EQ(project.activities[0].student_set_ids, std::vector<std::string>{"6eA"});
  EXPECT_EQ(project.teachers[0].assigned_class_ids, std::vector<std::string>{"6eA"});
  EXPECT_FALSE(project.rooms[0].main_class_id) << "no home room names a deleted class";
  // The hours are keyed by set id, so the entry for "6e" goes with its 5 hours, and the 4 hours of
  // "6eA" stay.
  EXPECT_EQ(project.subjects[0].hours_by_level, (model::CountMap{{"6eA", 4}}));
}

// The references of each record kind, and a bystander that names another record and stays.
TEST(DeletionCascades, RemoveTheReferencesOfEachKindAndKeepTheOthers) {
  // Returns a new, identical school on each call. A case calls it twice, once for the delete and
  // once for the expected result, so the two projects differ only by the changes applied to them.
  const auto school = [] {
    model::Institution project = SchoolBuilder()
                                     .grid(2, 2)
                                     .teacher("T1")
                                     .teacher("T2")
                                     .room("r1")
                                     .room("r2")
                                     .set("c1")
                                     .set("c2", model::StudentSetLevel::Class, {}, "v1")
                                     .vacation("v1", {})
                                     .vacation("v2", {})
                                     .activity(lesson("a", {"T1", "T2", "T1"}, {"c1"}))
                                     .activity(lesson("b", {"T1"}, {"c2"}))
                                     .rule(model::TeacherMaxDaysPerWeek{"T1", 4})
                                     .rule(model::TeacherMaxDaysPerWeek{"T2", 4})
                                     .rule(model::RoomNotAvailable{"r1", {}})
                                     .build();
    // Room "r1" is referenced as a fixed room, as a preferred room, in a rule and in a placement;
    // "r2" sits beside it in the first three roles or their like and must survive.
    project.activities[0].room_id = "r1";
    project.activities[0].preferred_room_ids = {"r2", "r1"};
    project.activities[1].room_id = "r2";
    // Both courses are placed and the score is full, so reconciling has nothing of its own to
    // change. What differs after a delete comes from the deleted record.
    project.last_generation = model::GenerationResult{
        .placements = {{"a", 0, {0, 0}, "r1"}, {"b", 0, {1, 1}, "r2"}}, .score = 100.0};
    return project;
  };
  using Change = std::function<void(model::Institution&)>;
  const struct {
    const char* name;
    Change erase;
    // Written by hand as direct edits, without calling the code under test. Comparing whole
    // projects then also catches a change that nobody listed.
    Change expected;  // applied to the school: the project the delete must leave
  } kCases[] = {
      {"a teacher, the only teacher of a course",
       [](auto& project) { delete_teacher(project, "T1"); },
       [](auto& project) {
         project.teachers.erase(project.teachers.begin());
         // "T1" stood twice in this course, before and after "T2", and both occurrences go.
         project.activities[0].teacher_ids = {"T2"};
         // A course that loses its only teacher is kept with an empty list; it is not deleted
         // along with the teacher.
         project.activities[1].teacher_ids = {};
         project.constraints.erase(project.constraints.begin());
       }},
      {"a room, the fixed room of a course", [](auto& project) { delete_room(project, "r1"); },
       [](auto& project) {
         project.rooms.erase(project.rooms.begin());
         project.activities[0].room_id.reset();
         project.activities[0].preferred_room_ids = {"r2"};
         project.constraints.pop_back();
         project.last_generation->placements[0].room_id.reset();  // the slot stays
       }},
      {"a vacation", [](auto& project) { delete_vacation(project, "v1"); },
       [](auto& project) {
         project.vacations.erase(project.vacations.begin());
         project.student_sets[1].vacation_id.reset();
       }},
      {"an id no record has", [](auto& project) { delete_teacher(project, "inconnu"); },
       [](auto&) {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = school();
    c.erase(project);
    model::Institution expected = school();
    c.expected(expected);
    EXPECT_EQ(project, expected);
  }
}

// An unknown id removes nothing, but the timetable is still brought in line with the project.
TEST(DeletionCascades, ReconcileEvenWhenNothingIsRemoved) {
  model::Institution project =
      SchoolBuilder().grid(1, 2).activity(lesson("a", {"T"}, {"c"})).build();
  // The placement names a course that does not exist, while the real course "a" is neither placed
  // nor listed. Reconciling must correct both: "gone" disappears and "a" becomes unplaced.
  project.last_generation =
      model::GenerationResult{.placements = {{"gone", 0, {0, 0}, std::nullopt}}};
  delete_room(project, "inconnu");
  EXPECT_TRUE(project.last_generation->placements.empty());
  EXPECT_EQ(project.last_generation->unplaced_activity_ids, std::vector<std::string>{"a"});
  EXPECT_EQ(project.last_generation->score, 0.0);
}

// Builds a school where both blocks of "b" are placed and "a" is left out. The caller supplies the
// unplaced ids and their explanations, two lists matched by position. Of the two rules, c0 names
// "a" and c1 does not.
model::Institution with_unplaced(std::vector<std::string> ids, std::vector<std::string> texts) {
  model::Institution project = SchoolBuilder()
                                   .grid(1, 4)
                                   .activity(lesson("a", {"T1"}, {"c"}, {block(1), block(1)}))
                                   .activity(lesson("b", {"T2"}, {"c"}, {block(1), block(1)}))
                                   .rule(model::ActivitiesNotSameDay{"b", "a"})
                                   .rule(model::ActivitiesNotSameDay{"b", "z"})
                                   .build();
  project.last_generation = model::GenerationResult{
      .placements = {{"b", 0, {0, 0}, std::nullopt}, {"b", 1, {0, 1}, std::nullopt}},
      .unplaced_activity_ids = std::move(ids),
      .soft_violations = 3,
      .score = 50.0,
      .unplaced_explanations = std::move(texts)};
  project.attendance_exceptions.push_back({.id = "e1", .activity_id = "a", .date = "2025-10-06"});
  return project;
}

// Explanations are removed by position only when the lists have the same length. Ids {a, x, a}
// with texts {1, 2, 3} lose positions 0 and 2, leaving x and 2. With only {1, 2} the pairs are
// uncertain, so the ids are filtered and both texts stay.
TEST(DeleteActivity, TakesItsEntriesOutOfTheTimetableWithoutReconciling) {
  const struct {
    const char* name;
    std::vector<std::string> ids, texts;
    std::vector<std::string> ids_left, texts_left;
  } kCases[] = {
      {"aligned lists lose both entries of its two blocks",
       {"a", "x", "a"},
       {"1", "2", "3"},
       {"x"},
       {"2"}},
      {"entries before the course's stay where they are", {"x", "a"}, {"2", "1"}, {"x"}, {"2"}},
      {"more ids than explanations: the ids only", {"a", "x", "a"}, {"1", "2"}, {"x"}, {"1", "2"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = with_unplaced(c.ids, c.texts);
    delete_activity(project, "a");
    ASSERT_EQ(project.activities.size(), 1u);
    ASSERT_EQ(project.constraints.size(), 1u);
    EXPECT_EQ(project.constraints[0].id, "c1") << "the rule naming the course went";
    const model::GenerationResult& result = *project.last_generation;
    // Both placements belong to "b", so the delete must leave them alone.
    EXPECT_EQ(result.placements.size(), 2u);
    EXPECT_EQ(result.unplaced_activity_ids, c.ids_left);
    EXPECT_EQ(result.unplaced_explanations, c.texts_left);
    // The last unplaced course gone, the timetable is whole again; "x" names no course, and
    // without a reconciliation it stays listed.
    EXPECT_EQ(result.score, 100.0);
    // The count of soft violations comes from the generation and is not worked out again here,
    // even though a rule has just been removed.
    EXPECT_EQ(result.soft_violations, 3u);
    EXPECT_EQ(project.attendance_exceptions.size(), 1u) << "the follow-up keeps its record";
  }
}

}  // namespace
}  // namespace vorne::records
