/*
 * Generates random records, writes them as JSON and checks that reading gives them back. Each
 * value goes through three trips: compact text, pretty text, and compact text parsed first and
 * then read as a value. One seeded generator feeds the record types in turn, so a failing run can
 * be repeated from its seed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model.hpp"
#include "random_records.hpp"

namespace vorne::model::testing {
namespace {

// Written compact or pretty, every value reads back equal on both roads, and the pretty text
// of what was read is the same bytes again.
template <class T>
void expect_round_trips(RandomRecords& random, int count, const char* what) {
  // A failed ASSERT leaves only this function, so the remaining record types are still tested.
  SCOPED_TRACE(what);
  for (int round = 0; round < count; ++round) {
    const T value = random.make<T>();
    const std::string compact = to_compact_json(value);
    const std::string pretty = to_pretty_json(value);

    Result<T> from_compact = read_json<T>(compact);
    ASSERT_TRUE(from_compact.ok()) << from_compact.error().text << "\nreading " << compact;
    ASSERT_TRUE(from_compact.value() == value) << "compact " << compact;

    Result<T> from_pretty = read_json<T>(pretty);
    ASSERT_TRUE(from_pretty.ok()) << from_pretty.error().text << "\nreading " << pretty;
    // Compares text with text, so a change in key order or layout between two writings would also
    // show.
    ASSERT_EQ(to_pretty_json(from_pretty.value()), pretty);

    Result<json::Value> parsed = json::parse_value(compact);
    ASSERT_TRUE(parsed.ok()) << parsed.error().text;
    Result<T> from_value = read_from_value<T>(parsed.value());
    ASSERT_TRUE(from_value.ok()) << from_value.error().text << "\nreading " << compact;
    ASSERT_TRUE(from_value.value() == value) << "parsed " << compact;
  }
}

TEST(RecordRoundTrip, EveryRecordReadsBackWhatWasWrittenOnBothRoads) {
  const std::uint64_t seed = test_seed();
  // Shown only with a failure, and must be in scope before the first check.
  SCOPED_TRACE("seed " + std::to_string(seed) + " (VORNE_TEST_SEED replays it)");
  // Shared by the calls below, so each value depends on the draws before it. Changing the order or
  // the counts makes an old seed produce other values.
  RandomRecords random(seed);
  expect_round_trips<InstitutionInfo>(random, 100, "InstitutionInfo");
  expect_round_trips<Teacher>(random, 200, "Teacher");
  expect_round_trips<Subject>(random, 200, "Subject");
  expect_round_trips<Room>(random, 200, "Room");
  expect_round_trips<StudentSet>(random, 200, "StudentSet");
  expect_round_trips<Vacation>(random, 100, "Vacation");
  expect_round_trips<ActivityBlock>(random, 200, "ActivityBlock");
  expect_round_trips<Activity>(random, 200, "Activity");
  expect_round_trips<ActivityInput>(random, 100, "ActivityInput");
  expect_round_trips<Constraint>(random, 1000, "Constraint");
  expect_round_trips<std::vector<Constraint>>(random, 50, "list of Constraint");
}

}  // namespace
}  // namespace vorne::model::testing
