/*
 * Feeds rows of one class's timetable to `import_class_sessions` and checks both the returned
 * `ClassImportResult` and the `Institution` it edits in place. The tests follow a row's way: it is
 * refused or accepted, its subject and teacher are found or created, it joins another class's
 * course or becomes an activity, and that activity is placed and locked or kept unplaced. Where a
 * test imports twice, the second call works on what the first one left. Expected ids such as
 * "id-1" depend on the order in which the import asks for them, so a change in that order shifts
 * them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "import/import.hpp"
#include "import_fixture.hpp"

namespace vorne::import {
namespace {

using testing::activity_with_id;
using testing::add_placed_course;
using testing::import_rows;
using testing::row;
using testing::small_school;

// The text stored in the timetable beside the id of a course left unplaced. It is the same
// whatever blocked the slot; the cause itself, such as a busy teacher, is told in
// `result.not_placed`.
constexpr const char* kImportExplanation =
    "Créneau d'origine du fichier importé déjà occupé — placez ce cours à la main ou utilisez "
    "« Compléter ».";

// The grid has three days and six periods, the break included. A row fits when its day is at most
// 2 and period + duration at most 6: period 4 for 2 ends at 6 and is imported, period 5 for 2 ends
// at 7 and is refused. A duration of 0 is refused even at period 0, and a name made of white space
// counts as missing.
TEST(ImportClassSessions, LeavesOutRowsOffTheGridOrWithoutAName) {
  // With a duration of 2, period + duration wraps round to 1 in 64 bits, which a plain comparison
  // with 6 would accept. The case holds the bounds check to a form that does not rest on that sum.
  constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();
  const struct {
    const char* name;
    model::ImportedSession row;
    const char* skipped;  // null: imported
  } kCases[] = {
      {"day past the grid, texts quoted untrimmed", row(3, 0, 1, "  Maths ", " Awa Diop "),
       "  Maths  ( Awa Diop ) : créneau hors de la grille horaire actuelle."},
      {"last day", row(2, 0, 1, "Maths", "Awa Diop"), nullptr},
      {"ends past the last period", row(0, 5, 2, "Maths", "Awa Diop"),
       "Maths (Awa Diop) : créneau hors de la grille horaire actuelle."},
      {"ends on the last period", row(0, 4, 2, "Maths", "Awa Diop"), nullptr},
      {"no period at the grid's end", row(0, 6, 0, "Maths", "Awa Diop"),
       "Maths (Awa Diop) : créneau hors de la grille horaire actuelle."},
      {"no period inside the grid", row(0, 0, 0, "Maths", "Awa Diop"),
       "Maths (Awa Diop) : créneau hors de la grille horaire actuelle."},
      {"period plus duration overflows", row(0, kHuge, 2, "Maths", "Awa Diop"),
       "Maths (Awa Diop) : créneau hors de la grille horaire actuelle."},
      {"subject of spaces only", row(0, 0, 1, "   ", "Awa Diop"),
       "Matière ou enseignant manquant sur une ligne importée."},
      {"empty teacher", row(0, 0, 1, "Maths", ""),
       "Matière ou enseignant manquant sur une ligne importée."},
      {"teacher of a no-break space", row(0, 0, 1, "Maths", "\u00a0"),
       "Matière ou enseignant manquant sur une ligne importée."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = small_school();
    const ClassImportResult result = import_rows(project, "c-6a", {c.row});
    // A refused row must leave no activity behind and is not counted, so the reason in
    // `skip_reasons` is its trace in the result. An accepted row gives one activity, whose id is
    // reported.
    if (c.skipped) {
      EXPECT_EQ(result.skip_reasons, std::vector<std::string>{c.skipped});
      EXPECT_EQ(result.sessions_imported, 0u);
      EXPECT_TRUE(project.activities.empty());
    } else {
      EXPECT_TRUE(result.skip_reasons.empty());
      EXPECT_EQ(result.sessions_imported, 1u);
      EXPECT_EQ(result.created_activity_ids.size(), 1u);
    }
  }
}

// Matching works on normalized keys. Name and short name are compared subject by subject in list
// order, which is why "hg" gives s-hg although a later subject is named HG. A prefix may run
// either way, but the shorter key needs at least 12 bytes: "histoire geo" has 12 and matches,
// "histoire ge" has 11 and makes a new subject. When two subjects begin with the key, neither is
// chosen and a subject is created.
TEST(ImportClassSessions, FindsSubjectsByNameShortNameOrOneLongPrefix) {
  const struct {
    const char* name;
    const char* subject_text;
    std::optional<model::Subject> extra;  // appended to the school's subjects
    const char* found;                    // null: created
  } kCases[] = {
      {"name in capitals", "MATHÉMATIQUES", std::nullopt, "s-maths"},
      {"short name, trimmed", "  maths ", std::nullopt, "s-maths"},
      {"short name of an earlier subject before the name of a later one", "hg",
       model::Subject{.id = "s-hg2", .name = "HG", .short_name = "X"}, "s-hg"},
      {"the row's key begins a subject's (18 bytes)", "Sciences de la vie", std::nullopt, "s-svt"},
      {"a subject's key begins the row's", "Mathématiques appliquées", std::nullopt, "s-maths"},
      {"prefix of 12 bytes", "Histoire geo", std::nullopt, "s-hg"},
      {"prefix of 11 bytes never matches", "Histoire ge", std::nullopt, nullptr},
      {"two subjects begin with the key", "Sciences de la vie",
       model::Subject{.id = "s-svs", .name = "Sciences de la vie et de la santé", .short_name = "SVS"},
       nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = small_school();
    // Appended last, so the school's own subjects keep their place and are met first in a search
    // by list order.
    if (c.extra) project.subjects.push_back(*c.extra);
    const std::size_t subjects_before = project.subjects.size();
    const ClassImportResult result =
        import_rows(project, "c-6a", {row(0, 0, 1, c.subject_text, "Awa Diop")});
    ASSERT_EQ(project.activities.size(), 1u);
    if (c.found) {
      EXPECT_EQ(project.activities[0].subject_id, c.found);
      EXPECT_TRUE(result.subjects_created.empty());
      continue;
    }
    // Stops here if nothing was created, because `back()` below would then be a subject the school
    // already had.
    ASSERT_EQ(project.subjects.size(), subjects_before + 1);
    const model::Subject& created = project.subjects.back();
    EXPECT_EQ(project.activities[0].subject_id, created.id);
    EXPECT_EQ(created.name, c.subject_text);
    EXPECT_EQ(result.subjects_created, std::vector<std::string>{c.subject_text});
    // The colour moves on with the number of subjects: the fourth gets the first value, the fifth
    // the second. The extra subject names no colour of its own and still counts.
    EXPECT_EQ(created.color, subjects_before == 3 ? "#008300" : "#4a3aa7");
    EXPECT_TRUE(created.hours_by_level.empty());
  }
}

// Both rows normalize to "education physique", so the second must find the subject the first has
// just created, which means subjects are looked up in the project as it stands at that row. The
// stored name is trimmed but keeps its accents and case.
TEST(ImportClassSessions, CreatesASubjectWithItsShortNameAndTheNextColour) {
  model::Institution project = small_school();
  const ClassImportResult result =
      import_rows(project, "c-6a", {row(0, 0, 1, " Éducation physique ", "Awa Diop"),
                                    row(0, 1, 1, "EDUCATION-PHYSIQUE", "Awa Diop")});
  ASSERT_EQ(project.subjects.size(), 4u);
  // The subject takes "id-1" because it is created before the activity that refers to it.
  EXPECT_EQ(project.subjects[3],
            (model::Subject{"id-1", "Éducation physique", "ÉP", "#008300", {}}));
  EXPECT_EQ(result.subjects_created, std::vector<std::string>{"Éducation physique"});
  EXPECT_EQ(project.activities[1].subject_id, "id-1");  // the second row finds it
  // Awa Diop now teaches it too.
  EXPECT_EQ(project.teachers[0].subject_ids, (std::vector<std::string>{"s-maths", "id-1"}));
}

// Both teachers share the key "awa diop". For SVT the second one wins because s-svt is among his
// subjects. Neither teaches s-hg, so that row falls to the first in the list, who then gains the
// subject, while the other's list stays as it was.
TEST(ImportClassSessions, TakesTheNamesakeWhoTeachesTheSubjectElseTheFirst) {
  model::Institution project = small_school();
  project.teachers.push_back({.id = "t-diop2", .name = "AWA DIOP", .subject_ids = {"s-svt"}});
  const ClassImportResult result =
      import_rows(project, "c-6a", {row(0, 0, 1, "SVT", "awa-diop"),
                                    row(0, 1, 1, "Histoire-Géographie", "Awa  Diop")});
  ASSERT_EQ(project.activities.size(), 2u);
  EXPECT_EQ(project.activities[0].teacher_ids, std::vector<std::string>{"t-diop2"});
  EXPECT_EQ(project.activities[1].teacher_ids, std::vector<std::string>{"t-diop"});
  EXPECT_EQ(project.teachers[0].subject_ids, (std::vector<std::string>{"s-maths", "s-hg"}));
  EXPECT_EQ(project.teachers[2].subject_ids, std::vector<std::string>{"s-svt"});
  EXPECT_TRUE(result.teachers_created.empty());
}

// Two teachers of one name and one subject, each with its own classes: the name alone would give
// the first to every class.
TEST(ImportClassSessions, TellsNamesakesOfOneSubjectApartByTheirClassesOrTheChoiceMade) {
  // A function rather than a value, because the test needs the school twice: the second half must
  // start without the activities and slots left by the first.
  const auto school = [] {
    model::Institution project = small_school();
    project.teachers.push_back({.id = "t-cisse-a",
                                .name = "Khady Cissé",
                                .subject_ids = {"s-svt"},
                                .assigned_class_ids = {"c-6a"}});
    project.teachers.push_back({.id = "t-cisse-b",
                                .name = "Khady CISSE",
                                .subject_ids = {"s-svt"},
                                .assigned_class_ids = {"c-6b"}});
    return project;
  };
  model::Institution project = school();
  // Class 6e B comes first on purpose: t-cisse-a stands earlier in the list, so a choice by list
  // order would give the wrong teacher here. The two imports use different days, so the courses
  // cannot meet in one slot.
  import_rows(project, "c-6b", {row(0, 0, 1, "SVT", "KHADY CISSE")});
  import_rows(project, "c-6a", {row(1, 0, 1, "SVT", "KHADY CISSE")});
  ASSERT_EQ(project.activities.size(), 2u);
  EXPECT_EQ(project.activities[0].teacher_ids, std::vector<std::string>{"t-cisse-b"});
  EXPECT_EQ(project.activities[1].teacher_ids, std::vector<std::string>{"t-cisse-a"});

  // The preview's choice wins over the classes, and a subject the chosen teacher lacked is added.
  project = school();
  // The import is for 6e A, which would point to t-cisse-a, and t-cisse-b does not teach HG yet.
  // The id set on the row must outweigh both.
  model::ImportedSession chosen = row(0, 0, 1, "HG", "KHADY CISSE");
  chosen.teacher_id = "t-cisse-b";
  model::ImportedSession unknown_id = row(0, 1, 1, "SVT", "KHADY CISSE");
  // An id that matches no teacher is not an error: the row falls back to the search by name,
  // subject and class, which gives t-cisse-a for SVT in 6e A.
  unknown_id.teacher_id = "t-gone";
  const ClassImportResult result = import_rows(project, "c-6a", {chosen, unknown_id});
  ASSERT_EQ(project.activities.size(), 2u);
  EXPECT_EQ(project.activities[0].teacher_ids, std::vector<std::string>{"t-cisse-b"});
  EXPECT_EQ(project.teachers[3].subject_ids, (std::vector<std::string>{"s-svt", "s-hg"}));
  EXPECT_EQ(project.activities[1].teacher_ids, std::vector<std::string>{"t-cisse-a"});
  EXPECT_TRUE(result.teachers_created.empty());
}

// White space around the teacher's name is cut, but the double space inside it is kept, in the
// record as in `teachers_created`. The new teacher starts with the row's subject and the imported
// class.
TEST(ImportClassSessions, CreatesATeacherForTheClassAndTheSubject) {
  model::Institution project = small_school();
  const ClassImportResult result =
      import_rows(project, "c-6b", {row(0, 0, 1, "Maths", " Ndèye  Sarr\t")});
  ASSERT_EQ(project.teachers.size(), 3u);
  EXPECT_EQ(project.teachers[2], (model::Teacher{.id = "id-1",
                                                 .name = "Ndèye  Sarr",
                                                 .short_name = "NS",
                                                 .subject_ids = {"s-maths"},
                                                 .matricule = std::nullopt,
                                                 .official_hours = 0,
                                                 .assigned_class_ids = {"c-6b"}}));
  EXPECT_EQ(result.teachers_created, std::vector<std::string>{"Ndèye  Sarr"});
  // The teacher is created before the course, hence "id-1" and "id-2". The room was not in the
  // row: it is the one whose `main_class_id` is the imported class. A lock on the block records
  // the slot of the row.
  EXPECT_EQ(project.activities[0],
            (model::Activity{.id = "id-2",
                             .subject_id = "s-maths",
                             .teacher_ids = {"id-1"},
                             .student_set_ids = {"c-6b"},
                             .room_id = "r-6b",
                             .blocks = {{.duration = 1,
                                         .relation = model::BlockRelation::Free,
                                         .locked_slot = model::TimeSlot{0, 0}}}}));
}

// The rows differ by a leading space in the subject, so duplicates are recognised by what the
// names resolve to and not by their text. The second is told as a skipped row, and the import goes
// on.
TEST(ImportClassSessions, LeavesOutTheSameCourseTwice) {
  model::Institution project = small_school();
  const ClassImportResult result = import_rows(
      project, "c-6a", {row(1, 1, 1, "Maths", "Awa Diop"), row(1, 1, 1, " Maths", "Awa Diop")});
  EXPECT_EQ(result.sessions_imported, 1u);
  EXPECT_EQ(result.skip_reasons,
            std::vector<std::string>{"Maths (Awa Diop) : séance déjà présente pour cette classe sur "
                                     "ce créneau — doublon ignoré."});
  ASSERT_EQ(project.activities.size(), 1u);
  // Both rows counted when option groups were shared out.
  EXPECT_EQ(project.activities[0].option_group_id, "id-1");
}

// The second class spells the subject otherwise, and both texts lead to s-maths. With the same
// teacher, duration and locked slot, 6e B is added to the existing activity. That is why the
// project still has one activity and one placement after two imports.
TEST(ImportClassSessions, JoinsTheSameCourseOfAnotherClass) {
  model::Institution project = small_school();
  const ClassImportResult first = import_rows(project, "c-6a", {row(0, 1, 2, "Maths", "Awa Diop")});
  ASSERT_EQ(first.created_activity_ids.size(), 1u);
  const std::string shared = first.created_activity_ids[0];
  const ClassImportResult second =
      import_rows(project, "c-6b", {row(0, 1, 2, "MATHEMATIQUES", "Awa Diop")});
  EXPECT_EQ(second.joined_activity_ids, std::vector<std::string>{shared});
  EXPECT_TRUE(second.created_activity_ids.empty());
  EXPECT_TRUE(second.not_placed.empty());
  EXPECT_EQ(second.sessions_imported, 1u);
  ASSERT_EQ(project.activities.size(), 1u);
  EXPECT_EQ(project.activities[0].student_set_ids, (std::vector<std::string>{"c-6a", "c-6b"}));
  EXPECT_EQ(project.activities[0].room_id, "r-6a");  // nothing else of the course changes
  EXPECT_EQ(project.last_generation->placements.size(), 1u);
}

TEST(ImportClassSessions, JoinsDespiteAClashOfTheClassAndSaysSo) {
  model::Institution project = small_school();
  import_rows(project, "c-6a", {row(0, 1, 1, "Maths", "Awa Diop")});
  // Added after the first import so that the shared course stays at index 0, which the last check
  // relies on. It occupies 6e B at the very slot of the course the class is about to join.
  add_placed_course(project, "hg-6b", "s-hg", {"t-fall"}, {"c-6b"}, 0, 1);
  const ClassImportResult second = import_rows(project, "c-6b", {row(0, 1, 1, "Maths", "Awa Diop")});
  EXPECT_EQ(second.joined_activity_ids.size(), 1u);
  // A joined course can appear in `not_placed` as well: here the entry is a warning, and the class
  // is still added to the course.
  EXPECT_EQ(second.not_placed,
            std::vector<std::string>{"Maths (Awa Diop) : cours commun gardé, mais la classe a déjà "
                                     "un autre cours sur ce créneau."});
  EXPECT_EQ(project.activities[0].student_set_ids, (std::vector<std::string>{"c-6a", "c-6b"}));
}

TEST(ImportClassSessions, CreatesItsOwnCourseWhenTheSharedOneWasNotPlaced) {
  model::Institution project = small_school();
  // The set is the year above both classes and the teacher is Awa Diop, so the slot is taken for
  // the first import. Its course is kept without a locked slot, and a course must be locked at the
  // row's slot to be joined. The second class therefore gets a course of its own.
  add_placed_course(project, "busy", "s-svt", {"t-diop"}, {"niv-6"}, 0, 1);
  const ClassImportResult first = import_rows(project, "c-6a", {row(0, 1, 1, "Maths", "Awa Diop")});
  ASSERT_EQ(first.not_placed.size(), 1u);
  const ClassImportResult second = import_rows(project, "c-6b", {row(0, 1, 1, "Maths", "Awa Diop")});
  EXPECT_TRUE(second.joined_activity_ids.empty());
  EXPECT_EQ(second.created_activity_ids.size(), 1u);
}

// Each case prepares a school, imports one row for 6e A and checks the note, the room and the
// lock. Notes use the subject's full name from the project, not the row's "Maths", and give the
// label of the first period even when a later one is the obstacle. For example, a block at periods
// 1 and 2 that meets a course at period 2 is still told as 9h-10h.
TEST(ImportClassSessions, KeepsUnplacedTheCoursesWhoseSlotIsTaken) {
  const struct {
    const char* name;
    std::function<void(model::Institution&)> before;
    model::ImportedSession row;
    // Null means the course is placed and locked; otherwise it is the one note expected in
    // `not_placed`, and the course stays without a lock.
    const char* note;
    std::optional<std::string> room;  // of the created course afterwards
  } kCases[] = {
      {"a block over the break", [](model::Institution&) {}, row(0, 2, 2, "Maths", "Awa Diop"),
       "Mathématiques (Awa Diop), Lundi 10h-11h : créneau incompatible avec la grille horaire — "
       "cours gardé, à placer.",
       "r-6a"},
      {"a block across a gap in the grid's clock",
       [](model::Institution& p) { p.time_grid.periods[5].label = "15h-16h"; },
       row(0, 4, 2, "Maths", "Awa Diop"),
       "Mathématiques (Awa Diop), Lundi 11h15-12h15 : créneau incompatible avec la grille "
       "horaire — cours gardé, à placer.",
       "r-6a"},
      {"teacher busy",
       [](model::Institution& p) { add_placed_course(p, "x", "s-svt", {"t-diop"}, {"c-6b"}, 1, 1); },
       row(1, 1, 1, "Maths", "Awa Diop"),
       "Mathématiques (Awa Diop), Mardi 9h-10h : enseignant déjà pris sur ce créneau — cours "
       "gardé, à placer.",
       "r-6a"},
      {"class busy",
       [](model::Institution& p) { add_placed_course(p, "x", "s-hg", {"t-fall"}, {"c-6a"}, 1, 1); },
       row(1, 1, 1, "Maths", "Awa Diop"),
       "Mathématiques (Awa Diop), Mardi 9h-10h : classe déjà prise sur ce créneau — cours gardé, "
       "à placer.",
       "r-6a"},
      {"class busy in its second period",
       [](model::Institution& p) { add_placed_course(p, "x", "s-hg", {"t-fall"}, {"c-6a"}, 1, 2); },
       row(1, 1, 2, "Maths", "Awa Diop"),
       "Mathématiques (Awa Diop), Mardi 9h-10h : classe déjà prise sur ce créneau — cours gardé, "
       "à placer.",
       "r-6a"},
      {"room busy, then the teacher in the second period: the room stays removed",
       [](model::Institution& p) {
         // The block covers periods 0 and 1. At period 0 the home room is taken, so the course
         // gives it up; at period 1 the teacher is taken, so the course is not placed after all.
         // The room is not put back, hence the empty room expected.
         add_placed_course(p, "x", "s-hg", {"t-fall"}, {"c-6b"}, 1, 0, 1, "r-6a");
         add_placed_course(p, "y", "s-svt", {"t-diop"}, {"c-6b"}, 1, 1);
       },
       row(1, 0, 2, "Maths", "Awa Diop"),
       "Mathématiques (Awa Diop), Mardi 8h-9h : enseignant déjà pris sur ce créneau — cours "
       "gardé, à placer.",
       std::nullopt},
      {"room busy alone: placed without it",
       [](model::Institution& p) {
         // A busy room does not stop a placement, unlike a busy teacher or class. The course drops
         // the room and keeps its slot.
         add_placed_course(p, "x", "s-hg", {"t-fall"}, {"c-6b"}, 1, 1, 1, "r-6a");
       },
       row(1, 1, 1, "Maths", "Awa Diop"), nullptr, std::nullopt},
      {"the same teacher's course of another class placed elsewhere",
       [](model::Institution& p) { add_placed_course(p, "x", "s-svt", {"t-diop"}, {"c-6b"}, 1, 2); },
       row(1, 1, 1, "Maths", "Awa Diop"), nullptr, "r-6a"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = small_school();
    c.before(project);
    const ClassImportResult result = import_rows(project, "c-6a", {c.row});
    // Needed before the id is read and looked up: the course must exist in placed and unplaced
    // cases alike.
    ASSERT_EQ(result.created_activity_ids.size(), 1u);
    const std::string id = result.created_activity_ids[0];
    const model::Activity& created = *activity_with_id(project, id);
    EXPECT_EQ(created.room_id, c.room);
    if (!project.last_generation) {
      // Nothing was placed in a project that had no timetable: none is made for it.
      ASSERT_NE(c.note, nullptr);
      EXPECT_EQ(result.not_placed, std::vector<std::string>{c.note});
      EXPECT_FALSE(created.blocks[0].locked_slot.has_value());
      continue;
    }
    // The cases that reach this point have a timetable, made by `add_placed_course` or by the
    // placement itself.
    const model::GenerationResult& timetable = *project.last_generation;
    const bool placed = std::any_of(timetable.placements.begin(), timetable.placements.end(),
                                    [&](const auto& p) { return p.activity_id == id; });
    if (!c.note) {
      EXPECT_TRUE(result.not_placed.empty());
      EXPECT_TRUE(placed);
      EXPECT_EQ(created.blocks[0].locked_slot, (model::TimeSlot{c.row.day, c.row.period}));
      continue;
    }
    EXPECT_EQ(result.not_placed, std::vector<std::string>{c.note});
    EXPECT_FALSE(placed);
    EXPECT_FALSE(created.blocks[0].locked_slot.has_value());
    // The timetable lists the course as unplaced with one explanation, so the two vectors stay of
    // equal length. This is asserted for projects that had a timetable before the import.
    ASSERT_EQ(timetable.unplaced_activity_ids, std::vector<std::string>{id});
    EXPECT_EQ(timetable.unplaced_explanations, std::vector<std::string>{kImportExplanation});
  }
}

// Rows of one class at the same slot are options its pupils choose between, so they share a group
// and do not count as a clash of the class. The group takes "id-1" before any activity gets its
// id. The third row is alone at its slot and has no group.
TEST(ImportClassSessions, PlacesParallelRowsInOneOptionGroup) {
  model::Institution project = small_school();
  const ClassImportResult result =
      import_rows(project, "c-6a", {row(2, 0, 1, "Maths", "Awa Diop"),
                                    row(2, 0, 1, "Histoire-Géographie", "Moussa Fall"),
                                    row(2, 1, 1, "Maths", "Awa Diop")});
  EXPECT_TRUE(result.not_placed.empty());
  EXPECT_EQ(result.placed_despite_constraints, 0u);
  ASSERT_EQ(project.activities.size(), 3u);
  EXPECT_EQ(project.activities[0].option_group_id, "id-1");
  EXPECT_EQ(project.activities[1].option_group_id, "id-1");
  EXPECT_EQ(project.activities[2].option_group_id, std::nullopt);
  // The second finds the class's room taken by the first and goes without it.
  EXPECT_EQ(project.activities[0].room_id, "r-6a");
  EXPECT_EQ(project.activities[1].room_id, std::nullopt);
  EXPECT_EQ(project.last_generation->placements.size(), 3u);
}

TEST(ImportClassSessions, PlacesAndLocksDespiteAHardRule) {
  model::Institution project = small_school();
  // Awa Diop is declared unavailable at the slot of the row. A hard rule does not block an import
  // the way an occupied slot does: the course is placed and locked there, and
  // `placed_despite_constraints` counts it.
  project.constraints.push_back(
      {"indispo", model::TeacherNotAvailable{"t-diop", {{0, 0}}}, /*is_hard=*/true});
  const ClassImportResult result = import_rows(project, "c-6a", {row(0, 0, 1, "Maths", "Awa Diop")});
  EXPECT_EQ(result.placed_despite_constraints, 1u);
  EXPECT_TRUE(result.not_placed.empty());
  ASSERT_EQ(project.last_generation->placements.size(), 1u);
  EXPECT_EQ(project.last_generation->placements[0],
            (model::PlacedActivity{"id-1", 0, {0, 0}, "r-6a"}));
}

TEST(ImportClassSessions, GivesAProjectWithoutTimetableOneAtTheFirstPlacementOnly) {
  model::Institution placed_school = small_school();
  import_rows(placed_school, "c-6a", {row(0, 0, 1, "Maths", "Awa Diop")});
  ASSERT_TRUE(placed_school.last_generation.has_value());
  EXPECT_EQ(placed_school.last_generation->placements.size(), 1u);
  EXPECT_TRUE(placed_school.last_generation->unplaced_activity_ids.empty());
  // One course, placed, gives the full score, so the score is worked out when the timetable is
  // made.
  EXPECT_EQ(placed_school.last_generation->score, 100.0);

  // A fresh school, with a block from period 2 that runs into the break at index 3. Since nothing
  // can be placed, the project must not receive an empty timetable.
  model::Institution unplaced_school = small_school();
  const ClassImportResult result =
      import_rows(unplaced_school, "c-6a", {row(0, 2, 2, "Maths", "Awa Diop")});
  EXPECT_EQ(result.not_placed.size(), 1u);
  EXPECT_FALSE(unplaced_school.last_generation.has_value());
}

TEST(ImportClassSessions, WithoutRowsOnlyReconcilesTheTimetable) {
  model::Institution project = small_school();
  add_placed_course(project, "kept", "s-hg", {"t-fall"}, {"c-6a"}, 0, 0);
  // A placement whose activity does not exist in the project. Even an import without rows must
  // drop it.
  project.last_generation->placements.push_back({"gone", 0, {1, 1}, std::nullopt});
  // Copied while the stray placement is last in the list, so that `pop_back` takes out that one.
  // Comparing whole projects then shows that, apart from this and the score, nothing changed.
  model::Institution expected = project;
  expected.last_generation->placements.pop_back();
  expected.last_generation->score = 100.0;
  const ClassImportResult result = import_rows(project, "c-6a", {});
  EXPECT_EQ(project, expected);
  EXPECT_EQ(result.sessions_imported, 0u);
  EXPECT_TRUE(result.skip_reasons.empty() && result.not_placed.empty() &&
              result.created_activity_ids.empty() && result.joined_activity_ids.empty());
}

TEST(ImportClassSessions, RefusesAClassThatDoesNotExist) {
  model::Institution project = small_school();
  const model::Institution before = project;
  // Calls the import directly because `import_rows` treats a failure as a test failure. The
  // subject and teacher are both unknown to the school, so work done on the row before the class
  // is checked would show up as new records in `project`.
  const Result<ClassImportResult> imported = import_class_sessions(
      project, "c-6z", {row(0, 0, 1, "Nouvelle matière", "Nouvel enseignant")});
  ASSERT_FALSE(imported.ok());
  EXPECT_EQ(imported.error().text,
            "Classe introuvable — elle a peut-être été supprimée entretemps.");
  EXPECT_EQ(project, before);
}

}  // namespace
}  // namespace vorne::import
