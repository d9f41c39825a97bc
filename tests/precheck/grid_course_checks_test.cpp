// Checks 1 to 9: the grid's days and clock times, each course's records, and whether its
// sessions can start anywhere. Each row adds one fault to a school with nothing to report and
// compares the whole list of findings.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "precheck_school.hpp"

namespace vorne::precheck::testing {
namespace {

using model::BlockRelation;
using model::Period;

constexpr char kEmptyGridHint[] =
    "Paramètres → Grille horaire : ajoutez les jours et les créneaux.";
constexpr char kEndHint[] = "Paramètres → Grille horaire : corrigez l'heure de fin.";
constexpr char kOverlapHint[] =
    "Paramètres → Grille horaire : vérifiez les heures et l'ordre des créneaux.";
constexpr char kShortHint[] =
    "Paramètres → Grille horaire : cochez « pause » pour ce créneau si c'est une récréation.";
constexpr char kNoSlotHint[] =
    "Les indisponibilités du prof et de la classe (et les règles d'horaires) ne laissent aucune "
    "plage assez longue : réduisez-les ou découpez la séance.";
constexpr char kTeacherHint[] =
    "Réduisez ses indisponibilités ou sa limite de jours/heures, ou confiez une partie de ses "
    "heures à un collègue.";
constexpr char kClassHint[] =
    "Vérifiez que les options (LV2…) sont bien groupées pour avoir lieu en parallèle, ou "
    "réduisez les indisponibilités de la classe.";

// Starts from a bare School rather than small_school(), so that courses, classes and teachers add
// no findings of their own. On an empty grid the small school yields three more, as a later test
// shows.
std::vector<Finding> grid_findings(std::vector<Period> periods) {
  return findings(collect_precheck_issues(School().periods(std::move(periods)).build()));
}

// A period is compared with the end of the last readable one before it: 8h30 comes before the end
// of 8h-9h, so the pair is reported, while 9h-10h merely touches it and passes. After "9h-8h" the
// end to compare with is 8h, so 8h30-9h30 raises nothing. Labels that cannot be read leave the
// previous period as it was.
TEST(GridChecks, ReadTheClockTimesOfThePeriods) {
  const struct {
    const char* name;
    // Each inner brace is one period: its label, then true when it is a break. The flag silences
    // the warning about short periods, and also the overlap warning for a period that follows the
    // break.
    std::vector<Period> periods;
    // The list is compared whole and in order, so an extra finding fails the row just as a missing
    // one does.
    std::vector<Finding> expected;
  } kCases[] = {
      {"periods one after the other", {{"8h-9h"}, {"9h-10h"}}, {}},
      {"a period starting before the previous one ends",
       {{"8h-9h"}, {"8h30-9h30"}},
       {{"warning", "Grille", "Les créneaux « 8h-9h » et « 8h30-9h30 » se chevauchent.",
         kOverlapHint}}},
      {"a quarter of an hour that is not a break",
       {{"10h-10h15"}},
       {{"warning", "Grille",
         "Le créneau « 10h-10h15 » dure 15 minutes mais n'est pas marqué comme pause : des cours "
         "peuvent y être placés.",
         kShortHint}}},
      {"a quarter of an hour marked as break", {{"8h-9h"}, {"10h-10h15", true}}, {}},
      {"half an hour is long enough", {{"10h-10h30"}}, {}},
      {"29 minutes is not",
       {{"10h-10h29"}},
       {{"warning", "Grille",
         "Le créneau « 10h-10h29 » dure 29 minutes mais n'est pas marqué comme pause : des cours "
         "peuvent y être placés.",
         kShortHint}}},
      {"a period ending before it starts; the next one is compared with its end",
       {{"9h-8h"}, {"8h30-9h30"}},
       {{"warning", "Grille", "Le créneau « 9h-8h » se termine avant de commencer.", kEndHint}}},
      {"a break ending as it starts is still reported",
       {{"8h-9h"}, {"9h-9h", true}},
       {{"warning", "Grille", "Le créneau « 9h-9h » se termine avant de commencer.", kEndHint}}},
      {"a label without a dash is skipped and is not the previous period",
       {{"8h-9h"}, {"Récréation"}, {"8h30-9h30"}},
       {{"warning", "Grille", "Les créneaux « 8h-9h » et « 8h30-9h30 » se chevauchent.",
         kOverlapHint}}},
      {"a label that does not read as times is skipped",
       {{"8h-9h"}, {"matin-midi"}, {"9h-10h"}},
       {}},
      {"a break becomes the previous period; a period overlapping it is not reported",
       {{"9h-10h"}, {"10h-10h15", true}, {"10h10-11h"}},
       {}},
      {"a period overlapping a break overlaps nothing else",
       {{"9h-10h"}, {"10h-10h15", true}, {"10h15-11h"}},
       {}},
      {"colons, blanks around the dash and capitals read as 8h-9h",
       {{"08:00-09:00"}, {"08:00 - 09:00"}, {"8H-9H"}},
       {{"warning", "Grille", "Les créneaux « 08:00-09:00 » et « 08:00 - 09:00 » se chevauchent.",
         kOverlapHint},
        {"warning", "Grille", "Les créneaux « 08:00 - 09:00 » et « 8H-9H » se chevauchent.",
         kOverlapHint}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid_findings(c.periods), c.expected);
  }
}

// Three ways to have no teaching time give the same single finding: no days, breaks alone, and no
// periods.
TEST(GridChecks, ReportAGridWithoutTeachingTime) {
  const Finding empty{"critical", "Grille",
                      "La grille horaire n'a aucun jour ou aucun créneau de cours.",
                      kEmptyGridHint};
  EXPECT_EQ(findings(collect_precheck_issues(School().days({}).build())),
            std::vector<Finding>{empty});
  EXPECT_EQ(grid_findings({{"8h-9h", true}, {"9h-10h", true}}), std::vector<Finding>{empty});
  EXPECT_EQ(grid_findings({}), std::vector<Finding>{empty});
}

// The grid finding does not stop the run. With no slot left, the first session of 2 h has no
// start, and the class and the teacher each have 4 h against a capacity of 0. All four findings
// are critical, so the category decides their order and "Grille" comes last although the grid is
// what caused the others.
TEST(GridChecks, AnEmptyGridStillRunsEveryLaterCheck) {
  const auto issues = collect_precheck_issues(small_school().days({}).build());
  EXPECT_EQ(
      findings(issues),
      (std::vector<Finding>{
          {"critical", "Cours",
           "Maths — 6e A (M. Diallo) : la séance 1 (2 h) ne peut se placer à aucun créneau "
           "de la semaine.",
           kNoSlotHint},
          {"critical", "Classes",
           "6e A a 4 h de cours par semaine mais seulement 0 créneaux possibles.", kClassHint},
          {"critical", "Enseignants",
           "M. Diallo a 4 h de cours mais ne peut en recevoir que 0 h (0 jour(s) "
           "disponible(s), indisponibilités et limites comprises).",
           kTeacherHint},
          {"critical", "Grille", "La grille horaire n'a aucun jour ou aucun créneau de cours.",
           kEmptyGridHint},
      }));
}

// Missing records are gathered into one finding per course, whatever their number, whereas a
// course without a class and a course without a teacher are two separate warnings. A missing
// record is critical; an empty list is a warning.
TEST(CourseChecks, ReportEachCourseOnce) {
  const char* kRecordHint = "Ouvrez le cours et choisissez à nouveau l'élément manquant.";
  const char* kClassless = "Ajoutez la classe concernée ou supprimez ce cours.";
  const char* kTeacherless = "Attribuez un enseignant si ce cours en a un.";
  const struct {
    const char* name;
    // Edits the first course of a fresh small school, so a row states just its fault and cannot
    // affect the next row.
    std::function<void(model::Activity&)> change;
    std::vector<Finding> expected;
  } kCases[] = {
      {"nothing wrong", [](model::Activity&) {}, {}},
      {"a deleted teacher and a deleted subject give one finding",
       [](model::Activity& a) {
         // The list is not empty, so this counts as a teacher that cannot be found, shown as "?",
         // and not as a course without a teacher.
         a.teacher_ids = {"gone"};
         a.subject_id = "lost";
       },
       {{"critical", "Cours",
         "? — 6e A (?) fait référence à un enseignant, une classe, une salle ou une matière "
         "supprimé(e).",
         kRecordHint}}},
      {"a deleted class",
       [](model::Activity& a) { a.student_set_ids.push_back("6z"); },
       {{"critical", "Cours",
         "Maths — 6e A, ? (M. Diallo) fait référence à un enseignant, une classe, une salle ou "
         "une matière supprimé(e).",
         kRecordHint}}},
      {"a deleted imposed room",
       [](model::Activity& a) { a.room_id = "s9"; },
       {{"critical", "Cours",
         "Maths — 6e A (M. Diallo) fait référence à un enseignant, une classe, une salle ou une "
         "matière supprimé(e).",
         kRecordHint}}},
      {"preferred rooms are not examined",
       [](model::Activity& a) {
         // "s9" is the same unknown room that is reported above when it is imposed through
         // room_id. As a preference it raises nothing.
         a.preferred_room_ids = {"s9", "s1"};
       },
       {}},
      {"no class and no teacher",
       [](model::Activity& a) {
         // With no class the label keeps its separators, hence the two blanks between the dash and
         // the bracket in the expected texts.
         a.student_set_ids.clear();
         a.teacher_ids.clear();
       },
       {{"warning", "Cours", "Maths —  (sans enseignant) n'a aucune classe.", kClassless},
        {"warning", "Cours", "Maths —  (sans enseignant) n'a aucun enseignant.", kTeacherless}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Built inside the loop because the change below alters the project in place.
    School school = small_school();
    c.change(school.project().activities.front());
    EXPECT_EQ(findings(collect_precheck_issues(school.build())), c.expected);
  }
}

// Two checks meet here: whether each session has a possible start, and whether sessions meant for
// different days have enough days. A course reported by the first is left out of the second, so
// one cause does not give two findings.
TEST(CourseChecks, ReportASessionThatCanStartNowhere) {
  // Period index 9 lies past the six periods of a school day, so a session locked there points at
  // a slot the grid does not have.
  const model::TimeSlot gone{0, 9};
  School locked = small_school();
  // Both sessions are locked on the absent slot, yet one finding is expected, about the first
  // session.
  locked.project().activities.front().blocks = {block(2, BlockRelation::Free, gone),
                                                block(2, BlockRelation::DifferentDay, gone)};
  const auto issues = collect_precheck_issues(locked.build());
  ASSERT_EQ(issues.size(), 1u) << "check 9 skips the course check 8 reported";
  EXPECT_EQ(findings(issues).front(),
            (Finding{"critical", "Cours",
                     "Maths — 6e A (M. Diallo) : la séance 1 est verrouillée sur un créneau qui "
                     "n'existe plus dans la grille horaire.",
                     "Déverrouillez la séance pour qu'elle soit replacée."}));
  // The message counts sessions from 1 while the action and the reference carry the index from 0:
  // "la séance 1" goes with block 0. Opening the course concerns no particular session, so its
  // block is empty.
  EXPECT_EQ(
      issues.front().actions,
      (std::vector<IssueAction>{{"unlock", "Déverrouiller", "maths-6a", 0},
                                {"open_activity", "Ouvrir le cours", "maths-6a", std::nullopt}}));
  EXPECT_EQ(issues.front().refs.front(), (IssueRef{"activity", "maths-6a", "Maths 6e A", 0}));

  // The class is away but on Friday, where no three periods in a row are free.
  School away = small_school();
  away.project().activities.front().blocks = {block(1), block(3, BlockRelation::DifferentDay)};
  // Friday keeps periods 0, 2, 3 and 5: the longest run is two, too short for the 3 h session,
  // while the 1 h session fits. Four free periods also equal the 4 h of the course, so the check
  // of the class's weekly hours stays silent.
  away.rule(model::StudentSetNotAvailable{"6a", whole_days({0, 1, 2, 3})})
      .rule(model::StudentSetNotAvailable{"6a", {{4, 1}, {4, 4}}});
  EXPECT_EQ(findings(collect_precheck_issues(away.build())),
            (std::vector<Finding>{{"critical", "Cours",
                                   "Maths — 6e A (M. Diallo) : la séance 2 (3 h) ne peut se "
                                   "placer à aucun créneau de la semaine.",
                                   kNoSlotHint}}));

  // An hour, then a gap, an hour, a gap: the clock leaves a two-hour session no start, though
  // no period is a break; the same grid read as numbered periods leaves it one.
  const auto apart = [](const char* first, const char* second) {
    School s = small_school();
    // Replaces the grid with two periods, neither of them a break, so the gap can be seen from the
    // clock times alone. "P1" and "P2" carry no times, so they count as consecutive.
    s.periods({{first, false}, {second, false}});
    s.project().activities.front().blocks = {block(2)};
    return findings(collect_precheck_issues(s.build()));
  };
  const Finding nowhere{"critical", "Cours",
                        "Maths — 6e A (M. Diallo) : la séance 1 (2 h) ne peut se placer à aucun "
                        "créneau de la semaine.",
                        kNoSlotHint};
  // Looks for this one finding instead of comparing the list, which keeps the three grids below
  // independent of whatever else they may raise.
  const auto has = [&](const std::vector<Finding>& found) {
    return std::find(found.begin(), found.end(), nowhere) != found.end();
  };
  EXPECT_TRUE(has(apart("8h-9h", "10h-11h")));
  EXPECT_FALSE(has(apart("8h-9h", "9h-10h")));
  EXPECT_FALSE(has(apart("P1", "P2")));
}

// Three sessions of one hour must fall on three days, but the class is away on days 2, 3 and 4,
// which leaves Monday and Tuesday: 3 is more than 2. The first session is counted together with
// the two that carry the relation.
TEST(CourseChecks, ReportMoreDifferentDaySessionsThanDays) {
  const char* kHint =
      "Regroupez des séances (ex. 2 h au lieu de 2 × 1 h), autorisez le même jour, ou libérez un "
      "jour au prof / à la classe.";
  const auto school = [](BlockRelation later) {
    School s = small_school();
    // The relation is set on the second and third sessions, as it describes a session with respect
    // to the ones before it.
    s.project().activities.front().blocks = {block(1), block(1, later), block(1, later)};
    return s.rule(model::StudentSetNotAvailable{"6a", whole_days({2, 3, 4})}).build();
  };
  EXPECT_EQ(findings(collect_precheck_issues(school(BlockRelation::DifferentDay))),
            (std::vector<Finding>{{"critical", "Cours",
                                   "Maths — 6e A (M. Diallo) : 3 séances à mettre sur des jours "
                                   "différents, mais seulement 2 jour(s) possible(s).",
                                   kHint}}));
  // The same hours and absences without the relation: three single hours fit easily into two days,
  // which shows that the finding comes from the relation and not from a lack of slots.
  EXPECT_TRUE(collect_precheck_issues(school(BlockRelation::Free)).empty());
}

}  // namespace
}  // namespace vorne::precheck::testing
