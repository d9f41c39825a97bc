/*
 * Reads a stored school project into a record made for these tests. The first test demands that
 * writing the records back gives the file's own bytes, and that the road through a parsed value
 * gives the same output. The second checks that the fixture is varied enough for the tests that
 * reuse it. The record's description must follow the struct and precede the first read; it
 * specialises record_of in vorne::model, so the test namespace is closed and reopened around it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/model.hpp"

namespace vorne::model::testing {
namespace {

// The core records of the small CEM fixture, under the keys the project document gives them.
struct CoreRecords {
  // All ten members are marked required in the description below, so a fixture lacking one of the
  // keys fails to read instead of leaving a member empty.
  std::string name;
  InstitutionInfo info;
  TimeGrid time_grid;
  std::vector<Teacher> teachers;
  std::vector<Subject> subjects;
  std::vector<Room> rooms;
  std::vector<StudentSet> student_sets;
  std::vector<Activity> activities;
  std::vector<Constraint> constraints;
  std::vector<Vacation> vacations;
};

}  // namespace
}  // namespace vorne::model::testing

namespace vorne::model {
using testing::CoreRecords;
// clang-format off
template <>
inline constexpr auto record_of<CoreRecords> = record("CoreRecords",
    field("name", &CoreRecords::name, required),
    field("info", &CoreRecords::info, required),
    field("time_grid", &CoreRecords::time_grid, required),
    field("teachers", &CoreRecords::teachers, required),
    field("subjects", &CoreRecords::subjects, required),
    field("rooms", &CoreRecords::rooms, required),
    field("student_sets", &CoreRecords::student_sets, required),
    field("activities", &CoreRecords::activities, required),
    field("constraints", &CoreRecords::constraints, required),
    field("vacations", &CoreRecords::vacations, required));
// clang-format on
}  // namespace vorne::model

namespace vorne::model::testing {
namespace {

// Gives an empty string if the file cannot be opened. Binary mode keeps the line endings as
// stored, which the byte comparison depends on.
std::string fixture_text() {
  std::ifstream file(VORNE_FIXTURES_DIR "/cem_keur_massar.json", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(CemFixture, ReadsAndWritesBackByteForByteOnBothRoads) {
  const std::string text = fixture_text();
  ASSERT_FALSE(text.empty()) << "fixture not found";
  Result<CoreRecords> from_text = read_json<CoreRecords>(text);
  ASSERT_TRUE(from_text.ok()) << from_text.error().text;
  // Holds only if the file is laid out as the writer does it, without a newline at the end. A key
  // that reading drops would also show up here as a difference.
  EXPECT_EQ(to_pretty_json(from_text.value()), text);

  Result<json::Value> parsed = json::parse_value(text);
  ASSERT_TRUE(parsed.ok()) << parsed.error().text;
  Result<CoreRecords> from_value = read_from_value<CoreRecords>(parsed.value());
  ASSERT_TRUE(from_value.ok()) << from_value.error().text;
  // from_text has just been compared with the file, so equal output ties the value road to the
  // file as well.
  EXPECT_EQ(to_compact_json(from_value.value()), to_compact_json(from_text.value()));
}

// What the fixture promises to the tests that reuse it.
TEST(CemFixture, HoldsOneConstraintOfEachKindAndTheSchoolsShapes) {
  // The text is a temporary that is gone after this statement, so the records must own their
  // strings.
  Result<CoreRecords> read = read_json<CoreRecords>(fixture_text());
  ASSERT_TRUE(read.ok()) << read.error().text;
  const CoreRecords& school = read.value();

  std::set<std::size_t> kinds;
  for (const Constraint& constraint : school.constraints) kinds.insert(constraint.kind.index());
  // Both counts are needed: if one kind appeared twice and another not at all, the list would
  // still have the right length, but the set would be one short.
  EXPECT_EQ(kinds.size(), kConstraintKindCount);
  EXPECT_EQ(school.constraints.size(), kConstraintKindCount);

  std::set<StudentSetLevel> levels;
  for (const StudentSet& set : school.student_sets) levels.insert(set.level);
  EXPECT_EQ(levels.size(), 4u) << "levels, classes, option groups and a subgroup";

  int locked_blocks = 0;
  // A multiset keeps repeats, so the check below can ask for two activities in the same option
  // group.
  std::multiset<std::string> option_groups;
  for (const Activity& activity : school.activities) {
    for (const ActivityBlock& block : activity.blocks) locked_blocks += block.locked_slot ? 1 : 0;
    if (activity.option_group_id) option_groups.insert(*activity.option_group_id);
  }
  EXPECT_GE(locked_blocks, 2);
  EXPECT_EQ(option_groups.count("lv2-3e"), 2u);
  EXPECT_EQ(school.info.school_type, SchoolType::Cem);
  EXPECT_EQ(school.vacations.size(), 2u);
}

}  // namespace
}  // namespace vorne::model::testing
