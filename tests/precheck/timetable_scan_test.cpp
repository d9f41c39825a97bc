// What the scan of the current timetable reports: unplaced sessions, clashes, blocks meant for
// different days on one day, teachers' days against their hard limits, and sessions without a
// room.

#include <gtest/gtest.h>

#include "precheck_school.hpp"

namespace vorne::precheck::testing {
namespace {

using model::BlockRelation;

// Shared by the unplaced-session findings below, which compare the whole hint as text: a change of
// wording in the scan has to be repeated here.
constexpr char kUnplacedHint[] =
    "« Compléter » cherche une place sans toucher au reste ; la « Résolution exacte » peut "
    "réorganiser davantage. Vous pouvez aussi la glisser à la main.";

// Block, day and period are counted from zero, so `placed("maths-6a", 1, 1, 0)` puts the second
// block on Tuesday in the first period. Leaving the room out means "s1"; a session without a room
// needs an explicit `std::nullopt`.
model::PlacedActivity placed(std::string activity, std::uint64_t block, std::uint64_t day,
                             std::uint64_t period, std::optional<std::string> room = "s1") {
  return {std::move(activity), block, {day, period}, std::move(room)};
}

// Explanations go with the unplaced entries by position, not by course. The list may be shorter
// than the unplaced one, and an entry without a text of its own is reported without one.
model::GenerationResult timetable(std::vector<model::PlacedActivity> placements,
                                  std::vector<std::string> unplaced = {},
                                  std::vector<std::string> explanations = {}) {
  model::GenerationResult result;
  result.placements = std::move(placements);
  result.unplaced_activity_ids = std::move(unplaced);
  result.unplaced_explanations = std::move(explanations);
  return result;
}

// Locked slots alone are not a timetable: two courses are locked on the same slot here, and the
// scan still reports nothing because no generation result is stored.
TEST(TimetableScan, FindsNothingWithoutATimetable) {
  School school = small_school();
  school.activity(course("maths-bis", "maths", {"diallo"}, {"6a"},
                         {block(1, BlockRelation::Free, model::TimeSlot{0, 0})}));
  school.project().activities.front().blocks.front().locked_slot = model::TimeSlot{0, 0};
  EXPECT_TRUE(scan_timetable_issues(school.build()).empty());
}

// The five entries give four issues, in list order. "gone" matches no course and disappears
// together with its text "sans objet", yet it keeps its position, so "Prof absent." still goes to
// the fourth entry. The empty text and the fifth entry, which has none, add no suffix. Sessions
// are numbered per course: the entries of maths-6a become 1, 2 and 3 although maths-6b stands
// between them, while the single entry of maths-6b reads "une séance".
TEST(TimetableScan, ReportsEachUnplacedSessionWithItsExplanation) {
  School school = small_school();
  school.school_class("6b", "6e B", "6e").activity(course("maths-6b", "maths", {"diallo"}, {"6b"}));
  school.timetable(timetable({}, {"maths-6a", "gone", "maths-6b", "maths-6a", "maths-6a"},
                             {"Aucun créneau libre.", "sans objet", "", "Prof absent."}));
  const auto issues = scan_timetable_issues(school.build());
  EXPECT_EQ(
      findings(issues),
      (std::vector<Finding>{
          {"critical", "Non placés",
           "Maths — 6e A (M. Diallo) : la séance 1 n'est pas placée. — Aucun créneau libre.",
           kUnplacedHint},
          {"critical", "Non placés", "Maths — 6e B (M. Diallo) : une séance n'est pas placée.",
           kUnplacedHint},
          {"critical", "Non placés",
           "Maths — 6e A (M. Diallo) : la séance 2 n'est pas placée. — Prof absent.",
           kUnplacedHint},
          {"critical", "Non placés", "Maths — 6e A (M. Diallo) : la séance 3 n'est pas placée.",
           kUnplacedHint},
      }));
  // Stops the test before `front()` is called on a list that might be empty.
  ASSERT_EQ(issues.size(), 4u);
  // "complete" works on the whole timetable and so names no target, while "open_activity" has to
  // carry the id of the course.
  EXPECT_EQ(
      issues.front().actions,
      (std::vector<IssueAction>{{"complete", "Compléter", std::nullopt, std::nullopt},
                                {"open_activity", "Ouvrir le cours", "maths-6a", std::nullopt}}));
  // The order counts: course first, then class, then teacher. The course reference carries no
  // block index here, unlike the one checked in the next test.
  EXPECT_EQ(issues.front().refs,
            (std::vector<IssueRef>{{"activity", "maths-6a", "Maths 6e A", std::nullopt},
                                   {"class", "6a", "6e A", std::nullopt},
                                   {"teacher", "diallo", "M. Diallo", std::nullopt}}));
  // An unplaced session is nowhere in the week, so there is no slot to point to.
  EXPECT_EQ(issues.front().slot, std::nullopt);

}

// The problems centre counts what the badge counts: one issue per entry of the unplaced list,
// never merged with another that reads alike.
TEST(TimetableScan, GivesEveryUnplacedSessionItsOwnIssue) {
  School school = small_school();
  // Same course and same explanation twice: only the session number tells the two messages apart.
  school.timetable(timetable({}, {"maths-6a", "maths-6a"}, {"Prof absent.", "Prof absent."}));
  auto issues = scan_timetable_issues(school.build());
  EXPECT_EQ(findings(issues),
            (std::vector<Finding>{
                {"critical", "Non placés",
                 "Maths — 6e A (M. Diallo) : la séance 1 n'est pas placée. — Prof absent.",
                 kUnplacedHint},
                {"critical", "Non placés",
                 "Maths — 6e A (M. Diallo) : la séance 2 n'est pas placée. — Prof absent.",
                 kUnplacedHint},
            }));
  ASSERT_EQ(issues.size(), 2u);
  // The reference counts blocks from zero while the message counts sessions from one, so "la
  // séance 2" points to block 1.
  EXPECT_EQ(issues[1].refs.front(),
            (IssueRef{"activity", "maths-6a", "Maths 6e A", std::uint64_t{1}}));

  // The first block placed: the one entry left is that course's only unplaced session.
  school.timetable(timetable({placed("maths-6a", 0, 0, 0)}, {"maths-6a"}));
  EXPECT_EQ(findings(scan_timetable_issues(school.build())),
            (std::vector<Finding>{{"critical", "Non placés",
                                   "Maths — 6e A (M. Diallo) : une séance n'est pas placée.",
                                   kUnplacedHint}}));

  // Two courses that read alike (same subject, class and teacher), one session each.
  school.activity(course("maths-6a-bis", "maths", {"diallo"}, {"6a"}));
  // Without a session number both messages come out identical. The count of two shows that repeats
  // are not dropped for unplaced sessions, whereas the different-day warnings further down are
  // reduced to one when they read alike.
  school.timetable(timetable({placed("maths-6a", 0, 0, 0)}, {"maths-6a", "maths-6a-bis"}));
  EXPECT_EQ(scan_timetable_issues(school.build()).size(), 2u);
}

// Each diagnostic of the run becomes a warning of its own, after the unplaced sessions and in the
// order stored. Its text is passed on unchanged, and it stays a warning even when it speaks of a
// broken hard rule.
TEST(TimetableScan, ListsEveryAlertOfTheRun) {
  constexpr char kHint[] =
      "Alerte relevée par la dernière génération ; elle disparaît à la génération suivante si sa "
      "cause est levée.";
  School school = small_school();
  model::GenerationResult result = timetable({placed("maths-6a", 0, 0, 0)}, {"maths-6a"});
  result.diagnostics = {"Résolution exacte interrompue : meilleur résultat trouvé jusque-là.",
                        "Règle dure non respectée : 6e A a 7 h le Lundi (maximum 6)."};
  school.timetable(result);
  EXPECT_EQ(findings(scan_timetable_issues(school.build())),
            (std::vector<Finding>{
                {"critical", "Non placés",
                 "Maths — 6e A (M. Diallo) : une séance n'est pas placée.", kUnplacedHint},
                {"warning", "Génération",
                 "Résolution exacte interrompue : meilleur résultat trouvé jusque-là.", kHint},
                {"warning", "Génération",
                 "Règle dure non respectée : 6e A a 7 h le Lundi (maximum 6).", kHint},
            }));
}

// The course of 6e A starts in period 0 and that of 6e B in period 1, but the first block runs on
// into the second period, so they meet from 9h to 10h. Comparing starting periods alone would miss
// this clash.
TEST(TimetableScan, ReportsClashesOfTheTimetable) {
  School school = small_school();
  school.school_class("6b", "6e B", "6e").activity(course("maths-6b", "maths", {"diallo"}, {"6b"}));
  // The lock is what puts the clash under "Verrous" and makes the hint speak of unlocking. It
  // holds the very slot where the block is placed below.
  school.project().activities.front().blocks.front().locked_slot = model::TimeSlot{0, 0};
  // The placement of "unknown" shares its slot and its default room with maths-6b. It belongs to
  // no course and must be ignored, or a second clash over Salle 1 would be reported.
  school.timetable(timetable({placed("maths-6a", 0, 0, 0, "s1"), placed("maths-6a", 1, 1, 0),
                              placed("maths-6b", 0, 0, 1, "s1"), placed("unknown", 0, 0, 1)}));
  const auto issues = scan_timetable_issues(school.build());
  // One pair of courses gives one finding that lists what they share. The classes differ, so only
  // the teacher and the room are named.
  EXPECT_EQ(findings(issues),
            (std::vector<Finding>{{"critical", "Verrous",
                                   "Maths — 6e A (M. Diallo) et Maths — 6e B (M. Diallo) se "
                                   "chevauchent Lundi 9h-10h : même prof (M. Diallo), même salle "
                                   "(Salle 1).",
                                   "Déverrouillez ou déplacez l'un des deux cours."}}));
}

TEST(TimetableScan, ReportsBlocksMeantForDifferentDaysOnOneDay) {
  // Gives the first course one single-period block per relation, with block b on `days[b]` in
  // period b. The differing periods keep the blocks from overlapping, so a finding can only come
  // from the days. `days` must be at least as long as `relations`, since the loop runs over the
  // latter.
  const auto scan = [](std::vector<BlockRelation> relations, std::vector<std::uint64_t> days) {
    School school = small_school();
    // A reference into the project held by the builder: what is filled in here is what `build()`
    // returns. The blocks the small school came with are removed first, so that block indexes
    // start again at zero.
    auto& blocks = school.project().activities.front().blocks;
    blocks.clear();
    std::vector<model::PlacedActivity> placements;
    for (std::size_t b = 0; b < relations.size(); ++b) {
      blocks.push_back(block(1, relations[b]));
      placements.push_back(placed("maths-6a", b, days[b], b));
    }
    return scan_timetable_issues(school.timetable(timetable(placements)).build());
  };
  const auto issues = scan({BlockRelation::Free, BlockRelation::DifferentDay}, {1, 1});
  EXPECT_EQ(
      findings(issues),
      (std::vector<Finding>{{"warning", "Règles",
                             "Maths — 6e A (M. Diallo) a deux séances le Mardi alors qu'elles "
                             "doivent être sur des jours différents.",
                             "Déplacez une des deux séances sur un autre jour."}}));
  ASSERT_EQ(issues.size(), 1u);
  // The slot is that of the later block, the one carrying the relation: Tuesday, period 1, for one
  // period. The course reference below names the same block.
  EXPECT_EQ(issues.front().slot, (IssueSlot{1, 1, 1}));
  EXPECT_EQ(issues.front().refs.front().block, 1u);

  // A relation looks back at an earlier block. The first block has none before it, so its own
  // DifferentDay says nothing, and the second is free to share the day.
  EXPECT_TRUE(scan({BlockRelation::DifferentDay, BlockRelation::Free}, {1, 1}).empty());
  // Blocks 1 and 2 both break their relation on day 3, and the text has no session number to tell
  // them apart.
  EXPECT_EQ(scan({BlockRelation::Free, BlockRelation::DifferentDay, BlockRelation::DifferentDay},
                 {3, 3, 3})
                .size(),
            1u)
      << "two warnings with one message: the repeat is dropped";
  // Day 7 lies beyond the named days of the week. The scan must still report the problem, with an
  // empty day name, which is why two spaces follow "le" in the expected text.
  EXPECT_EQ(messages(scan({BlockRelation::Free, BlockRelation::DifferentDay}, {7, 7})),
            std::vector<std::string>{"Maths — 6e A (M. Diallo) a deux séances le  alors qu'elles "
                                     "doivent être sur des jours différents."});
}

// M. Diallo teaches one period on each of the listed days (more on the day listed twice).
model::Institution teaching_days(std::vector<std::uint64_t> days,
                                 std::vector<std::pair<model::ConstraintKind, bool>> rules) {
  School school = small_school();
  auto& blocks = school.project().activities.front().blocks;
  blocks.clear();
  std::vector<model::PlacedActivity> placements;
  // Block b takes period b, so sessions on one day never overlap. For `{1, 0, 0, 0, 0}` this gives
  // period 0 on Tuesday and periods 1 to 4 on Monday.
  for (std::size_t b = 0; b < days.size(); ++b) {
    blocks.push_back(block(1, BlockRelation::Free));
    placements.push_back(placed("maths-6a", b, days[b], b));
  }
  for (const auto& [kind, hard] : rules) school.rule(kind, hard);
  return school.timetable(timetable(placements)).build();
}

// The limit applies to the number of different days with a lesson. When several hard rules set
// one, the smallest maximum wins whatever their order, and soft rules do not count. A minimum of
// days off is turned into a maximum first: on the five-day week, one day off allows four days, so
// five days of lessons give the same message as an explicit maximum of four.
TEST(TimetableScan, HoldsTeachersToTheStrictestHardLimitOfDays) {
  const char* kHint =
      "Regroupez ses cours pour lui libérer un jour (Résolution exacte, ou glisser-déposer).";
  const auto max_days = [](std::uint32_t max) {
    return model::TeacherMaxDaysPerWeek{"diallo", max};
  };
  const struct {
    const char* name;
    std::vector<std::uint64_t> days;
    std::vector<std::pair<model::ConstraintKind, bool>> rules;
    std::vector<Finding> expected;
  } kCases[] = {
      {"five days for four",
       {0, 1, 2, 3, 4},
       {{max_days(4), true}},
       {{"warning", "Règles", "M. Diallo vient 5 jours dans la semaine (maximum 4).", kHint}}},
      {"within the limit", {0, 1, 2, 3}, {{max_days(4), true}}, {}},
      {"a soft limit", {0, 1, 2, 3, 4}, {{max_days(4), false}}, {}},
      {"three then five: three holds",
       {0, 1, 2, 3},
       {{max_days(3), true}, {max_days(5), true}},
       {{"warning", "Règles", "M. Diallo vient 4 jours dans la semaine (maximum 3).", kHint}}},
      {"a minimum of days off for everyone",
       {0, 1, 2, 3, 4},
       {{model::AllTeachersMinDaysOff{1}, true}},
       {{"warning", "Règles", "M. Diallo vient 5 jours dans la semaine (maximum 4).", kHint}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(findings(scan_timetable_issues(teaching_days(c.days, c.rules))), c.expected);
  }
}

// Only days with at least one lesson are held to the minimum, and each day that falls short gets
// its own warning.
TEST(TimetableScan, HoldsTeachersToTheirDailyMinimum) {
  const auto min = [](std::uint32_t least) {
    return model::MinActivitiesPerDayTeacher{"diallo", least};
  };
  // Monday has four hours and passes the minimum of three; Tuesday has one and is reported. The
  // three days without lessons are not.
  const auto issues = scan_timetable_issues(teaching_days({1, 0, 0, 0, 0}, {{min(3), true}}));
  EXPECT_EQ(findings(issues),
            (std::vector<Finding>{{"warning", "Règles",
                                   "M. Diallo n'a que 1 h le Mardi (minimum 3 h les jours où il "
                                   "vient).",
                                   "Ajoutez-lui un cours ce jour-là ou déplacez celui-ci un autre "
                                   "jour."}}));
  ASSERT_EQ(issues.size(), 1u);
  // Points to the lesson of the short day: Tuesday, period 0, for one period.
  EXPECT_EQ(issues.front().slot, (IssueSlot{1, 0, 1}));
  EXPECT_TRUE(scan_timetable_issues(teaching_days({1, 0, 0, 0, 0}, {{min(3), false}})).empty());
  // With both rules hard, 5 replaces 3 as the minimum, so Monday's four hours are too few as well.
  // Had the smaller one been kept, only Tuesday would be reported.
  EXPECT_EQ(scan_timetable_issues(teaching_days({1, 0, 0, 0, 0}, {{min(5), true}, {min(3), true}}))
                .size(),
            2u)
      << "the larger minimum holds: both days fall short of 5";
}

// Sessions without a room are counted per class and give one warning for each class, however many
// sessions it has.
TEST(TimetableScan, ReportsClassSessionsLeftWithoutARoom) {
  School school = small_school();
  school.school_class("6b", "6e B", "6e")
      .room("labo", "Labo", 30, "Labo")
      .activity(course("maths-6b", "maths", {"diallo"}, {"6b"}))
      .activity(course("svt-6b", "svt", {"diallo"}, {"6b"}));
  // `back()` is svt-6b, the course added last. It asks for a room of its own, so its missing room
  // is not counted below: 6e B has two sessions without a room but is reported for one.
  school.project().activities.back().preferred_room_ids = {"labo"};
  // The sessions of the two classes alternate, so the counts of 2 and 1 also show that grouping
  // does not depend on neighbouring entries.
  school.timetable(timetable(
      {placed("maths-6a", 0, 0, 0, std::nullopt), placed("maths-6b", 0, 2, 0, std::nullopt),
       placed("maths-6a", 1, 1, 0, std::nullopt), placed("svt-6b", 0, 3, 0, std::nullopt)}));
  const auto issues = scan_timetable_issues(school.build());
  EXPECT_EQ(
      findings(issues),
      (std::vector<Finding>{
          {"warning", "Salles",
           "6e A : 2 séance(s) sans salle (classe sans salle attitrée, aucune salle de classe "
           "libre à ces heures).",
           "Libérez une salle à ces heures, ou attribuez une salle à la classe."},
          {"warning", "Salles",
           "6e B : 1 séance(s) sans salle (classe sans salle attitrée, aucune salle de classe "
           "libre à ces heures).",
           "Libérez une salle à ces heures, ou attribuez une salle à la classe."}}));
  ASSERT_EQ(issues.size(), 2u);
  // A warning about several sessions points to the first one: Monday, period 0, for the two
  // periods of that block.
  EXPECT_EQ(issues.front().slot, (IssueSlot{0, 0, 2}));
  EXPECT_EQ(issues.front().refs, (std::vector<IssueRef>{{"class", "6a", "6e A", std::nullopt}}));

  // The placements stay as they were and only the room type changes. With no ordinary classroom
  // left to hand out, the advice to free one would be pointless, so the warning goes away.
  school.project().rooms.front().room_type = "Labo";  // an unnamed typed room is not shared
  EXPECT_TRUE(scan_timetable_issues(school.build()).empty()) << "no room to give them";
}

}  // namespace
}  // namespace vorne::precheck::testing
