// Checks 10 to 15: subjects missing in one class of a level, and the weekly hours of teachers,
// classes and imposed rooms against what the grid and the hard limits leave them.

#include <gtest/gtest.h>

#include "precheck_school.hpp"

namespace vorne::precheck::testing {
namespace {

using model::BlockRelation;

constexpr char kLoadTeacherHint[] =
    "Réduisez ses indisponibilités ou sa limite de jours/heures, ou confiez une partie de ses "
    "heures à un collègue.";
constexpr char kMarginHint[] =
    "Si la génération n'atteint pas 100 %, commencez par ce prof : libérez-lui un créneau ou "
    "confiez une heure à un collègue.";
constexpr char kServiceHint[] = "Vérifiez les cours qui lui sont attribués.";
constexpr char kLoadClassHint[] =
    "Vérifiez que les options (LV2…) sont bien groupées pour avoir lieu en parallèle, ou "
    "réduisez les indisponibilités de la classe.";
constexpr char kSubjectHint[] =
    "Activités → Nouvelle activité : ajoutez ce cours pour cette classe, ou ignorez si c'est "
    "voulu.";

// The number of days is the count of days on which the teacher can teach at all. A limit on days
// per week lowers the capacity but not this number: four a day over three days gives 12 h, still
// with 5 days.
Finding over(std::uint64_t hours, std::uint64_t capacity, std::uint64_t days) {
  return {"critical", "Enseignants",
          "M. Diallo a " + std::to_string(hours) + " h de cours mais ne peut en recevoir que " +
              std::to_string(capacity) + " h (" + std::to_string(days) +
              " jour(s) disponible(s), indisponibilités et limites comprises).",
          kLoadTeacherHint};
}

// Expected when the hours equal the capacity or fall one short of it: 30 or 29 of 30. At 28
// nothing is reported.
Finding near(std::uint64_t hours, std::uint64_t capacity) {
  return {"info", "Enseignants",
          "M. Diallo : " + std::to_string(hours) + " h de cours pour " + std::to_string(capacity) +
              " h possibles — presque aucune marge, l'emploi du temps sera très contraint.",
          kMarginHint};
}

// M. Diallo teaches `hours` one-period sessions, spread over classes of 20 hours at most so that
// no class is full.
School teaching(std::size_t hours, std::optional<std::uint32_t> official = std::nullopt) {
  School school;
  school.teacher("diallo", "M. Diallo", official).subject("maths", "Maths");
  // Each pass takes up to 20 hours for a new class: 31 hours give one class of 20 and one of 11. A
  // class can take 30, so the findings concern the teacher alone.
  for (std::size_t index = 0; hours > 0; ++index) {
    const std::string id = "c" + std::to_string(index);
    const std::size_t here = std::min<std::size_t>(hours, 20);
    school.school_class(id, "Classe " + std::to_string(index))
        .activity(course("maths-" + id, "maths", {"diallo"}, {id}, single_periods(here)));
    // here is never more than hours, so the unsigned count reaches exactly 0 and cannot wrap.
    hours -= here;
  }
  return school;
}

// Capacity starts at 5 days of 6 periods, 30 h. Closed slots are taken off first: no Wednesday
// leaves 24, a Friday that stops after period index 2 leaves 27. Daily and weekly limits then cut
// what remains, the stricter one winning: limits of 5 and 3 a day give 3 × 5 = 15 h.
TEST(TeacherLoadChecks, MeasureHoursAgainstTheHardLimits) {
  using model::MaxActivitiesPerDayTeacher;
  using model::TeacherMaxDaysPerWeek;
  using model::TeacherNotAvailable;
  const struct {
    const char* name;
    std::size_t hours;
    // The flag says whether a rule is hard. Soft ones are wishes that the generator may break, so
    // they must not lower the capacity; their rows use 28 h, the highest load that stays silent on
    // the full 30.
    std::vector<std::pair<model::ConstraintKind, bool>> rules;
    std::vector<Finding> expected;
  } kCases[] = {
      {"no limit: 30 h, one over", 31, {}, {over(31, 30, 5)}},
      {"at capacity", 30, {}, {near(30, 30)}},
      {"one under", 29, {}, {near(29, 30)}},
      {"two under", 28, {}, {}},
      {"four a day: 20 h",
       21,
       {{MaxActivitiesPerDayTeacher{"diallo", 4}, true}},
       {over(21, 20, 5)}},
      {"and three days: 12 h",
       13,
       {{MaxActivitiesPerDayTeacher{"diallo", 4}, true},
        {TeacherMaxDaysPerWeek{"diallo", 3}, true}},
       {over(13, 12, 5)}},
      {"the smaller of two daily limits",
       16,
       {{MaxActivitiesPerDayTeacher{"diallo", 5}, true},
        {MaxActivitiesPerDayTeacher{"diallo", 3}, true}},
       {over(16, 15, 5)}},
      {"soft limits change nothing",
       28,
       {{MaxActivitiesPerDayTeacher{"diallo", 4}, false},
        {TeacherMaxDaysPerWeek{"diallo", 3}, false},
        {TeacherNotAvailable{"diallo", whole_days({0, 1})}, false}},
       {}},
      {"away on Wednesday",
       25,
       {{TeacherNotAvailable{"diallo", whole_days({2})}, true}},
       {over(25, 24, 4)}},
      {"away on Wednesday, five days at most",
       25,
       {{TeacherNotAvailable{"diallo", whole_days({2})}, true},
        {TeacherMaxDaysPerWeek{"diallo", 5}, true}},
       {over(25, 24, 4)}},
      {"the school's day ends after the third period on Friday",
       28,
       {{model::DayEndsAfterPeriod{4, 2}, true}},
       {over(28, 27, 5)}},
      {"a soft end of the day closes nothing", 28, {{model::DayEndsAfterPeriod{4, 2}, false}}, {}},
      {"a day off for every teacher of the subject",
       25,
       {{model::SubjectTeachersDayOff{{"maths"}, 4}, true}},
       {over(25, 24, 4)}},
  };
  // Most limits are tested one hour above the capacity they leave, so being off by one in the
  // count of free slots would lose the finding or change its numbers.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    School school = teaching(c.hours);
    for (const auto& [kind, hard] : c.rules) school.rule(kind, hard);
    EXPECT_EQ(findings(collect_precheck_issues(school.build())), c.expected);
  }
}

// The official service is a separate measure from the capacity: 20 h fits in the week but exceeds
// 18. At 29 h both findings appear, the warning ahead of the remark about the margin. Equal hours
// raise nothing, and neither does a service of 0 or none given.
TEST(TeacherLoadChecks, CompareHoursWithTheOfficialService) {
  const Finding above{"warning", "Enseignants",
                      "M. Diallo a 20 h de cours pour un service officiel de 18 h.", kServiceHint};
  EXPECT_EQ(findings(collect_precheck_issues(teaching(20, 18).build())), std::vector{above});
  EXPECT_EQ(findings(collect_precheck_issues(teaching(29, 18).build())),
            (std::vector<Finding>{
                {"warning", "Enseignants",
                 "M. Diallo a 29 h de cours pour un service officiel de 18 h.", kServiceHint},
                near(29, 30)}));
  EXPECT_TRUE(collect_precheck_issues(teaching(20, 0).build()).empty());
  EXPECT_TRUE(collect_precheck_issues(teaching(20).build()).empty());
  EXPECT_TRUE(collect_precheck_issues(teaching(18, 18).build()).empty());
}

TEST(TeacherLoadChecks, SumHoursWithoutWrapping) {
  // Two blocks whose durations add up past 2^32: a 32-bit sum would read 1 hour.
  School school = small_school();
  // 4,294,967,295 is the largest 32-bit value, so adding 2 gives 4,294,967,297, which wraps to 1
  // in 32 bits and would look like a nearly empty week.
  school.project().activities.front().blocks = {block(4'294'967'295u, BlockRelation::Free),
                                                block(2, BlockRelation::Free)};
  // The search goes by message, because sessions this long may raise other findings, such as
  // having no possible start, which are not the point here.
  const auto found = messages(collect_precheck_issues(school.build()));
  EXPECT_TRUE(std::find(found.begin(), found.end(), over(4'294'967'297u, 30, 5).message) !=
              found.end());
  EXPECT_TRUE(std::find(found.begin(), found.end(),
                        "6e A a 4294967297 h de cours par semaine mais seulement 30 créneaux "
                        "possibles.") != found.end());
}

// Courses in one option group take place at the same time, so the class spends 3 h on them and not
// 3 + 3. Against a capacity of 5 h, grouping decides the result: 3 fits and 6 does not.
TEST(ClassLoadChecks, CountParallelOptionsOnce) {
  // One period a day at most: the class can take 5 hours.
  const auto school = [](bool grouped) {
    School s;
    s.teacher("sow", "Mme Sow").teacher("fall", "M. Fall");
    s.subject("esp", "Espagnol").subject("all", "Allemand");
    s.school_class("4a", "4e A");
    model::Activity spanish = course("esp-4a", "esp", {"sow"}, {"4a"}, single_periods(3));
    model::Activity german = course("all-4a", "all", {"fall"}, {"4a"}, single_periods(3));
    // Both courses must carry the same id to count as parallel. Left empty, they are two ordinary
    // courses whose hours add up.
    if (grouped) spanish.option_group_id = german.option_group_id = "lv2-4a";
    return s.activity(spanish)
        .activity(german)
        .rule(model::MaxActivitiesPerDayStudentSet{"4a", 1})
        .build();
  };
  EXPECT_TRUE(collect_precheck_issues(school(true)).empty());
  EXPECT_EQ(findings(collect_precheck_issues(school(false))),
            (std::vector<Finding>{{"critical", "Classes",
                                   "4e A a 6 h de cours par semaine mais seulement 5 créneaux "
                                   "possibles.",
                                   kLoadClassHint}}));
}

// Pupils of a group belong to its parent class, so 20 h of the whole class and 11 h of its group
// make 31 h against 30. Two teachers share the hours, which keeps either of them far from the
// limit.
TEST(ClassLoadChecks, CountTheLessonsOfAGroupForItsClasses) {
  School school;
  school.teacher("sow", "Mme Sow").teacher("fall", "M. Fall").subject("maths", "Maths");
  // The last argument links the group to its class; through that link the group's hours reach the
  // class's total.
  school.school_class("4a", "4e A").group("4a-g1", "4e A G1", {"4a"});
  school.activity(course("maths-4a", "maths", {"sow"}, {"4a"}, single_periods(20)))
      .activity(course("maths-g1", "maths", {"fall"}, {"4a-g1"}, single_periods(11)));
  EXPECT_EQ(findings(collect_precheck_issues(school.build())),
            (std::vector<Finding>{{"critical", "Classes",
                                   "4e A a 31 h de cours par semaine mais seulement 30 créneaux "
                                   "possibles.",
                                   kLoadClassHint}}));
}

// The room is closed from Monday to Thursday and for the first three periods of Friday, which
// leaves 3 slots. Three hours fill them exactly and pass; the fourth raises a warning.
TEST(RoomLoadChecks, ReportAnImposedRoomWithoutEnoughFreeSlots) {
  const auto school = [](std::size_t hours) {
    School s = teaching(hours);
    s.room("labo", "Labo SVT").room("s1", "Salle 1");
    // Imposes the room on each course. With so few hours there is a single course here, but a
    // larger load would be spread over several.
    for (auto& activity : s.project().activities) activity.room_id = "labo";
    model::Slots away = whole_days({0, 1, 2, 3});
    away.push_back({4, 0});
    away.push_back({4, 1});
    away.push_back({4, 2});
    return s.rule(model::RoomNotAvailable{"labo", away}).build();
  };
  EXPECT_TRUE(collect_precheck_issues(school(3)).empty());
  EXPECT_EQ(findings(collect_precheck_issues(school(4))),
            (std::vector<Finding>{{"warning", "Salles",
                                   "Labo SVT est imposée à 4 h de cours pour 3 créneaux "
                                   "disponibles.",
                                   "Le générateur prendra une salle du même type ; sinon, retirez "
                                   "la salle imposée de certains cours."}}));
}

// Three classes of 6e under one level, with the subjects each one takes.
School level_of_three(std::vector<std::vector<std::pair<std::string, std::size_t>>> taught,
                      std::vector<std::string> names = {"6e A", "6e B", "6e C"}) {
  // The lists run in parallel: entry i of taught belongs to names[i] and to the id made of "6" and
  // the i-th letter. names must therefore be at least as long as taught; a shorter taught just
  // makes fewer classes.
  School school;
  school.teacher("ba", "M. Ba").teacher("ka", "Mme Ka").level("6e", "6e");
  school.subject("ang", "Anglais").subject("esp", "Espagnol").subject("all", "Allemand");
  for (std::size_t index = 0; index < taught.size(); ++index) {
    const std::string id = "6" + std::string(1, static_cast<char>('a' + index));
    school.school_class(id, names[index], "6e");
    for (const auto& [subject, hours] : taught[index]) {
      // Both teachers are put on each course, so a finding about a subject has two teachers to
      // refer to, and the same two come back from class to class.
      school.activity(
          course(subject + "-" + id, subject, {"ba", "ka"}, {id}, single_periods(hours)));
    }
  }
  return school;
}

// A subject counts as usual for a level once at least half of its classes take it: 2 of 3 and 1 of
// 2 are enough, and 1 of 3 is not. The message then names the class without it, the usual hours
// and the classes that have it.
TEST(SubjectCoverageCheck, ReportsAClassMissingASubjectOfItsLevel) {
  const auto two_of_three = level_of_three({{{"ang", 4}}, {{"ang", 4}}, {}});
  const auto issues = collect_precheck_issues(two_of_three.build());
  EXPECT_EQ(findings(issues),
            (std::vector<Finding>{{"warning", "Matières",
                                   "6e C n'a pas de Anglais, alors que les autres classes de 6e en "
                                   "ont 4 h (6e A, 6e B).",
                                   kSubjectHint}}));
  ASSERT_EQ(issues.size(), 1u);
  // The class that lacks the subject comes first, then the teachers who give it elsewhere. Each is
  // listed once, although both appear in the courses of 6e A and of 6e B.
  EXPECT_EQ(issues.front().refs,
            (std::vector<IssueRef>{{"class", "6c", "6e C", std::nullopt},
                                   {"teacher", "ba", "M. Ba", std::nullopt},
                                   {"teacher", "ka", "Mme Ka", std::nullopt}}));

  const auto one_of_two = level_of_three({{{"ang", 4}}, {}});
  // With a single class to compare with, the sentence changes to the singular "la classe en a".
  EXPECT_EQ(
      messages(collect_precheck_issues(one_of_two.build())),
      std::vector<std::string>{"6e B n'a pas de Anglais, alors que la classe en a 4 h (6e A)."});
}

TEST(SubjectCoverageCheck, TakesTheTypicalHoursAndKnowsParallelOptions) {
  // Four classes with 2, 3, 3 and 4 hours: the typical is 3; with 2 and 4: 4.
  School four = level_of_three({{{"ang", 2}}, {{"ang", 3}}, {{"ang", 3}}, {{"ang", 4}}, {}},
                               {"6e A", "6e B", "6e C", "6e D", "6e E"});
  EXPECT_EQ(messages(collect_precheck_issues(four.build())),
            std::vector<std::string>{"6e E n'a pas de Anglais, alors que les autres classes de 6e "
                                     "en ont 3 h (6e A, 6e B, 6e C, 6e D)."});

  School options = level_of_three({{{"esp", 3}}, {{"all", 3}}});
  // Without the group each language would be taught in one of two classes, which is enough to
  // report the other class. Sharing an option group makes them alternatives, so neither class
  // lacks anything.
  for (auto& activity : options.project().activities) activity.option_group_id = "lv2";
  EXPECT_TRUE(collect_precheck_issues(options.build()).empty());

  EXPECT_TRUE(collect_precheck_issues(level_of_three({{{"ang", 4}}, {}, {}}).build()).empty())
      << "fewer than half of the level";

  School unrelated = level_of_three({{{"ang", 4}}, {}});
  // The same two classes raised a finding above while they had a common level. With the parent
  // removed their names still look alike, so the name alone does not make them comparable.
  for (auto& set : unrelated.project().student_sets) set.parent_id.reset();
  EXPECT_TRUE(collect_precheck_issues(unrelated.build()).empty()) << "classes without a level";
}

// All the classes here share one parent level, so the name decides. The ending that tells sections
// apart is ignored, along with case, even on accented letters, and blanks: "6eA" and "6e B  "
// belong together. "Terminale S1" and "Terminale L" differ by more than that ending and are not
// compared.
TEST(SubjectCoverageCheck, GroupsClassesByTheStemOfTheirName) {
  const struct {
    const char* name;
    std::vector<std::string> names;
    bool compared;
  } kCases[] = {
      {"letters", {"6e A", "6e B"}, true},
      {"no blank and a trailing blank", {"6eA", "6e B  "}, true},
      {"digits", {"6e 1", "6e 2"}, true},
      {"capitals", {"6E A", "6e B"}, true},
      {"accented capitals", {"SECONDE ÉCO 1", "Seconde éco 2"}, true},
      {"series apart", {"Terminale S1", "Terminale L"}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto school = level_of_three({{{"ang", 4}}, {}}, c.names);
    // The first class has the subject and the second has not, so being compared shows up as
    // exactly one finding, and being kept apart as none.
    EXPECT_EQ(collect_precheck_issues(school.build()).size(), c.compared ? 1u : 0u);
  }
}

}  // namespace
}  // namespace vorne::precheck::testing
