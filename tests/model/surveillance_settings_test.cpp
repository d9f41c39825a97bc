/*
 * Pins down the reading and writing of the surveillance settings, whose fields may all be left
 * out. A table run through expect_both_roads covers partial objects and arrays, unknown keys and
 * values of the wrong type or size on the text road and the value road. A second test writes one
 * settings object in two ways, as a JSON value and as direct text, and shows where the two results
 * differ.
 */
#include <gtest/gtest.h>

#include <string>

#include "both_roads.hpp"
#include "model/model.hpp"

namespace vorne::model {
namespace {

using testing::expect_both_roads;
using testing::kAsText;

// Expected whenever nothing is given, for {} as well as []. Changing a default in the model also
// means changing the rows below that spell out the fields they leave unset.
constexpr const char* kDefaults =
    R"({"avoid_teacher_own_subject":true,"avoid_teacher_own_class":true,"max_per_day":0,)"
    R"("max_hours_per_day":0.0,"respect_teaching_schedule":true,"min_hours_per_day":4.0})";

// A field that is absent takes its own default, so a short array is not an error: [true,false,2]
// sets the first three fields and leaves 0.0, true and 4.0 for the rest. Null never stands for a
// default, neither for a field nor for the whole settings. An unknown key is skipped and is gone
// when the settings are written back. Hours accept an integer and write 3 as 3.0, but max_per_day
// refuses a fraction.
TEST(SurveillanceSettingsCodec, ReadsEveryEdgeCaseOnBothRoads) {
  const struct {
    const char* name;
    const char* input;
    const char* text_outcome;
    const char* value_outcome;
  } kCases[] = {
      {"empty object", "{}", kDefaults, kAsText},
      {"empty array", "[]", kDefaults, kAsText},
      {"array of one", "[false]",
       R"({"avoid_teacher_own_subject":false,"avoid_teacher_own_class":true,"max_per_day":0,)"
       R"("max_hours_per_day":0.0,"respect_teaching_schedule":true,"min_hours_per_day":4.0})",
       kAsText},
      {"array of three", "[true,false,2]",
       R"({"avoid_teacher_own_subject":true,"avoid_teacher_own_class":false,"max_per_day":2,)"
       R"("max_hours_per_day":0.0,"respect_teaching_schedule":true,"min_hours_per_day":4.0})",
       kAsText},
      {"array of six", "[false,false,3,4.5,false,0]",
       R"({"avoid_teacher_own_subject":false,"avoid_teacher_own_class":false,"max_per_day":3,)"
       R"("max_hours_per_day":4.5,"respect_teaching_schedule":false,"min_hours_per_day":0.0})",
       kAsText},
      {"array of seven", "[true,true,0,0,true,4,1]", "trailing characters at line 1 column 23",
       "invalid length 7, expected fewer elements in array"},
      {"a setting of a newer version", R"({"max_per_day":2,"grouper_par_salle":true})",
       R"({"avoid_teacher_own_subject":true,"avoid_teacher_own_class":true,"max_per_day":2,)"
       R"("max_hours_per_day":0.0,"respect_teaching_schedule":true,"min_hours_per_day":4.0})",
       kAsText},
      {"max per day -1", R"({"max_per_day":-1})",
       "invalid value: integer `-1`, expected u32 at line 1 column 17", kAsText},
      {"max per day 2.5", R"({"max_per_day":2.5})",
       "invalid type: floating point `2.5`, expected u32 at line 1 column 18", kAsText},
      {"max per day past 32 bits", R"({"max_per_day":4294967296})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 25", kAsText},
      {"hours given as an integer", R"({"max_hours_per_day":3})",
       R"({"avoid_teacher_own_subject":true,"avoid_teacher_own_class":true,"max_per_day":0,)"
       R"("max_hours_per_day":3.0,"respect_teaching_schedule":true,"min_hours_per_day":4.0})",
       kAsText},
      {"hours as text", R"({"max_hours_per_day":"3"})",
       "invalid type: string \"3\", expected f32 at line 1 column 24", kAsText},
      {"hours null", R"({"min_hours_per_day":null})",
       "invalid type: null, expected f32 at line 1 column 25", kAsText},
      {"hours beyond a 32-bit float", R"({"max_hours_per_day":1e40})",
       "invalid value: floating point `1e+40`, expected f32 at line 1 column 25", kAsText},
      {"a boolean null", R"({"avoid_teacher_own_class":null})",
       "invalid type: null, expected a boolean at line 1 column 31", kAsText},
      {"settings null", "null",
       "invalid type: null, expected struct SurveillanceSettings at line 1 column 4", kAsText},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expect_both_roads<SurveillanceSettings>(c.input, c.text_outcome, c.value_outcome);
  }
}

TEST(SurveillanceSettingsCodec, ValueFormSortsKeysAndWidensTheHours) {
  SurveillanceSettings settings;
  // 1.3 has no exact binary form, which makes the widening visible; a value such as 4.0 looks the
  // same in both outputs.
  settings.max_hours_per_day = 1.3f;
  // The value form orders keys alphabetically and holds the hours as 64-bit floats, so 1.3f
  // appears as 1.2999999523162842.
  EXPECT_EQ(json::write_compact(write_surveillance_settings_value(settings)),
            R"({"avoid_teacher_own_class":true,"avoid_teacher_own_subject":true,)"
            R"("max_hours_per_day":1.2999999523162842,"max_per_day":0,"min_hours_per_day":4.0,)"
            R"("respect_teaching_schedule":true})");
  // Direct text keeps the declared field order and the shortest digits of the 32-bit float. The
  // two forms therefore cannot be compared as strings, even for equal settings.
  EXPECT_EQ(to_compact_json(settings),
            R"({"avoid_teacher_own_subject":true,"avoid_teacher_own_class":true,"max_per_day":0,)"
            R"("max_hours_per_day":1.3,"respect_teaching_schedule":true,"min_hours_per_day":4.0})");
}

}  // namespace
}  // namespace vorne::model
