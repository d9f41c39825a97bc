/*
 * Calls the tools by name with argument texts and compares whole answers, so the wording and
 * punctuation of the errors count as much as the data. The path is ask, which parses the
 * arguments, runs the tool and gives back either compact JSON or the error text. The last test
 * skips that path and builds the lookup maps itself, to read names straight from them.
 */
#include <gtest/gtest.h>

#include <string>

#include "assistant/assistant.hpp"
#include "assistant_fixture.hpp"

namespace vorne::assistant {
namespace {

using testing::ask;
using testing::reading_school;

// Tool names are matched byte for byte: another case, a trailing blank, a shortened name and an
// empty one are all refused. The error repeats the name as given, so the blank after
// "salles_libres " is part of the expected text.
TEST(AssistantTool, NamesItsReadingsExactly) {
  const model::Institution project = reading_school();
  for (const char* tool : {"Salles_libres", "salles_libres ", "salles", "", "SURVEILLANCES"}) {
    SCOPED_TRACE(tool);
    EXPECT_EQ(ask(project, tool), "error: lecture inconnue : " + std::string(tool));
  }
}

// A parameter of the wrong kind is reported as missing, just like an absent one, and arguments
// that are not an object read as having no parameters. The order of the checks shows too: "type"
// is named before "id", and "day" before "period".
TEST(AssistantTool, TakesParametersOnlyOfTheirKind) {
  const model::Institution project = reading_school();
  // An index must be written as a plain unsigned integer: 2.0 and 2e0 are refused although their
  // value is whole. 18446744073709551615 is the largest 64-bit value and is accepted; one more
  // does not fit and counts as missing.
  const struct {
    const char* tool;
    const char* args;
    const char* answer;
  } kCases[] = {
      {"emploi_du_temps", "null", "error: paramètre « type » manquant"},
      {"emploi_du_temps", "[]", "error: paramètre « type » manquant"},
      {"emploi_du_temps", R"("classe")", "error: paramètre « type » manquant"},
      {"emploi_du_temps", "{}", "error: paramètre « type » manquant"},
      {"emploi_du_temps", R"({"id":"c-a"})", "error: paramètre « type » manquant"},
      {"emploi_du_temps", R"({"type":"classe"})", "error: paramètre « id » manquant"},
      {"emploi_du_temps", R"({"type":"","id":"c-a"})", "error: paramètre « type » manquant"},
      {"emploi_du_temps", R"({"type":3,"id":"c-a"})", "error: paramètre « type » manquant"},
      {"emploi_du_temps", R"({"type":"classe","id":""})", "error: paramètre « id » manquant"},
      {"emploi_du_temps", R"({"type":"classe","id":"c-a"})", "[]"},
      {"salles_libres", "null", "error: paramètre « day » manquant"},
      {"salles_libres", R"("x")", "error: paramètre « day » manquant"},
      {"salles_libres", R"({"period":0})", "error: paramètre « day » manquant"},
      {"salles_libres", R"({"day":2.0,"period":0})", "error: paramètre « day » manquant"},
      {"salles_libres", R"({"day":2e0,"period":0})", "error: paramètre « day » manquant"},
      {"salles_libres", R"({"day":"2","period":0})", "error: paramètre « day » manquant"},
      {"salles_libres", R"({"day":-1,"period":0})", "error: paramètre « day » manquant"},
      {"salles_libres", R"({"day":true,"period":0})", "error: paramètre « day » manquant"},
      {"salles_libres", R"({"day":18446744073709551616,"period":0})",
       "error: paramètre « day » manquant"},
      {"salles_libres", R"({"day":0})", "error: paramètre « period » manquant"},
      {"salles_libres", R"({"day":0,"period":null})", "error: paramètre « period » manquant"},
      {"salles_libres", R"({"day":0,"period":0})", R"(["Salle 3","Salle 4"])"},
      {"salles_libres", R"({"day":18446744073709551615,"period":0})", R"(["Salle 3","Salle 4"])"},
      {"cours_non_places", "null", "[]"},
      {"cours_non_places", R"("x")", "[]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.args);
    EXPECT_EQ(ask(project, c.tool, c.args), c.answer);
  }
}

// When two records share an id, the one stored later wins. An id without a record is written as
// itself, and an id listed twice is written twice.
TEST(LookupMaps, FindTheLaterOfTwoRecordsWithOneId) {
  model::Institution project = reading_school();
  project.teachers.push_back({.id = "t1", .name = "Enseignant 1 bis"});
  project.student_sets.push_back({.id = "c-a", .name = "6e A bis"});
  const LookupMaps maps = build_lookup_maps(project);
  EXPECT_EQ(join_teacher_names(maps, {"t1", "t-gone", "t1"}),
            "Enseignant 1 bis, t-gone, Enseignant 1 bis");
  // An empty list differs by kind: teachers give a dash, classes give an empty text.
  EXPECT_EQ(join_teacher_names(maps, {}), "-");
  EXPECT_EQ(join_class_names(maps, {"c-b", "c-a"}), "6e B, 6e A bis");
  EXPECT_EQ(join_class_names(maps, {}), "");
}

}  // namespace
}  // namespace vorne::assistant
