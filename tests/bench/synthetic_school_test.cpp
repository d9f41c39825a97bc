/*
 * Generates synthetic schools by name and seed and checks what benchmarks rely on: a valid planted
 * timetable, sizes within range, a rich mix of features and rules, and output that depends on the
 * seed alone. Most tests build a school, tally its activities, sets or constraints, and compare
 * the tallies with fixed bounds. Validity is left to the independent planted timetable check,
 * whose fault lines are printed on failure. The schools are built afresh in each test, so no state
 * passes between tests.
 */
#include "bench/synthetic_school.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <iterator>
#include <utility>
#include <variant>
#include <vector>

#include "bench/synthetic_random.hpp"
#include "planted_timetable_check.hpp"

namespace vorne::bench::testing {
namespace {

constexpr std::uint64_t kSeeds[] = {1, 2, 3, 20261213};

// Stops after 12 lines so that a badly broken school does not flood the test output; callers that
// need the total print it beside this.
std::string faults_text(const Faults& faults) {
  std::string text;
  for (std::size_t i = 0; i < std::min<std::size_t>(faults.size(), 12); ++i)
    text += faults[i] + "\n";
  return text;
}

// Counts blocks rather than periods, so a double period is one session.
std::size_t session_count(const model::Institution& project) {
  std::size_t sessions = 0;
  for (const model::Activity& activity : project.activities) sessions += activity.blocks.size();
  return sessions;
}

std::size_t count_level(const model::Institution& project, model::StudentSetLevel level) {
  return static_cast<std::size_t>(
      std::count_if(project.student_sets.begin(), project.student_sets.end(),
                    [&](const auto& set) { return set.level == level; }));
}

TEST(PlantedTimetable, IsCompleteAndValidForEveryKindSizeAndSeed) {
  for (const std::string& name : school_names()) {
    for (std::uint64_t seed : kSeeds) {
      SCOPED_TRACE(name + " seed " + std::to_string(seed));
      const SyntheticSchool school = make_school(name, seed);
      const Faults faults = planted_timetable_faults(school.project, school.planted);
      EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first ones:\n"
                                  << faults_text(faults);
    }
  }
}

TEST(SyntheticSchool, TakesTheNumberOfClassesAskedWithAValidTimetable) {
  const struct {
    const char* name;
    std::size_t asked, classes;
  } kCases[] = {
      {"lycee-large", 40, 40},
      {"lycee-large", 12, 12},
      {"cem-small", 3, 3},
      {"cem-small", 1000, 26 * 4},  // every lettered level full
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.asked));
    // The third argument asks for a number of classes in place of the named size. Asking for 1000
    // gives 26 * 4 = 104, since a level stops at 26 letters.
    const Result<SyntheticSchool> school = try_make_school(c.name, 1, c.asked);
    // Must be fatal: the lines below read `value()`, which needs a successful result.
    ASSERT_TRUE(school.ok());
    EXPECT_EQ(count_level(school.value().project, model::StudentSetLevel::Class), c.classes);
    const Faults faults = planted_timetable_faults(school.value().project, school.value().planted);
    EXPECT_TRUE(faults.empty()) << faults_text(faults);
  }
}

TEST(SyntheticSchool, SizesFallInTheirRanges) {
  // Equal minimum and maximum make the class count exact, while teachers and sessions may vary
  // with the seed inside their ranges.
  const struct {
    const char* name;
    std::size_t min_classes, max_classes, min_teachers, max_teachers, min_sessions, max_sessions;
  } kCases[] = {
      {"cem-small", 8, 8, 8, 20, 150, 230},       {"cem-medium", 16, 16, 18, 40, 320, 440},
      {"cem-large", 28, 28, 30, 65, 560, 760},    {"lycee-small", 9, 9, 10, 30, 200, 280},
      {"lycee-medium", 18, 18, 25, 55, 420, 540}, {"lycee-large", 36, 36, 70, 90, 850, 1100},
      {"mixte-small", 10, 10, 10, 30, 200, 290},  {"mixte-medium", 17, 17, 20, 50, 380, 520},
      {"mixte-large", 34, 34, 50, 90, 750, 1000},
  };
  for (const auto& c : kCases) {
    for (std::uint64_t seed : kSeeds) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      const model::Institution project = make_school(c.name, seed).project;
      const std::size_t classes = count_level(project, model::StudentSetLevel::Class);
      EXPECT_GE(classes, c.min_classes);
      EXPECT_LE(classes, c.max_classes);
      EXPECT_GE(project.teachers.size(), c.min_teachers);
      EXPECT_LE(project.teachers.size(), c.max_teachers);
      EXPECT_GE(session_count(project), c.min_sessions);
      EXPECT_LE(session_count(project), c.max_sessions);
    }
  }
}

// Option groups, shifts, locks and a mix of rule kinds and weights: what the scheduler's
// harder paths need to meet in a benchmark.
TEST(SyntheticSchool, HoldsTheFeaturesOfARealSchool) {
  const struct {
    const char* name;
    bool shifts;
  } kCases[] = {{"cem-small", false},   {"cem-large", true},    {"lycee-small", false},
                {"lycee-large", false}, {"mixte-medium", true}, {"mixte-large", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const model::Institution project = make_school(c.name, 7).project;
    std::map<std::string, int> option_groups;
    std::size_t locked = 0;
    for (const model::Activity& activity : project.activities) {
      // Counts courses per option group. A group of one course would have nothing to run
      // alongside, hence the minimum of 2 below.
      if (activity.option_group_id) ++option_groups[*activity.option_group_id];
      for (const model::ActivityBlock& block : activity.blocks) locked += block.locked_slot ? 1 : 0;
    }
    EXPECT_FALSE(option_groups.empty());
    for (const auto& [id, size] : option_groups) EXPECT_GE(size, 2) << id;
    EXPECT_GE(count_level(project, model::StudentSetLevel::Group), 2u);
    EXPECT_GE(locked, 3u);
    const bool shifted = std::any_of(project.student_sets.begin(), project.student_sets.end(),
                                     [](const auto& set) { return set.vacation_id.has_value(); });
    EXPECT_EQ(shifted, c.shifts);
    // Shifts have two sides, the sets that refer to one and the list of shifts, and they must be
    // present or absent together.
    EXPECT_EQ(!project.vacations.empty(), c.shifts);
    std::set<std::size_t> kinds;
    std::set<bool> weights;
    for (const model::Constraint& constraint : project.constraints) {
      // `index()` is the position of the alternative in the variant, so the set's size is the
      // number of distinct rule kinds. Likewise two distinct values of `is_hard` mean that both
      // hard and soft rules occur.
      kinds.insert(constraint.kind.index());
      weights.insert(constraint.is_hard);
    }
    EXPECT_GE(kinds.size(), 28u);
    EXPECT_EQ(weights.size(), 2u);
  }
}

// What the year-group schools are for: every atomic set busy each of its 30 hours, whole-group
// courses of one-hour sessions on different days over sixteen sets, electives shared by 2, 4, 8
// or 12 sets of one year group, and whole-group English away all of Monday and the first hour of
// Tuesday and Wednesday.
TEST(SyntheticSchool, YearGroupsFillEveryHourWithWholeGroupCoursesAndNestedElectives) {
  for (const char* name : {"yeargroup-small", "yeargroup-large"}) {
    SCOPED_TRACE(name);
    const model::Institution project = make_school(name, 3).project;
    const std::size_t slots = project.time_grid.days.size() * project.time_grid.periods.size();
    EXPECT_EQ(slots, 30u);
    std::map<std::string, std::size_t> lessons;
    std::set<std::size_t> shared_by;
    std::size_t whole_group = 0;
    for (const model::Activity& activity : project.activities) {
      // Each set named by a course attends all its blocks: a course of 3 blocks over 16 sets adds
      // 3 to each of the 16 counts. Comparing that count with the grid's slots takes a block as
      // one hour.
      for (const std::string& set : activity.student_set_ids) lessons[set] += activity.blocks.size();
      shared_by.insert(activity.student_set_ids.size());
      // Sixteen sets mark a whole-group course; smaller counts are electives, whose sizes are
      // checked together through `shared_by`.
      if (activity.student_set_ids.size() != 16) continue;
      ++whole_group;
      EXPECT_GE(activity.blocks.size(), 3u) << activity.id;
      // Starts at 1, so the relation of a course's first block is left unchecked.
      for (std::size_t b = 1; b < activity.blocks.size(); ++b) {
        EXPECT_EQ(activity.blocks[b].relation, model::BlockRelation::DifferentDay) << activity.id;
      }
    }
    // The loop below sees only sets that some course names. This comparison catches a class with
    // no course at all, which would have no entry in `lessons`.
    EXPECT_EQ(lessons.size(), count_level(project, model::StudentSetLevel::Class));
    for (const auto& [set, count] : lessons) EXPECT_EQ(count, slots) << set;
    // Each year group has three whole-group courses.
    EXPECT_EQ(whole_group, 3 * count_level(project, model::StudentSetLevel::Year));
    EXPECT_EQ(shared_by, (std::set<std::size_t>{2, 4, 8, 12, 16}));
    const model::Activity& english = project.activities.front();
    // The first course is taken to be the English one; if the generator's order changes, the test
    // stops here instead of checking another teacher's rule.
    ASSERT_EQ(english.subject_id, "mat-anglais");
    const auto away = std::find_if(
        project.constraints.begin(), project.constraints.end(), [&](const model::Constraint& c) {
          const auto* rule = std::get_if<model::TeacherNotAvailable>(&c.kind);
          return rule && rule->teacher_id == english.teacher_ids.front();
        });
    ASSERT_NE(away, project.constraints.end());
    model::Slots expected;
    // The slots are compared in order: the six periods of day 0 first, then period 0 of days 1 and
    // 2, eight in all.
    for (std::uint64_t period = 0; period < 6; ++period) expected.push_back({0, period});
    expected.push_back({1, 0});
    expected.push_back({2, 0});
    EXPECT_EQ(std::get<model::TeacherNotAvailable>(away->kind).slots, expected);
  }
}

// An elective's sets lie together in the order of a year group's sets (a b c d, i j k l), except
// in the crossed school, where some take sets four apart or bit-reversed (a e i m, a i), cutting
// across the others; its sets are still busy every hour, which the planted timetable's check
// holds for every school.
TEST(SyntheticSchool, OnlyTheCrossedYearGroupsHaveElectivesOverScatteredSets) {
  for (const auto& [name, crossed] : {std::pair{"yeargroup-large", false},
                                      std::pair{"yeargroup-crossed", true}}) {
    SCOPED_TRACE(name);
    const model::Institution project = make_school(name, 3).project;
    std::size_t scattered = 0, electives = 0;
    for (const model::Activity& activity : project.activities) {
      if (activity.student_set_ids.size() == 16) continue;
      ++electives;
      std::set<char> letters;
      // The last character of a set's id serves as its letter within the year group, and
      // `std::set` keeps the letters sorted for the span below.
      for (const std::string& set : activity.student_set_ids) letters.insert(set.back());
      // Letters without holes span exactly as many places as there are letters. For a b c d the
      // span is 4 for 4 letters; for a e i m it is 13 for 4, so that elective counts as scattered.
      if (static_cast<std::size_t>(*letters.rbegin() - *letters.begin() + 1) != letters.size()) {
        ++scattered;
      }
    }
    if (crossed) {
      // About one hour in ten follows a crossing order.
      EXPECT_GT(scattered * 20, electives) << scattered << " of " << electives;
      // With the bound above, this holds the share strictly between a twentieth and a quarter: of
      // 100 electives, 6 to 24 may be scattered. Multiplying avoids the rounding of an integer
      // division.
      EXPECT_LT(scattered * 4, electives) << scattered << " of " << electives;
    } else {
      EXPECT_EQ(scattered, 0u);
    }
  }
  EXPECT_NEAR(static_cast<double>(session_count(make_school("yeargroup-crossed", 1).project)),
              1205.0, 100.0);
}

// A soft school is the plain one of its seed, its blocks free to share a day, without the soft
// rules the exact mode leaves out: the same sessions, the same hard rules, the same planted week.
TEST(SyntheticSchool, TheSoftSchoolsAreThePlainOnesChargedOnlyWhereTheExactModeWeighs) {
  // Both conditions matter: a hard rule of one of these three kinds stays in the soft school, and
  // so does a soft rule of another kind.
  const auto left_out = [](const model::Constraint& rule) {
    return !rule.is_hard &&
           (std::holds_alternative<model::OneHourBlocksFromPeriod>(rule.kind) ||
            std::holds_alternative<model::MinGapsBetweenActivitiesTeacher>(rule.kind) ||
            std::holds_alternative<model::TeacherConsecutiveDays>(rule.kind));
  };
  for (const char* kind : {"cem", "lycee", "mixte"}) {
    const std::string soft_name = std::string(kind) + "-soft-medium";
    SCOPED_TRACE(soft_name);
    const SyntheticSchool plain = make_school(std::string(kind) + "-medium", 2);
    const SyntheticSchool soft = make_school(soft_name, 2);
    EXPECT_EQ(soft.planted, plain.planted);
    // Fatal, as is the check on the blocks below, because the loops index both schools with the
    // same positions.
    ASSERT_EQ(soft.project.activities.size(), plain.project.activities.size());
    std::size_t freed = 0;
    for (std::size_t a = 0; a < soft.project.activities.size(); ++a) {
      const auto& blocks = soft.project.activities[a].blocks;
      const auto& before = plain.project.activities[a].blocks;
      ASSERT_EQ(blocks.size(), before.size());
      for (std::size_t b = 0; b < blocks.size(); ++b) {
        const bool apart = before[b].relation == model::BlockRelation::DifferentDay;
        freed += apart;
        // A block that had to be on a different day becomes free, and any other relation must be
        // carried over unchanged.
        EXPECT_EQ(blocks[b].relation, apart ? model::BlockRelation::Free : before[b].relation);
      }
    }
    // Without this, a plain school holding no such relation would pass the loop while proving
    // nothing.
    EXPECT_GT(freed, 0u);
    std::vector<model::Constraint> kept;
    // `copy_if` keeps the order, so the final comparison also requires the soft school to list its
    // rules in the plain one's order.
    std::copy_if(plain.project.constraints.begin(), plain.project.constraints.end(),
                 std::back_inserter(kept), [&](const auto& rule) { return !left_out(rule); });
    EXPECT_LT(kept.size(), plain.project.constraints.size());
    EXPECT_EQ(soft.project.constraints, kept);
  }
}

TEST(SyntheticSchool, UsesEveryKindOfRuleInALargeLycee) {
  std::set<std::size_t> kinds;
  // Kinds are pooled over the seeds, so a single school may lack some of them.
  for (std::uint64_t seed : kSeeds) {
    for (const model::Constraint& c : make_school("lycee-large", seed).project.constraints) {
      kinds.insert(c.kind.index());
    }
  }
  EXPECT_EQ(kinds.size(), model::kConstraintKindCount);
}

TEST(SyntheticSchool, SameSeedGivesTheSameBytesAndOtherSeedsDiffer) {
  for (const std::string& name : school_names()) {
    SCOPED_TRACE(name);
    const SyntheticSchool first = make_school(name, 42);
    const SyntheticSchool again = make_school(name, 42);
    const SyntheticSchool other = make_school(name, 43);
    // Comparing the written text also covers the order of records and the formatting, which a
    // benchmark file depends on.
    EXPECT_EQ(model::to_pretty_json(first.project), model::to_pretty_json(again.project));
    EXPECT_EQ(first.planted, again.planted);
    EXPECT_NE(model::to_pretty_json(first.project), model::to_pretty_json(other.project));
    EXPECT_NE(first.planted, other.planted);
  }
}

// A seed must mean one school everywhere, so the random stream is pinned to splitmix64's.
TEST(SyntheticSchool, RandomStreamIsSplitmix64) {
  detail::Rng rng(0);
  // Three outputs in a row pin how the state advances between calls as well as how one value is
  // mixed.
  EXPECT_EQ(rng.next(), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(rng.next(), 0x6e789e6aa1b965f4ULL);
  EXPECT_EQ(rng.next(), 0x06c45d188009454fULL);
}

TEST(SyntheticSchool, RoundTripsThroughAProjectFile) {
  for (const char* name : {"cem-medium", "lycee-large", "mixte-small"}) {
    SCOPED_TRACE(name);
    const model::Institution project = make_school(name, 5).project;
    const std::string text = model::to_pretty_json(project);
    const Result<model::Institution> read = model::read_institution_json(text);
    ASSERT_TRUE(read.ok()) << read.error().text;
    EXPECT_EQ(read.value(), project);
    // Writing the read project again must give the same text, so saving a loaded school does not
    // alter its file.
    EXPECT_EQ(model::to_pretty_json(read.value()), text);

    const std::string path = ::testing::TempDir() + "synthetic-" + name + ".json";
    ASSERT_TRUE(write_school_file(project, path).ok());
    // Binary mode keeps line endings as they are on disk; a translation on Windows could hide a
    // difference from `text`.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream written;
    written << file.rdbuf();
    EXPECT_EQ(written.str(), text);
    std::remove(path.c_str());
  }
}

TEST(SyntheticSchool, RefusesUnknownNames) {
  // Starts with the backtick that closes the refused name. The whole list is compared, so adding
  // or reordering schools means updating it.
  const std::string expected_tail =
      "`, expected one of cem-small, cem-medium, cem-large, lycee-small, lycee-medium, "
      "lycee-large, mixte-small, mixte-medium, mixte-large, cem-tight-small, cem-tight-medium, "
      "cem-tight-large, lycee-tight-small, lycee-tight-medium, lycee-tight-large, yeargroup-small, "
      "yeargroup-medium, yeargroup-large, yeargroup-crossed, cem-soft-small, cem-soft-medium, "
      "cem-soft-large, lycee-soft-small, lycee-soft-medium, lycee-soft-large, mixte-soft-small, "
      "mixte-soft-medium, mixte-soft-large";
  // These cover an empty name, a missing size, an unknown size, wrong case, a trailing space and
  // an unknown kind: names must match exactly, with no trimming or case folding.
  for (const char* name :
       {"", "lycee", "lycee-huge", "LYCEE-LARGE", "lycee-large ", "college-small"}) {
    SCOPED_TRACE(name);
    const Result<SyntheticSchool> school = try_make_school(name, 1);
    ASSERT_FALSE(school.ok());
    EXPECT_EQ(school.error().text,
              "unknown synthetic school `" + std::string(name) + expected_tail);
    // The same refusal comes in two forms, an error result from `try_make_school` and an exception
    // from `make_school`. The cast discards the unused school explicitly.
    EXPECT_THROW(static_cast<void>(make_school(name, 1)), std::invalid_argument);
  }
  // A path whose folder does not exist must come back as a failed result.
  EXPECT_FALSE(
      write_school_file(make_school("cem-small", 1).project, "/nonexistent-dir/x.json").ok());
}

}  // namespace
}  // namespace vorne::bench::testing
