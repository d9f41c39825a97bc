/*
 * Checks the helpers that decide whether imported text and existing records mean the same thing:
 * the key names are compared by, the short name of a new record, the test for an hours figure left
 * in a name, and the test for a course another class can join. The helpers are called directly,
 * without a project, through tables of cases, and `SCOPED_TRACE` names the failing row.
 */
#include <gtest/gtest.h>

#include <string>

#include "import/import.hpp"

namespace vorne::import {
namespace {

// Separators become spaces, runs of spaces become one and the ends are trimmed: "S.V.T." turns
// into "s v t ", then "s v t". The literal with `\xff` is cut in two because a hex escape would
// otherwise take in the "b" that follows.
TEST(NormalizeName, FoldsCaseAccentsAndSeparators) {
  const struct {
    const char* name;
    const char* text;
    const char* key;
  } kCases[] = {
      {"hyphen", "Histoire-Géographie", "histoire geographie"},
      {"apostrophe, capitals and runs of spaces", "   L'ÉDUCATION    physique  ",
       "l education physique"},
      {"dots", "S.V.T.", "s v t"},
      {"œ and Œ", "Œuvres", "oeuvres"},
      {"æ", "Cæsar", "caesar"},
      {"digits stay", "6ème A", "6eme a"},
      {"other punctuation stays", "Arts (plastiques)", "arts (plastiques)"},
      {"trailing dot", "Maths.", "maths"},
      {"trailing apostrophe", "Maths'", "maths"},
      {"low line and right quotation mark", "education-physique_et.sportive’",
       "education physique et sportive"},
      {"tab, no-break space, ideographic space", "a\tb\u00a0c\u3000d", "a b c d"},
      {"every Latin-1 accent of the table", "ÀÁÂÃÄÅ ÇÈÉÊË ÌÍÎÏ ÑÒÓÔÕÖ ÙÚÛÜ ÝŸÿ",
       "aaaaaa ceeee iiii nooooo uuuu yyy"},
      {"letters outside the table keep their marks", "Øst Łódź Āmaka ðþ",
       "øst łodź āmaka ðþ"},
      {"ß stays itself in lower case", "Straße", "straße"},
      {"capital I with dot above gives i and a combining dot", "İzmir", "i\u0307zmir"},
      {"a lone final sigma has no context: it stays σ", "ΟΔΟΣ", "οδοσ"},
      {"only separators", " -.'_ ", ""},
      {"empty", "", ""},
      {"a byte that does not decode", "a\xff" "b", "a\ufffd" "b"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(normalize_name(c.text), c.key);
  }
}

// Compares two keys with each other, so these cases hold even if the form of the key changes. A
// trailing "2" is part of the name and keeps two subjects apart.
TEST(NormalizeName, GivesOneKeyToTheSpellingsOfOneName) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } kCases[] = {
      {"Français", "FRANCAIS", true},
      {"francais", "Français", true},
      {"Éducation Physique et Sportive", "education-physique_et.sportive", true},
      {"Mathématiques", "Mathematiques 2", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(normalize_name(c.a) == normalize_name(c.b), c.same);
  }
}

TEST(MakeShortName, TakesUpToThreeUpperCasedInitials) {
  const struct {
    const char* text;
    const char* short_name;
  } kCases[] = {
      {"Mathématiques", "M"},
      {"Histoire Géographie", "HG"},
      {"Sciences de la Vie et de la Terre", "SDL"},
      {"éducation physique", "ÉP"},
      {"Histoire-Géographie", "H"},  // a hyphen does not split words
      {"Awa  Diop", "AD"},
      {"ßa x", "SSX"},    // ß upper-cases to two letters; three characters are kept
      {"ßa ßb", "SSS"},   // cut in the middle of a mapping
      {"ﬁn de", "FID"},   // the ligature upper-cases to two letters too
      {"   ", "??"},
      {"", "??"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(make_short_name(c.text), c.short_name);
  }
}

// What follows the last open bracket decides, once trailing white space is gone. It must begin
// with a figure, go on to an h and hold no closing bracket: "(4 h 30" passes, "(h4" and "(4 min"
// do not. In "(4h (x" the last bracket holds just "x", so the earlier figure does not help.
TEST(IsHoursAnnotation, AcceptsAnHoursFigureInAnOpenBracket) {
  const struct {
    const char* name;
    bool annotated;
  } kCases[] = {
      {"Diallo (4h", true},
      {"Diallo (2,5 h", true},
      {"Diallo (4 h 30", true},
      {"Diallo (1.5H  ", true},
      {"Diallo (4h)", false},      // closed
      {"Diallo (4h) x", false},
      {"Diallo (h4", false},       // a letter before the digits
      {"Diallo (", false},
      {"Diallo (   ", false},
      {"Diallo 4h", false},        // no bracket
      {"Diallo (4\th", false},     // a tab inside
      {"Diallo (4h\t", true},      // trailing white space is trimmed
      {"(3h) Diallo (4h", true},   // the last bracket counts
      {"Diallo (4h (x", false},
      {"Diallo (4 min", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_hours_annotation(c.name), c.annotated);
  }
}

TEST(IsJoinableActivity, NeedsTheSameSingleTeacherBlockDurationAndLockedSlot) {
  // Matches the arguments of the call below. Class, room and option group are filled in to show
  // that they play no part in the answer.
  const model::Activity base{.id = "a",
                             .subject_id = "s",
                             .teacher_ids = {"t"},
                             .student_set_ids = {"c1"},
                             .room_id = "r",
                             .blocks = {{.duration = 2, .locked_slot = model::TimeSlot{1, 2}}},
                             .option_group_id = "g"};
  // Applies one change to a copy of `base`, so a case that fails points to a single condition. For
  // two blocks, the added block is a copy of the matching one, which leaves their number as the
  // reason to refuse.
  const auto changed = [&](auto change) {
    model::Activity activity = base;
    change(activity);
    return activity;
  };
  const struct {
    const char* name;
    model::Activity activity;
    bool joinable;
  } kCases[] = {
      {"the same course, whatever its classes, room and group", base, true},
      {"another subject", changed([](auto& a) { a.subject_id = "s2"; }), false},
      {"two teachers", changed([](auto& a) { a.teacher_ids.push_back("t2"); }), false},
      {"another teacher", changed([](auto& a) { a.teacher_ids = {"t2"}; }), false},
      {"two blocks", changed([](auto& a) { a.blocks.push_back(a.blocks[0]); }), false},
      {"not locked", changed([](auto& a) { a.blocks[0].locked_slot.reset(); }), false},
      {"locked elsewhere", changed([](auto& a) { a.blocks[0].locked_slot = {{1, 3}}; }), false},
      {"another duration", changed([](auto& a) { a.blocks[0].duration = 1; }), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The numbers are the duration 2, then day 1 and period 2, as in `base`.
    EXPECT_EQ(is_joinable_activity("s", "t", 2, 1, 2, c.activity), c.joinable);
  }
}

}  // namespace
}  // namespace vorne::import
