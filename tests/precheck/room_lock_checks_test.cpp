// Checks 16 to 20: rooms too small for their courses, locked sessions that clash or fall where
// someone is away, and option groups cut into different blocks.

#include <gtest/gtest.h>

#include "precheck_school.hpp"

namespace vorne::precheck::testing {
namespace {

using model::BlockRelation;

// Expected when a single course is too large for the room; kRoomHint goes with the issue that sums
// up several courses.
constexpr char kOneCourseHint[] = "Choisissez une salle plus grande ou vérifiez l'effectif.";
constexpr char kRoomHint[] =
    "Vérifiez la capacité de la salle dans Salles, ou les effectifs des classes.";
constexpr char kUnavailableHint[] =
    "Déverrouillez ce cours, ou retirez l'indisponibilité si elle n'a plus lieu d'être.";

// `courses` courses of M. Diallo, each for a class of 41 + i students, in room "s1" of 40 places.
School crowded(std::size_t courses) {
  // Each class exceeds the room by at least one student: crowded(3) has classes of 41, 42 and 43.
  // Class and course ids share a number, c0 and maths-c0, and the names run from 6e A by letter,
  // which holds for up to 26 courses.
  School school;
  school.teacher("diallo", "M. Diallo").subject("maths", "Maths").room("s1", "Salle 1", 40);
  for (std::size_t i = 0; i < courses; ++i) {
    const std::string id = "c" + std::to_string(i);
    school.school_class(id, "6e " + std::string(1, static_cast<char>('A' + i)), std::nullopt,
                        41 + static_cast<std::uint32_t>(i));
    model::Activity lesson = course("maths-" + id, "maths", {"diallo"}, {id});
    // The check compares the class with the room fixed on the course, so without this line there
    // would be nothing to compare.
    lesson.room_id = "s1";
    school.activity(lesson);
  }
  return school;
}

// One oversized course is reported by name with its own numbers. Several in the same room are
// merged into one issue that gives their count and the largest class. Three courses are still a
// warning, four only an info.
TEST(RoomSizeChecks, ReportCoursesLargerThanTheirRoom) {
  const auto one = collect_precheck_issues(crowded(1).build());
  EXPECT_EQ(findings(one), (std::vector<Finding>{{"warning", "Salles",
                                                  "Maths — 6e A (M. Diallo) : 41 élèves dans "
                                                  "Salle 1 (40 places).",
                                                  kOneCourseHint}}));
  ASSERT_EQ(one.size(), 1u);
  // The room comes first, then the class. Neither is a block of a course, so the last field is
  // empty.
  EXPECT_EQ(one.front().refs, (std::vector<IssueRef>{{"room", "s1", "Salle 1", std::nullopt},
                                                     {"class", "c0", "6e A", std::nullopt}}));
  EXPECT_EQ(
      one.front().actions,
      (std::vector<IssueAction>{{"open_activity", "Ouvrir le cours", "maths-c0", std::nullopt}}));

  // The largest of 41, 42 and 43 is quoted, and the three courses give one issue, not three.
  EXPECT_EQ(findings(collect_precheck_issues(crowded(3).build())),
            (std::vector<Finding>{{"warning", "Salles",
                                   "Salle 1 (40 places) reçoit 3 cours avec plus d'élèves "
                                   "(jusqu'à 43).",
                                   kRoomHint}}));
  EXPECT_EQ(findings(collect_precheck_issues(crowded(4).build())),
            (std::vector<Finding>{{"info", "Salles",
                                   "Salle 1 (40 places) reçoit 4 cours avec plus d'élèves "
                                   "(jusqu'à 44).",
                                   kRoomHint}}));
}

// Two courses of the same class count as two courses in the message, but the class is referred to
// once.
TEST(RoomSizeChecks, NameEachClassOnce) {
  School school = crowded(1);
  // A copy with a new id: same class, same room, same 41 students.
  model::Activity again = school.project().activities.front();
  again.id = "maths-c0-bis";
  const auto issues = collect_precheck_issues(school.activity(again).build());
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues.front().message,
            "Salle 1 (40 places) reçoit 2 cours avec plus d'élèves (jusqu'à 41).");
  // The room and the class c0; a reference per course would make three.
  EXPECT_EQ(issues.front().refs.size(), 2u);
}

// Starts from crowded(1), which does give a room issue, and makes one change that must silence it.
// Each case therefore shows that its own condition is enough.
TEST(RoomSizeChecks, LeaveOutWhatIsNotOneWholeClassInARealRoom) {
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(School&);
  } kCases[] = {
      {"a room of capacity 0", [](School& s) { s.project().rooms.front().capacity = 0; }},
      {"a group",
       [](School& s) { s.project().student_sets.front().level = model::StudentSetLevel::Group; }},
      {"two classes",
       [](School& s) {
         // Together the two classes make 41 + 10 = 51 students for 40 places, and still nothing is
         // reported, since the check looks only at courses of a single class.
         s.school_class("c9", "6e Z", std::nullopt, 10);
         s.project().activities.front().student_set_ids.push_back("c9");
       }},
      {"an option course", [](School& s) { s.project().activities.front().option_group_id = "g"; }},
      {"enough places", [](School& s) { s.project().student_sets.front().student_count = 40; }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    School school = crowded(1);
    c.change(school);
    const auto found = findings(collect_precheck_issues(school.build()));
    // Only the "Salles" category must be absent; the changes may bring up other issues, which this
    // test leaves alone.
    EXPECT_TRUE(std::none_of(found.begin(), found.end(),
                             [](const Finding& f) { return f.category == "Salles"; }));
  }
}

// Course maths-6a is locked on Monday's periods 0 and 1, and maths-6b on period 1. They share M.
// Diallo at period 1, 9h-10h, the hour named in the message.
TEST(LockChecks, ReportLockedSessionsThatClash) {
  School school = small_school();
  school.teacher("ba", "M. Ba").school_class("6b", "6e B", "6e");
  // Replaces both blocks of small_school, so the course has this locked block and no other.
  school.project().activities.front().blocks = {
      block(2, BlockRelation::Free, model::TimeSlot{0, 0})};
  school.activity(course("maths-6b", "maths", {"diallo"}, {"6b"},
                         {block(1, BlockRelation::Free, model::TimeSlot{0, 1})}));
  const auto issues = collect_precheck_issues(school.build());
  ASSERT_EQ(issues.size(), 1u);
  const Issue& clash = issues.front();
  EXPECT_EQ(findings(issues).front(),
            (Finding{"critical", "Verrous",
                     "Maths — 6e A (M. Diallo) et Maths — 6e B (M. Diallo) se chevauchent Lundi "
                     "9h-10h : même prof (M. Diallo).",
                     "Déverrouillez ou déplacez l'un des deux cours."}));
  // The slot gives the whole first session, start 0 and duration 2, and not the shared period 1
  // that the text names.
  EXPECT_EQ(clash.slot, (IssueSlot{0, 0, 2}));
  // Both blocks are locked, so each gets its own action, and the label names the course to tell
  // them apart.
  EXPECT_EQ(clash.actions,
            (std::vector<IssueAction>{{"unlock", "Déverrouiller Maths 6e A", "maths-6a", 0},
                                      {"unlock", "Déverrouiller Maths 6e B", "maths-6b", 0}}));

  // With another teacher the two locks still overlap in time but have no teacher, class or room in
  // common. The same School is built a second time with this one change.
  school.project().activities.back().teacher_ids = {"ba"};
  EXPECT_TRUE(collect_precheck_issues(school.build()).empty()) << "locks that share nothing";
}

// The lock covers Monday's periods 3 and 4, and M. Ba is away at period 4 only. One absent period
// anywhere in the block is enough.
TEST(LockChecks, ReportALockWhereSomeoneIsAway) {
  const auto school = [](bool hard, std::vector<std::string> teachers) {
    School s = small_school();
    s.teacher("ba", "M. Ba");
    // This reference stays valid through the later rule() call, which adds to the constraints and
    // leaves the activities in place.
    auto& lesson = s.project().activities.front();
    lesson.teacher_ids = std::move(teachers);
    lesson.blocks = {block(2, BlockRelation::Free, model::TimeSlot{0, 3})};
    return s.rule(model::TeacherNotAvailable{"ba", {{0, 4}}}, hard).build();
  };
  const auto issues = collect_precheck_issues(school(true, {"diallo", "ba"}));
  // The text gives the start of the lock, 8h + 3 = 11h, and not 12h-13h, when M. Ba is really
  // away. It names only the absent teacher.
  EXPECT_EQ(findings(issues),
            (std::vector<Finding>{{"critical", "Verrous",
                                   "Maths — 6e A (M. Diallo, M. Ba) est verrouillé Lundi 11h-12h "
                                   "alors que M. Ba est indisponible à ce moment.",
                                   kUnavailableHint}}));
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues.front().slot, (IssueSlot{0, 3, 2}));
  // A single course is concerned, so the label does not repeat its name as the clash actions do.
  EXPECT_EQ(issues.front().actions,
            (std::vector<IssueAction>{{"unlock", "Déverrouiller", "maths-6a", 0}}));
  EXPECT_EQ(issues.front().refs.front(), (IssueRef{"activity", "maths-6a", "Maths 6e A", 0}));
  // The same absence as a soft rule is not reported; the count of possible starts, in contrast,
  // refuses soft absences too.
  EXPECT_TRUE(collect_precheck_issues(school(false, {"diallo", "ba"})).empty());
  // The absence is still there, but M. Ba does not teach this course.
  EXPECT_TRUE(collect_precheck_issues(school(true, {"diallo"})).empty());
}

// The absence belongs to class 6a and no teacher is away, so the message names the class in the
// place where a teacher would stand.
TEST(LockChecks, NameTheClassWhenItsTeachersAreThere) {
  School school = small_school();
  school.project().activities.front().blocks = {
      block(1, BlockRelation::Free, model::TimeSlot{1, 0})};
  school.rule(model::StudentSetNotAvailable{"6a", {{1, 0}}});
  EXPECT_EQ(messages(collect_precheck_issues(school.build())),
            std::vector<std::string>{"Maths — 6e A (M. Diallo) est verrouillé Mardi 8h-9h alors "
                                     "que 6e A est indisponible à ce moment."});
}

TEST(LockChecks, WalkOnlyThePeriodsOfTheGrid) {
  // A damaged duration of four thousand million periods: the lock covers the grid's last periods
  // and the pass ends at once.
  School school = small_school();
  school.project().activities.front().blocks = {
      block(4'000'000'000u, BlockRelation::Free, model::TimeSlot{0, 4})};
  // Starting at period 4, the lock reaches period 5, where the first absence falls. The second, at
  // 99, lies within the duration but outside the six-period grid.
  school.rule(model::TeacherNotAvailable{"diallo", {{0, 5}, {0, 99}}});
  const auto issues = collect_precheck_issues(school.build());
  const auto found = messages(issues);
  // Looks for the message among all the issues instead of comparing the whole list, because so
  // long a block may raise others too.
  EXPECT_TRUE(std::find(found.begin(), found.end(),
                        "Maths — 6e A (M. Diallo) est verrouillé Lundi 12h-13h alors que M. Diallo "
                        "est indisponible à ce moment.") != found.end());
}

// Courses of one option group run side by side, so their blocks are compared position by position.
// {2, 1} and {1, 2} have the same total and the same lengths, yet they differ in order and are
// reported.
TEST(OptionGroupCheck, ComparesTheBlocksOfTheCoursesInOrder) {
  // Builds two option courses for the same two classes with different teachers and subjects, so
  // the lists of durations are all that varies between calls.
  const auto school = [](std::vector<std::uint32_t> first, std::vector<std::uint32_t> second) {
    School s;
    s.teacher("sow", "Mme Sow").teacher("fall", "M. Fall");
    s.subject("esp", "Espagnol").subject("all", "Allemand");
    s.school_class("4a", "4e A").school_class("4b", "4e B");
    const auto blocks = [](const std::vector<std::uint32_t>& durations) {
      std::vector<model::ActivityBlock> out;
      for (const auto d : durations) out.push_back(block(d, BlockRelation::Free));
      return out;
    };
    model::Activity spanish = course("esp", "esp", {"sow"}, {"4a", "4b"}, blocks(first));
    model::Activity german = course("all", "all", {"fall"}, {"4a", "4b"}, blocks(second));
    // Puts both courses in one group; without a shared group id they would not be compared.
    spanish.option_group_id = german.option_group_id = "lv2";
    return s.activity(spanish).activity(german).build();
  };
  const auto issues = collect_precheck_issues(school({2, 1}, {1, 2}));
  EXPECT_EQ(
      findings(issues),
      (std::vector<Finding>{{"warning", "Cours",
                             "Les cours en parallèle de Espagnol — 4e A, 4e B (Mme Sow) n'ont "
                             "pas le même découpage d'heures.",
                             "Donnez le même découpage (ex. 2 h + 1 h) à toutes les options "
                             "du groupe pour qu'elles se placent ensemble."}}));
  ASSERT_EQ(issues.size(), 1u);
  // Both courses are listed in the order they were added, while the message names only the first.
  // The block index is empty because the issue concerns the whole split.
  EXPECT_EQ(issues.front().refs,
            (std::vector<IssueRef>{{"activity", "esp", "Espagnol 4e A, 4e B", std::nullopt},
                                   {"activity", "all", "Allemand 4e A, 4e B", std::nullopt}}));
  EXPECT_TRUE(issues.front().actions.empty());
  EXPECT_TRUE(collect_precheck_issues(school({2, 1}, {2, 1})).empty());
  // A course without blocks counts as one period when starts are computed, but here an empty list
  // against a one-period block still gives an issue.
  EXPECT_EQ(collect_precheck_issues(school({}, {1})).size(), 1u);
}

}  // namespace
}  // namespace vorne::precheck::testing
