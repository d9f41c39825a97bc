/*
 * Fixed JSON texts are given to the two readers of the solver's messages, one for its progress
 * lines and one for its final result, and the value or error text is compared exactly. Each reader
 * has a table of accepted texts and a table of refused ones. Both take a record either as an
 * object with keys or as an array in field order, and return a Result whose value may be used only
 * once ok() has been checked.
 */
#include "exact/solver_exchange.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace vorne::exact {
namespace {

// Only the type is required. A missing placed stays empty instead of becoming 0, so "not told" and
// "none placed" remain distinct, while the other missing fields read as 0.
TEST(SolverEvent, ReadsTheObjectAndTheArrayFormWithTheirDefaults) {
  // The array order is type, phase, placed, total, elapsed, and a short array takes defaults for
  // its tail. The counts go up to 4294967295, the largest 32-bit value. The elapsed time has no
  // lower bound, as the -3 case shows.
  const struct {
    const char* name;
    const char* line;
    SolverEvent event;
  } kCases[] = {
      {"only the type", R"({"type":"progress"})", {"progress", 0, std::nullopt, 0, 0}},
      {"every key, any order, white space around",
       " \t{\"elapsed\":12.5,\"total\":40,\"placed\":10,\"phase\":2,\"type\":\"progress\"}\r ",
       {"progress", 2, 10, 40, 12.5}},
      {"array form", R"(["progress",2,10,40,12.5])", {"progress", 2, 10, 40, 12.5}},
      {"array cut after the phase", R"(["progress",2])", {"progress", 2, std::nullopt, 0, 0}},
      {"placed null", R"({"type":"progress","placed":null})", {"progress", 0, std::nullopt, 0, 0}},
      {"unknown keys skipped",
       R"({"type":"log","message":{"a":[1]},"elapsed":-3})",
       {"log", 0, std::nullopt, 0, -3}},
      {"elapsed with an exponent",
       R"({"type":"progress","elapsed":1e2})",
       {"progress", 0, std::nullopt, 0, 100}},
      {"largest counts",
       R"({"type":"progress","phase":4294967295,"total":4294967295})",
       {"progress", 4294967295u, std::nullopt, 4294967295u, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Result<SolverEvent> read = read_solver_event_json(c.line);
    // ASSERT ends the test at the first refused line, because reading value() from a failed result
    // would not be valid.
    ASSERT_TRUE(read.ok()) << read.error().text;
    EXPECT_EQ(read.value(), c.event);
  }
}

// A refused line yields an error and no partly filled event. The whole message is compared, so a
// change of wording or column counting fails here too.
TEST(SolverEvent, RefusesWhatIsNotOneProgressRecord) {
  // Columns count from 1 and, for a bad number, point at its last character: in the first case 28
  // characters precede 3.5, which ends at column 31. A whole number written as 3.0 is still
  // refused as a count. A sixth array element is reported as trailing characters, whereas an empty
  // array is reported by its length.
  const struct {
    const char* name;
    const char* line;
    const char* error;
  } kCases[] = {
      {"placed with a fraction", R"({"type":"progress","placed":3.5})",
       "invalid type: floating point `3.5`, expected u32 at line 1 column 31"},
      {"negative phase", R"({"type":"progress","phase":-1})",
       "invalid value: integer `-1`, expected u32 at line 1 column 29"},
      {"phase past 32 bits", R"({"type":"progress","phase":4294967296})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 37"},
      {"integer written as 3.0", R"({"type":"progress","total":3.0})",
       "invalid type: floating point `3.0`, expected u32 at line 1 column 30"},
      {"a second object after it", R"({"type":"progress"}{"type":"progress"})",
       "trailing characters at line 1 column 20"},
      {"no type", R"({"phase":1})", "missing field `type` at line 1 column 11"},
      {"empty array", "[]",
       "invalid length 0, expected struct SolverEvent with 5 elements at "
       "line 1 column 2"},
      {"too many elements", R"(["progress",1,2,3,4,5])", "trailing characters at line 1 column 21"},
      {"empty line", "", "EOF while parsing a value at line 1 column 0"},
      {"not JSON", "Recherche en cours...", "expected value at line 1 column 1"},
      {"a number", "12",
       "invalid type: integer `12`, expected struct SolverEvent at line 1 column 2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Result<SolverEvent> read = read_solver_event_json(c.line);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().text, c.error);
  }
}

// A placement is four values in the order session, day, period, room, and only the room is null in
// an accepted text. Missing notes read as an empty list.
TEST(SolverOutput, ReadsPlacementsAsTuplesAndNotesWithTheirDefault) {
  // The largest case uses 18446744073709551615, the greatest 64-bit value, which no real timetable
  // has. Reading it succeeds, so comparing positions with the problem is not part of this step.
  const struct {
    const char* name;
    const char* text;
    SolverOutput output;
  } kCases[] = {
      {"no notes key", R"({"placements":[[0,1,2,3]]})", {{{0, 1, 2, 3}}, {}}},
      {"empty placements", R"({"placements":[],"notes":["Rien"]})", {{}, {"Rien"}}},
      {"room null", R"({"placements":[[4,0,5,null]]})", {{{4, 0, 5, std::nullopt}}, {}}},
      {"extra keys beside", R"({"x":1,"placements":[],"status":"optimal","notes":[]})", {}},
      {"array holding only the placements", R"([[[1,2,3,4]]])", {{{1, 2, 3, 4}}, {}}},
      {"largest positions",
       R"({"placements":[[18446744073709551615,0,0,18446744073709551615]]})",
       {{{18446744073709551615u, 0, 0, 18446744073709551615u}}, {}}},
      {"line breaks around", "\n{\"placements\":[]}\r\n", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Result<SolverOutput> read = read_solver_output_json(c.text);
    ASSERT_TRUE(read.ok()) << read.error().text;
    EXPECT_EQ(read.value(), c.output);
  }
}

// Reading is all or nothing: one malformed placement discards the good ones beside it, so a
// damaged result cannot pass for a shorter timetable.
TEST(SolverOutput, RefusesAWholeFileForOneBadPlacement) {
  // In the half-written case the first placement is complete and the text stops after the comma at
  // column 28, yet nothing is returned. Placements are accepted only as arrays, even though the
  // record around them may take either form.
  const struct {
    const char* name;
    const char* text;
    const char* error;
  } kCases[] = {
      {"three elements", R"({"placements":[[0,1,2]]})",
       "invalid length 3, expected a tuple of size 4 at line 1 column 22"},
      {"five elements", R"({"placements":[[0,1,2,3,4]]})",
       "trailing characters at line 1 column 25"},
      {"an object", R"({"placements":[{"session":0,"day":0,"period":0,"room":null}]})",
       "invalid type: map, expected a tuple of size 4 at line 1 column 15"},
      {"negative day", R"({"placements":[[0,-1,2,3]]})",
       "invalid value: integer `-1`, expected u64 at line 1 column 20"},
      {"empty array", "[]",
       "invalid length 0, expected struct SolverOutput with 2 elements at line 1 column 2"},
      {"no placements key", R"({"notes":[]})", "missing field `placements` at line 1 column 12"},
      {"half written", R"({"placements":[[0,1,2,3],[1,)",
       "EOF while parsing a value at line 1 column 28"},
      {"a text", R"("fini")",
       "invalid type: string \"fini\", expected struct SolverOutput at line 1 column 6"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Result<SolverOutput> read = read_solver_output_json(c.text);
    // Here too the test stops on an unexpected success, since error() has a meaning only for a
    // failed result.
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().text, c.error);
  }
}

}  // namespace
}  // namespace vorne::exact
