/*
 * Class files, already read into rows, are imported into a small in-memory school, and both the
 * changed project and the returned report are checked. A job pairs a class id with its rows, and
 * import_batch changes the project in place. With replacement, the old courses of the imported
 * classes go, along with courses of no class and unused teachers or subjects whose names look cut;
 * rules and placements that mention something removed go with it. Without replacement, rows are
 * added beside what is there, except for duplicates. Order counts throughout, since ids and
 * messages are compared as lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "import/import.hpp"
#include "import_fixture.hpp"

namespace vorne::import {
namespace {

using testing::activity_with_id;
using testing::add_placed_course;
using testing::counting_ids;
using testing::row;
using testing::small_school;

BatchImportResult run_batch(model::Institution& project, std::vector<model::ImportClassJob> jobs,
                            bool replace_existing) {
  // Each run gets its own counting_ids(), so the ids given to new objects do not depend on the
  // tests that ran before.
  Result<BatchImportResult> imported =
      import_batch(project, std::move(jobs), replace_existing, counting_ids());
  EXPECT_TRUE(imported.ok()) << (imported.ok() ? "" : imported.error().text);
  // A failed import is recorded as a test failure and replaced by an empty report, so the calling
  // test goes on without reading a value that is not there.
  return imported.ok() ? std::move(imported).value() : BatchImportResult{};
}

// The ids come in project order, so comparing them also checks that the surviving courses keep
// their order.
std::vector<std::string> activity_ids(const model::Institution& project) {
  std::vector<std::string> ids;
  for (const auto& activity : project.activities) ids.push_back(activity.id);
  return ids;
}

std::vector<std::string> rule_ids(const model::Institution& project) {
  std::vector<std::string> ids;
  for (const auto& rule : project.constraints) ids.push_back(rule.id);
  return ids;
}

// 6e A's courses, its group's, its subgroup's, one shared with 6e B, one of 6e B and one of no
// class, all placed, with rules between them.
model::Institution school_with_courses() {
  model::Institution project = small_school();
  add_placed_course(project, "a-6a", "s-maths", {"t-diop"}, {"c-6a"}, 0, 0);
  add_placed_course(project, "a-shared", "s-hg", {"t-fall"}, {"c-6a", "c-6b"}, 0, 1);
  add_placed_course(project, "a-group", "s-svt", {"t-diop"}, {"g-6a"}, 1, 0);
  add_placed_course(project, "a-sub", "s-svt", {"t-diop"}, {"sg-6a"}, 1, 1);
  add_placed_course(project, "a-none", "s-maths", {"t-diop"}, {}, 2, 0);
  add_placed_course(project, "a-6b", "s-maths", {"t-diop"}, {"c-6b"}, 2, 1);
  // A rule about two courses lives only as long as both do. With 6e A replaced, a-6a takes the
  // first rule with it and a-none the third, while the second stays because a-shared only loses a
  // class. The false in the third rule does not spare it.
  project.constraints = {
      {"removed-with-6a", model::ActivitiesNotSameDay{"a-6a", "a-6b"}, true},
      {"shared-stays", model::ActivitiesNotSameDay{"a-shared", "a-6b"}, true},
      {"removed-without-class", model::ActivitiesNotSameDay{"a-6b", "a-none"}, false},
  };
  return project;
}

TEST(ImportBatch, ReplacesTheCoursesOfTheClassesAndOfTheirGroups) {
  model::Institution project = school_with_courses();
  // The job carries no rows, so whatever changes comes from the removal alone.
  const BatchImportResult result = run_batch(project, {{"c-6a", {}}}, true);
  EXPECT_EQ(result.courses_removed, 2u);  // a-6a and a-group; a-none had no class to lose
  // Six courses become three although only two are counted as removed, since a-none goes
  // uncounted. a-sub stays: the replacement reaches the group g-6a but not the subgroup sg-6a.
  EXPECT_EQ(activity_ids(project), (std::vector<std::string>{"a-shared", "a-sub", "a-6b"}));
  // A course shared with a class that is not imported is kept and only loses the imported class.
  EXPECT_EQ(activity_with_id(project, "a-shared")->student_set_ids,
            std::vector<std::string>{"c-6b"});
  EXPECT_EQ(rule_ids(project), std::vector<std::string>{"shared-stays"});
  std::vector<std::string> placed;
  // The last generated timetable has to follow, or it would still place courses that no longer
  // exist.
  for (const auto& placement : project.last_generation->placements) {
    placed.push_back(placement.activity_id);
  }
  EXPECT_EQ(placed, (std::vector<std::string>{"a-shared", "a-sub", "a-6b"}));
  ASSERT_EQ(result.classes.size(), 1u);
  EXPECT_EQ(result.classes[0].student_set_id, "c-6a");
  EXPECT_EQ(result.classes[0].sessions_imported, 0u);
}

// Option groups linked to their classes by `member_class_ids` (no parent): a group is replaced
// with its classes when every member class is imported, kept and named when one is not.
TEST(ImportBatch, ReplacesOptionGroupsWhoseClassesAreAllImported) {
  const auto group = [](std::string id, std::string name, std::vector<std::string> members) {
    return model::StudentSet{.id = std::move(id),
                             .name = std::move(name),
                             .parent_id = std::nullopt,
                             .level = model::StudentSetLevel::Group,
                             .member_class_ids = std::move(members)};
  };
  // With both classes, a-6a, a-esp, a-ar-6a and a-6b go, which makes 4. With 6e A alone, a-6a and
  // a-ar-6a go, which makes 2, and the Spanish group is named because 6e B still needs it. With 6e
  // B alone, only a-6b goes; the Arabic group is kept without being named, as none of its classes
  // is imported. A group without members is left alone in all three rows.
  const struct {
    std::vector<std::string> jobs;
    std::vector<std::string> kept_courses;
    std::uint64_t removed;
    std::vector<std::string> groups_kept;
  } kCases[] = {
      {{"c-6a", "c-6b"}, {"a-empty-group"}, 4, {}},
      {{"c-6a"}, {"a-esp", "a-empty-group", "a-6b"}, 2, {"Espagnol 6e A/B"}},
      {{"c-6b"}, {"a-6a", "a-esp", "a-ar-6a", "a-empty-group"}, 1, {"Espagnol 6e A/B"}},
  };
  for (const auto& test : kCases) {
    // Rebuilt for each row, because the import changes the project it is given.
    model::Institution project = small_school();
    project.student_sets.push_back(group("og-esp", "Espagnol 6e A/B", {"c-6a", "c-6b"}));
    project.student_sets.push_back(group("og-ar", "Arabe 6e A", {"c-6a"}));
    project.student_sets.push_back(group("og-empty", "Groupe sans classe", {}));
    add_placed_course(project, "a-6a", "s-maths", {"t-diop"}, {"c-6a"}, 0, 0);
    add_placed_course(project, "a-esp", "s-hg", {"t-fall"}, {"og-esp"}, 1, 0);
    add_placed_course(project, "a-ar-6a", "s-svt", {"t-diop"}, {"og-ar"}, 1, 1);
    add_placed_course(project, "a-empty-group", "s-svt", {"t-fall"}, {"og-empty"}, 2, 1);
    add_placed_course(project, "a-6b", "s-maths", {"t-fall"}, {"c-6b"}, 3, 1);
    std::vector<model::ImportClassJob> jobs;
    for (const auto& id : test.jobs) jobs.push_back({id, {}});
    const BatchImportResult result = run_batch(project, std::move(jobs), true);
    // The number of jobs is printed as well because the first two rows both start with c-6a.
    EXPECT_EQ(activity_ids(project), test.kept_courses) << test.jobs.size() << " " << test.jobs[0];
    EXPECT_EQ(result.courses_removed, test.removed) << test.jobs[0];
    EXPECT_EQ(result.groups_kept, test.groups_kept) << test.jobs[0];
  }
}

// Three classes of one level share their LV2 option group; one class's file imported alone with
// replacement keeps the group (two of its classes stay) and must not add the file's LV2 courses
// beside it: the class's LV2 hours are the group's.
TEST(ImportBatch, APartialImportDoesNotAddTheSubjectsOfAKeptGroupAgain) {
  model::Institution project = small_school();
  project.student_sets.push_back({.id = "c-6c",
                                  .name = "6e C",
                                  .parent_id = "niv-6",
                                  .level = model::StudentSetLevel::Class});
  project.student_sets.push_back({.id = "og-lv2",
                                  .name = "LV2 6e",
                                  .parent_id = std::nullopt,
                                  .level = model::StudentSetLevel::Group,
                                  .member_class_ids = {"c-6a", "c-6b", "c-6c"}});
  project.subjects.push_back({"s-esp", "Espagnol", "ESP", "#000000", {}});
  project.subjects.push_back({"s-ar", "Arabe", "AR", "#000000", {}});
  project.teachers.push_back({.id = "t-esp", .name = "Rama Ba", .subject_ids = {"s-esp"}});
  project.teachers.push_back({.id = "t-ar", .name = "Omar Ly", .subject_ids = {"s-ar"}});
  add_placed_course(project, "a-esp-1", "s-esp", {"t-esp"}, {"og-lv2"}, 1, 0);
  add_placed_course(project, "a-esp-2", "s-esp", {"t-esp"}, {"og-lv2"}, 2, 0);
  add_placed_course(project, "a-ar-1", "s-ar", {"t-ar"}, {"og-lv2"}, 1, 0);
  add_placed_course(project, "a-ar-2", "s-ar", {"t-ar"}, {"og-lv2"}, 2, 0);
  add_placed_course(project, "a-6c", "s-maths", {"t-diop"}, {"c-6c"}, 0, 0);
  // The project is captured by reference, so the same counter serves before and after the import.
  const auto activities_of = [&](const std::string& subject) {
    return std::count_if(project.activities.begin(), project.activities.end(),
                         [&](const model::Activity& a) { return a.subject_id == subject; });
  };
  // Confirms the starting point, so that a count of 2 after the import means that nothing was
  // added.
  ASSERT_EQ(activities_of("s-esp"), 2);
  ASSERT_EQ(activities_of("s-ar"), 2);

  // The file writes the LV2 courses as parallel rows, as PLANETE does.
  const BatchImportResult result = run_batch(
      project,
      {{"c-6c",
        {row(0, 0, 1, "Maths", "Awa Diop"), row(1, 0, 1, "ESPAGNOL", "Rama Ba"),
         row(1, 0, 1, "Arabe", "Omar Ly"), row(2, 0, 1, "Espagnol", "Rama Ba"),
         row(2, 0, 1, "ARABE", "Omar Ly")}}},
      true);
  EXPECT_EQ(activities_of("s-esp"), 2);
  EXPECT_EQ(activities_of("s-ar"), 2);
  EXPECT_EQ(result.groups_kept, std::vector<std::string>{"LV2 6e"});
  ASSERT_EQ(result.classes.size(), 1u);
  // Of the five rows only Maths is added; the other four are covered by the kept group.
  EXPECT_EQ(result.classes[0].sessions_imported, 1u);
  // The reason names the kept group and the other classes that hold it back, leaving out 6e C,
  // whose file is being imported.
  const std::string kept =
      " : heures déjà données à la classe par le groupe « LV2 6e », gardé car il sert aussi "
      "6e A, 6e B — cours du fichier non ajouté.";
  // One reason per skipped row, in file order and with the file's own spelling of the subject.
  EXPECT_EQ(result.classes[0].skip_reasons,
            (std::vector<std::string>{"ESPAGNOL (Rama Ba)" + kept, "Arabe (Omar Ly)" + kept,
                                      "Espagnol (Rama Ba)" + kept, "ARABE (Omar Ly)" + kept}));
  // The old a-6c is gone, and the Maths row comes back as a new course at the end of the list.
  EXPECT_EQ(activity_ids(project), (std::vector<std::string>{"a-esp-1", "a-esp-2", "a-ar-1",
                                                             "a-ar-2", "id-3"}));
}

TEST(ImportBatch, WithoutJobsStillClearsCoursesWithoutClassAndReconciles) {
  model::Institution project = school_with_courses();
  const BatchImportResult result = run_batch(project, {}, true);
  // Only a-none goes, and as in the test with a job it is not counted as a replaced course.
  EXPECT_EQ(result.courses_removed, 0u);
  EXPECT_TRUE(result.classes.empty());
  EXPECT_EQ(activity_ids(project),
            (std::vector<std::string>{"a-6a", "a-shared", "a-group", "a-sub", "a-6b"}));
  // One placement fewer than the six courses that the school starts with.
  EXPECT_EQ(project.last_generation->placements.size(), 5u);
  EXPECT_EQ(rule_ids(project), (std::vector<std::string>{"removed-with-6a", "shared-stays"}));
}

TEST(ImportBatch, WithoutReplacementAddsBesideTheOldCourses) {
  model::Institution project = school_with_courses();
  // The Maths row meets a-6a, which has the same class, subject, teacher and position (0, 0), so
  // it is dropped as a duplicate. The HG row at (2, 2) meets nothing and is added.
  const BatchImportResult result = run_batch(
      project, {{"c-6a", {row(0, 0, 1, "Maths", "Awa Diop"), row(2, 2, 1, "HG", "Moussa Fall")}}},
      false);
  EXPECT_EQ(result.courses_removed, 0u);
  EXPECT_TRUE(result.teachers_removed.empty() && result.subjects_removed.empty());
  ASSERT_EQ(result.classes.size(), 1u);
  EXPECT_EQ(result.classes[0].sessions_imported, 1u);
  EXPECT_EQ(result.classes[0].skip_reasons,
            std::vector<std::string>{"Maths (Awa Diop) : séance déjà présente pour cette classe "
                                     "sur ce créneau — doublon ignoré."});
  // Six old courses and one new one: without replacement even a-none, which has no class, stays.
  EXPECT_EQ(project.activities.size(), 7u);
}

TEST(ImportBatch, RemovesUnusedTeachersNamedWithAnOpenHoursFigure) {
  model::Institution project = small_school();
  const auto teacher = [](std::string id, std::string name) {
    return model::Teacher{.id = std::move(id), .name = std::move(name)};
  };
  // What marks a damaged name is a bracket that opens on a number of hours and is not closed.
  // "Ndiaye (4h)" is closed and "Gaye (h4" does not start with a digit, so both stay. "Faye (4h"
  // has the damaged form but is protected by the course added below.
  project.teachers = {teacher("t1", "Diallo (4h"),   teacher("t2", "Ba (2,5 h"),
                      teacher("t3", "Sow (4 h 30"),  teacher("t4", "Ndiaye (4h)"),
                      teacher("t5", "Gaye (h4"),     teacher("t6", "Faye (4h"),
                      teacher("t7", "Awa Diop")};
  add_placed_course(project, "kept", "s-maths", {"t6"}, {"c-6b"}, 0, 0);
  // Both rules have the same form, so the difference in the result comes only from t1 being
  // removed while t4 is kept.
  project.constraints = {{"about-t1", model::TeacherNotAvailable{"t1", {{0, 1}}}, true},
                         {"about-t4", model::TeacherNotAvailable{"t4", {{0, 1}}}, true}};
  // The clean-up of names depends on the replacement flag and not on the jobs, so an empty list is
  // enough to run it.
  const BatchImportResult result = run_batch(project, {}, true);
  EXPECT_EQ(result.teachers_removed,
            (std::vector<std::string>{"Diallo (4h", "Ba (2,5 h", "Sow (4 h 30"}));
  std::vector<std::string> left;
  for (const auto& kept : project.teachers) left.push_back(kept.id);
  EXPECT_EQ(left, (std::vector<std::string>{"t4", "t5", "t6", "t7"}));
  EXPECT_EQ(rule_ids(project), std::vector<std::string>{"about-t4"});
}

TEST(ImportBatch, RemovesUnusedSubjectsWhoseNameWasCutShort) {
  model::Institution project = small_school();
  const auto subject = [](std::string id, std::string name) {
    return model::Subject{.id = std::move(id), .name = std::move(name), .short_name = "X"};
  };
  // A name counts as cut when it is the beginning of exactly one longer name, has at least 12
  // bytes and no course uses it. The sizes given beside the names take é as one byte, although
  // UTF-8 stores it in two: "Histoire-Géo" is 12 by that count and 13 as stored.
  project.subjects = {
      subject("svt", "Sciences de la Vie et de la Terre"),
      subject("svt-cut", "Sciences de la Vi"),        // 17 bytes: removed
      subject("hg", "Histoire-Géographie"),
      subject("hg-12", "Histoire-Géo"),               // 12 bytes: removed
      subject("hg-11", "Histoire-Gé"),                // 11 bytes: kept
      subject("pc-1", "Physique-Chimie appliquée"),
      subject("pc-2", "Physique-Chimie avancée"),
      subject("pc", "Physique-Chimie"),               // begins two longer keys: kept
      subject("ma", "Mathématiques générales"),
      subject("ma-cut", "Mathématiques géné"),        // taught: kept
  };
  // Being listed by a teacher does not count as use, unlike a course: svt-cut and hg-12 are
  // removed all the same, and their ids must then leave this list.
  project.teachers[0].subject_ids = {"svt-cut", "hg", "hg-12"};
  add_placed_course(project, "taught", "ma-cut", {"t-diop"}, {"c-6b"}, 0, 0);
  // One rule for a subject that goes and one for a subject that stays, to show that only the first
  // is dropped with its subject.
  project.constraints = {{"about-cut", model::SubjectAvoidSlots{"svt-cut", {{0, 1}}}, true},
                         {"about-hg", model::SubjectAvoidSlots{"hg", {{0, 1}}}, true}};
  const BatchImportResult result = run_batch(project, {}, true);
  EXPECT_EQ(result.subjects_removed,
            (std::vector<std::string>{"Sciences de la Vi", "Histoire-Géo"}));
  std::vector<std::string> left;
  for (const auto& kept : project.subjects) left.push_back(kept.id);
  EXPECT_EQ(left,
            (std::vector<std::string>{"svt", "hg", "hg-11", "pc-1", "pc-2", "pc", "ma", "ma-cut"}));
  EXPECT_EQ(project.teachers[0].subject_ids, std::vector<std::string>{"hg"});
  EXPECT_EQ(rule_ids(project), std::vector<std::string>{"about-hg"});
}

TEST(ImportBatch, LaterClassesFindWhatEarlierOnesCreated) {
  model::Institution project = small_school();
  // The second file writes the same subject and teacher without the accent and in capitals. They
  // must match what the first file has just created, so only one of each is reported as created.
  const BatchImportResult result =
      run_batch(project,
                {{"c-6a", {row(0, 0, 1, "Anglais", "Ndèye Sarr")}},
                 {"c-6b", {row(0, 0, 1, "ANGLAIS", "Ndeye Sarr"), row(3, 0, 1, "x", "y")}}},
                false);
  EXPECT_EQ(result.subjects_created, std::vector<std::string>{"Anglais"});
  EXPECT_EQ(result.teachers_created, std::vector<std::string>{"Ndèye Sarr"});
  // The same lesson at the same position for both classes becomes one shared course, not two. It
  // still counts as an imported session for 6e B.
  ASSERT_EQ(project.activities.size(), 1u);
  EXPECT_EQ(project.activities[0].student_set_ids, (std::vector<std::string>{"c-6a", "c-6b"}));
  ASSERT_EQ(result.classes.size(), 2u);
  EXPECT_EQ(result.classes[1].student_set_id, "c-6b");
  EXPECT_EQ(result.classes[1].sessions_imported, 1u);
  // A row outside the timetable grid is skipped before its names are used: neither "x" nor "y"
  // appears among the created subjects and teachers.
  EXPECT_EQ(result.classes[1].skip_reasons,
            std::vector<std::string>{"x (y) : créneau hors de la grille horaire actuelle."});
}

TEST(ImportBatch, RefusesOneClassTwiceBeforeChangingAnything) {
  model::Institution project = school_with_courses();
  // A full copy, so that the comparison at the end covers the whole project and not only its
  // courses.
  const model::Institution before = project;
  // Called directly because run_batch would record the expected refusal as a test failure. The
  // second job for c-6a has no rows and still counts as a duplicate; the check looks at class ids
  // alone.
  const Result<BatchImportResult> refused = import_batch(
      project, {{"c-6a", {row(0, 0, 1, "Maths", "Awa Diop")}}, {"c-6a", {}}}, true);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().text, "Une même classe est associée à plusieurs fichiers.");
  EXPECT_EQ(project, before);
}

TEST(ImportBatch, FailsWhenAClassOfALaterJobIsGone) {
  model::Institution project = school_with_courses();
  // The first job is valid, so the error has to come from the second one and fails the whole
  // batch. Only the error is checked here, so unlike the test above this one promises nothing
  // about the state of the project after the refusal.
  const Result<BatchImportResult> refused = import_batch(
      project, {{"c-6a", {row(0, 0, 1, "Maths", "Awa Diop")}}, {"c-gone", {}}}, true);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().text,
            "Classe introuvable — elle a peut-être été supprimée entretemps.");
}

}  // namespace
}  // namespace vorne::import
