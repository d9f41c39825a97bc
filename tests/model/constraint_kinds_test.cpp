/*
 * Tests the JSON reading and writing of the constraint kinds without a hand-written case per kind.
 * The rows come from the kinds' own declarations through record_of, and the tests build good and
 * broken texts from their field names and sample values, then work out the expected failure and
 * its column from the same pieces. A new kind is therefore covered as soon as it joins the
 * variant, once the expected count and the table of field types know it. The last test replaces
 * the fixed samples with random values.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "both_roads.hpp"
#include "model/model.hpp"
#include "random_records.hpp"

namespace vorne::model::testing {
namespace {

// What failure texts expect of each field of the kinds: ids are texts, lists are sequences,
// counts are 32-bit and grid indices machine words.
const std::map<std::string_view, std::string_view> kExpectedOfField = {
    {"teacher_id", "a string"},
    {"student_set_id", "a string"},
    {"room_id", "a string"},
    {"subject_id", "a string"},
    {"activity_id_a", "a string"},
    {"activity_id_b", "a string"},
    {"subject_ids", "a sequence"},
    {"slots", "a sequence"},
    {"max", "u32"},
    {"min", "u32"},
    {"min_gaps", "u32"},
    {"min_days_off", "u32"},
    {"days", "u32"},
    {"day", "usize"},
    {"period", "usize"},
    {"last_period", "usize"}};

// One row per kind, taken from the kinds' own declarations: its name, its fields in order and
// a sample value with every field set.
struct KindRow {
  // The name is the key that wraps a kind's content in JSON. The order of the fields matters,
  // since the array form is read by position.
  std::string name;
  std::vector<std::string> fields;
  ConstraintKind sample;
};

template <std::size_t I>
KindRow row_of_kind(RandomRecords& random) {
  using Kind = std::variant_alternative_t<I, ConstraintKind>;
  KindRow row{std::string(record_of<Kind>.name), {}, ConstraintKind(std::in_place_index<I>)};
  random.fill_alternative(row.sample, I);
  // The fold over the comma operator runs from left to right, which keeps the names in declaration
  // order.
  std::apply([&](const auto&... field) { (row.fields.emplace_back(field.name), ...); },
             record_of<Kind>.fields);
  return row;
}

std::vector<KindRow> every_kind() {
  // The fixed seed gives the tests the same samples on each call, so a failure in one of them
  // comes back on the next run.
  RandomRecords random(2026);
  std::vector<KindRow> rows;
  // Turns the run-time loop into a compile-time one, because row_of_kind needs its index as a
  // template argument. The rows are pushed in index order, so a row's position equals its variant
  // index.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (rows.push_back(row_of_kind<I>(random)), ...);
  }
  (std::make_index_sequence<kConstraintKindCount>{});
  return rows;
}

// The written JSON of each field of a kind's sample, by field name.
std::map<std::string, std::string> written_fields(const KindRow& row) {
  Result<json::Value> parsed = json::parse_value(to_compact_json(row.sample));
  // A kind is written as an object with one member, its name, so the first member's value is the
  // content. The reference points into parsed, which has to stay alive until the loop is done.
  const json::Value& content = parsed.value().as_object()->front().value;
  std::map<std::string, std::string> out;
  for (const json::Member& member : *content.as_object()) {
    out[member.key] = json::write_compact(member.value);
  }
  return out;
}

// The content goes in as raw JSON, which lets callers pass null, arrays or deliberately wrong
// values.
std::string tagged(const KindRow& row, std::string_view content) {
  return "{\"" + row.name + "\":" + std::string(content) + "}";
}

// The given count is the number of elements present before the array ended. A kind with one field
// needs the singular "element" in the text.
std::string length_text(const KindRow& row, std::size_t given) {
  const std::size_t count = row.fields.size();
  return "invalid length " + std::to_string(given) +
         ", expected struct variant ConstraintKind::" + row.name + " with " +
         std::to_string(count) + (count == 1 ? " element" : " elements");
}

// Column of the last byte of `prefix` on a one-line text.
std::string at_end_of(std::string_view prefix) {
  // The column counts bytes and not characters, so the caller passes the text up to and including
  // the byte where the reader stops.
  return " at line 1 column " + std::to_string(prefix.size());
}

TEST(ConstraintKindTable, HasThe32KindsWithKnownFieldsInTheirOrder) {
  const std::vector<KindRow> rows = every_kind();
  // The number is written out on purpose instead of taken from kConstraintKindCount, so adding or
  // dropping a kind has to be confirmed here.
  ASSERT_EQ(rows.size(), 32u);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    SCOPED_TRACE(rows[index].name);
    EXPECT_EQ(rows[index].sample.index(), index);
    EXPECT_EQ(constraint_kind_name(rows[index].sample), rows[index].name);
    for (const std::string& field : rows[index].fields) {
      // A later test looks the field up with at(), which throws for a name the table lacks; here
      // the missing name is reported plainly.
      EXPECT_TRUE(kExpectedOfField.contains(field)) << "unknown field " << field;
    }
  }
}

TEST(ConstraintKindTable, EveryKindRefusesABareNameAndContentOfAnotherKind) {
  for (const KindRow& row : every_kind()) {
    SCOPED_TRACE(row.name);
    const std::string bare = "\"" + row.name + "\"";
    expect_both_roads<ConstraintKind>(
        bare, "invalid type: unit variant, expected struct variant" + at_end_of(bare), kAsText);
    const std::string null_content = tagged(row, "null");
    expect_both_roads<ConstraintKind>(
        null_content,
        "invalid type: null, expected struct variant ConstraintKind::" + row.name +
            at_end_of(null_content.substr(0, null_content.size() - 1)),
        "invalid type: null, expected struct variant");
    const std::string string_content = tagged(row, "\"x\"");
    expect_both_roads<ConstraintKind>(
        string_content,
        "invalid type: string \"x\", expected struct variant ConstraintKind::" + row.name +
            at_end_of(string_content.substr(0, string_content.size() - 1)),
        "invalid type: string \"x\", expected struct variant");
  }
}

TEST(ConstraintKindTable, EveryKindReadsItsFieldsAsObjectOrArray) {
  for (const KindRow& row : every_kind()) {
    SCOPED_TRACE(row.name);
    const std::string written = to_compact_json(row.sample);
    const std::map<std::string, std::string> values = written_fields(row);

    std::string array = "[";
    // Starts with a nested value under a key of no field, which the reader has to skip whole
    // before it meets the real fields.
    std::string reversed = "{\"note\":{\"x\":[1,{}]}";
    for (std::size_t index = 0; index < row.fields.size(); ++index) {
      array += (index > 0 ? "," : "") + values.at(row.fields[index]);
      // Walks the fields from the back: with three fields it takes 2, 1, 0. The object form must
      // not depend on the order of its keys.
      const std::string& field = row.fields[row.fields.size() - 1 - index];
      reversed += ",\"" + field + "\":" + values.at(field);
    }
    array += "]";
    reversed += "}";
    // The array form reads on the text road alone; the value road refuses a sequence as a kind's
    // content, whatever its length.
    expect_both_roads<ConstraintKind>(tagged(row, array), written,
                                      "invalid type: sequence, expected struct variant");
    expect_both_roads<ConstraintKind>(tagged(row, reversed), written, kAsText);

    // Replaces the closing bracket with one more element. A kind without fields has nothing before
    // it, so a comma there would be a syntax error instead of a surplus element.
    const std::string longer =
        tagged(row, array.substr(0, array.size() - 1) + (row.fields.empty() ? "1]" : ",1]"));
    // Dropping the last two bytes, the bracket and the brace, leaves the extra 1 as the last byte:
    // in {"K":[1]} that is column 7 of 9.
    EXPECT_EQ(text_road<ConstraintKind>(longer),
              "trailing characters" + at_end_of(longer.substr(0, longer.size() - 2)));
  }
}

TEST(ConstraintKindTable, EveryKindNamesTheFieldThatIsShortMissingRepeatedOrOfAnotherKind) {
  for (const KindRow& row : every_kind()) {
    SCOPED_TRACE(row.name);
    const std::map<std::string, std::string> values = written_fields(row);
    const std::string written = to_compact_json(row.sample);
    std::string elements;
    for (std::size_t given = 0; given < row.fields.size(); ++given) {
      SCOPED_TRACE(row.fields[given]);
      // An array that ends before this field.
      const std::string short_array = "{\"" + row.name + "\":[" + elements + "]";
      // The outer brace is added apart from short_array, because the reader already fails at the
      // bracket and the column is counted up to there.
      expect_both_roads<ConstraintKind>(short_array + "}",
                                        length_text(row, given) + at_end_of(short_array),
                                        "invalid type: sequence, expected struct variant");
      // Added after the check above, so the next round's array holds exactly the fields before its
      // own.
      elements += (given > 0 ? "," : "") + values.at(row.fields[given]);

      // An object without this field, then with it twice, then with a value of another kind.
      std::string others;
      for (const std::string& field : row.fields) {
        // A comma goes before each member, so this piece can follow only after a first member.
        // That is why the text for the missing field opens with "note":0, a key that is skipped.
        if (field != row.fields[given]) others += ",\"" + field + "\":" + values.at(field);
      }
      const std::string missing = "{\"" + row.name + "\":{\"note\":0" + others + "}";
      expect_both_roads<ConstraintKind>(
          missing + "}", "missing field `" + row.fields[given] + "`" + at_end_of(missing), kAsText);
      const std::string key = "\"" + row.fields[given] + "\"";
      // Ends at the second key, where the text road reports the duplicate before it reads a value.
      // Both values are the same, so the value road, which keeps one of them, must still write the
      // sample.
      const std::string twice =
          "{\"" + row.name + "\":{" + key + ":" + values.at(row.fields[given]) + others + "," + key;
      expect_both_roads<ConstraintKind>(
          twice + ":" + values.at(row.fields[given]) + "}}",
          "duplicate field `" + row.fields[given] + "`" + at_end_of(twice), written.c_str());
      // None of the expected types accepts a boolean, and the other fields stay valid. The wrong
      // one is thus the sole failure, so the two roads name it whatever order they read in.
      const std::string wrong = "{\"" + row.name + "\":{" + key + ":true";
      expect_both_roads<ConstraintKind>(wrong + others + "}}",
                                        "invalid type: boolean `true`, expected " +
                                            std::string(kExpectedOfField.at(row.fields[given])) +
                                            at_end_of(wrong),
                                        kAsText);
    }
  }
}

TEST(ConstraintKindTable, EveryKindRoundTripsItsRandomValuesOnBothRoads) {
  const std::uint64_t seed = test_seed();
  // The seed is part of a failure's output, so a failing run can be repeated with the same values.
  SCOPED_TRACE("seed " + std::to_string(seed) + " (VORNE_TEST_SEED replays it)");
  RandomRecords random(seed);
  for (std::size_t index = 0; index < kConstraintKindCount; ++index) {
    for (int round = 0; round < 20; ++round) {
      ConstraintKind kind;
      // Makes the variant hold the alternative at this index with fresh values; twenty rounds give
      // one kind a spread of them.
      random.fill_alternative(kind, index);
      const std::string pretty = to_pretty_json(kind);
      Result<ConstraintKind> from_text = read_json<ConstraintKind>(pretty);
      ASSERT_TRUE(from_text.ok()) << from_text.error().text << "\nreading " << pretty;
      ASSERT_TRUE(from_text.value() == kind) << pretty;
      // The text road read the pretty form, so the compact form is used here and both writers are
      // covered. The records are compared with == and not by their text, which would miss a value
      // that both writers leave out.
      Result<json::Value> parsed = json::parse_value(to_compact_json(kind));
      ASSERT_TRUE(parsed.ok()) << parsed.error().text;
      Result<ConstraintKind> from_value = read_from_value<ConstraintKind>(parsed.value());
      ASSERT_TRUE(from_value.ok()) << from_value.error().text << "\nreading " << pretty;
      ASSERT_TRUE(from_value.value() == kind) << pretty;
    }
  }
}

}  // namespace
}  // namespace vorne::model::testing
