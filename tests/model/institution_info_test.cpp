/*
 * Pins the JSON form of InstitutionInfo: the bytes written in both layouts and, for a table of
 * inputs, the outcome of reading. Each row goes through expect_both_roads with one outcome for the
 * text road and one for the value road; kAsText stands where no separate value outcome is given.
 * An outcome is either the record written back in compact form or the error message.
 */
#include <gtest/gtest.h>

#include <string>

#include "both_roads.hpp"
#include "model/model.hpp"

namespace vorne::model {
namespace {

using testing::expect_both_roads;
using testing::kAsText;

// Three rows expect this text: the reordered object, the array of nine and the type given as an
// object holding null. The school year must stay equal to the one in with_school_type, or the last
// of them fails.
constexpr const char* kMixte =
    R"({"school_type":"Mixte","address":"","region":"","academie":"","ief":"","director_name":"",)"
    R"("phone":"","email":"","school_year":"2026-2027"})";

// A whole identity whose school type is given as `type` (so failures sit at column 16 on).
std::string with_school_type(std::string_view type) {
  // Some rows edit the result by index, so its layout is fixed. With "Cem" as the type, index 32
  // lies between the quotes of address, and indexes 96 and 97 are the quotes of phone; putting 77
  // there moves the error to the second digit, column 98. Renaming or reordering keys shifts these
  // numbers.
  return R"({"school_type":)" + std::string(type) +
         R"(,"address":"","region":"","academie":"","ief":"","director_name":"","phone":"",)"
         R"("email":"","school_year":"2026-2027"})";
}

TEST(InstitutionInfoCodec, WritesTheDefaultIdentityWithEveryKey) {
  // Empty texts are written rather than left out, and reading depends on it: a row below shows
  // that an identity without email is refused.
  EXPECT_EQ(to_compact_json(InstitutionInfo{}),
            R"({"school_type":"Cem","address":"","region":"","academie":"","ief":"",)"
            R"("director_name":"","phone":"","email":"","school_year":""})");
  // The expected text also fixes the two-space indent, the space after each colon, è written as
  // UTF-8 rather than as an escape, and no newline after the closing brace.
  EXPECT_EQ(to_pretty_json(InstitutionInfo{.school_type = SchoolType::Lycee, .region = "Thiès"}),
            "{\n"
            "  \"school_type\": \"Lycee\",\n"
            "  \"address\": \"\",\n"
            "  \"region\": \"Thiès\",\n"
            "  \"academie\": \"\",\n"
            "  \"ief\": \"\",\n"
            "  \"director_name\": \"\",\n"
            "  \"phone\": \"\",\n"
            "  \"email\": \"\",\n"
            "  \"school_year\": \"\"\n"
            "}");
}

TEST(InstitutionInfoCodec, ReadsEveryEdgeCaseOnBothRoads) {
  // Columns count bytes: "lycee" with its quotes fills columns 16 to 22, while "Lycée" ends at 23
  // because é takes two bytes. A missing field is reported at the closing brace. A tenth array
  // value is trailing characters on the text road, at its first byte, column 34, whereas the value
  // road reports the length of 10.
  const struct {
    const char* name;
    std::string input;
    const char* text_outcome;
    // Written out where the roads differ. A repeated region is refused at its second key on the
    // text road, but the parsed value no longer shows the repetition, so the same input fails
    // there on the missing school_type.
    const char* value_outcome;
  } kCases[] = {
      {"every key in another order, an unknown key skipped",
       R"({"name":"CEM","school_year":"2026-2027","email":"","phone":"","director_name":"",)"
       R"("ief":"","academie":"","region":"","address":"","school_type":"Mixte"})",
       kMixte, kAsText},
      {"array of nine", R"(["Mixte","","","","","","","","2026-2027"])", kMixte, kAsText},
      {"array of eight", R"(["Mixte","","","","","","",""])",
       "invalid length 8, expected struct InstitutionInfo with 9 elements at line 1 column 30",
       kAsText},
      {"empty array", "[]",
       "invalid length 0, expected struct InstitutionInfo with 9 elements at line 1 column 2",
       kAsText},
      {"array of ten", R"(["Mixte","","","","","","","","",""])",
       "trailing characters at line 1 column 34",
       "invalid length 10, expected fewer elements in array"},
      {"null in place of the identity", "null",
       "invalid type: null, expected struct InstitutionInfo at line 1 column 4", kAsText},
      {"without email",
       R"({"school_type":"Cem","address":"","region":"","academie":"","ief":"",)"
       R"("director_name":"","phone":"","school_year":""})",
       "missing field `email` at line 1 column 116", kAsText},
      {"without address and phone: the first declared is named",
       R"({"school_type":"Cem","region":"","academie":"","ief":"","director_name":"",)"
       R"("email":"","school_year":""})",
       "missing field `address` at line 1 column 103", kAsText},
      {"region given twice", R"({"region":"Dakar","region":"Thiès"})",
       "duplicate field `region` at line 1 column 26", "missing field `school_type`"},
      {"phone given a number", with_school_type(R"("Cem")").replace(96, 2, "77"),
       "invalid type: integer `77`, expected a string at line 1 column 98", kAsText},
      {"texts with surrounding spaces kept", with_school_type(R"("Cem")").replace(32, 0, "  "),
       R"({"school_type":"Cem","address":"  ","region":"","academie":"","ief":"",)"
       R"("director_name":"","phone":"","email":"","school_year":"2026-2027"})",
       kAsText},
      // The school type.
      {"type as a one-member object holding null", with_school_type(R"({"Mixte": null})"), kMixte,
       kAsText},
      {"type in lower case", with_school_type(R"("lycee")"),
       "unknown variant `lycee`, expected one of `Cem`, `Lycee`, `Mixte` at line 1 column 22",
       kAsText},
      {"type given the interface label", with_school_type(R"("Lycée")"),
       "unknown variant `Lycée`, expected one of `Cem`, `Lycee`, `Mixte` at line 1 column 23",
       kAsText},
      {"type object holding a map", with_school_type(R"({"Mixte": {}})"),
       "invalid type: map, expected unit at line 1 column 25", kAsText},
      {"type given null", with_school_type("null"), "expected value at line 1 column 16",
       "invalid type: null, expected string or map"},
      {"type given a number", with_school_type("2"), "expected value at line 1 column 16",
       "invalid type: integer `2`, expected string or map"},
      {"type given an empty object", with_school_type("{}"), "expected value at line 1 column 17",
       "invalid value: map, expected map with a single key"},
      {"type object with two members", with_school_type(R"({"Cem":null,"Lycee":null})"),
       "expected value at line 1 column 26", "invalid value: map, expected map with a single key"},
  };
  for (const auto& c : kCases) {
    // Every row reaches the same call below, so the name is what tells which row failed.
    SCOPED_TRACE(c.name);
    expect_both_roads<InstitutionInfo>(c.input, c.text_outcome, c.value_outcome);
  }
}

}  // namespace
}  // namespace vorne::model
