/*
 * Checks the list of course blocks that the last generation could not place, one line per entry
 * with its length and explanation. Entries name only a course, so the reading works out which
 * block is meant from the placements and from how often the course was listed before. Tests
 * therefore set up courses, then placements, then the two lists of list_unplaced, and compare the
 * lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/assistant.hpp"
#include "assistant_fixture.hpp"

namespace vorne::assistant {
namespace {

using testing::ask;
using testing::course;
using testing::place;
using testing::reading_school;

std::vector<std::string> unplaced_lines(const model::Institution& project) {
  return list_unplaced_courses(project, build_lookup_maps(project));
}

// Replaces both lists but keeps an existing generation, so placements added earlier by place
// survive. The lists are matched by position and may differ in length.
void list_unplaced(model::Institution& project, std::vector<std::string> ids,
                   std::vector<std::string> explanations) {
  if (!project.last_generation) project.last_generation = model::GenerationResult{};
  project.last_generation->unplaced_activity_ids = std::move(ids);
  project.last_generation->unplaced_explanations = std::move(explanations);
}

// Block 1 of b is placed, so its two entries mean blocks 0 and 2. For a7 block 0 is placed, which
// leaves blocks 1 and 2, the last with 2 periods and so "2h". The entry "gone" gives no line but
// still uses up E0; otherwise the later explanations would shift by one.
TEST(UnplacedReading, PairsEachEntryWithTheNextUnplacedBlockOfItsCourse) {
  model::Institution project = reading_school();
  project.student_sets.push_back({.id = "c-5b", .name = "5e B", .level = model::StudentSetLevel::Class});
  project.student_sets.push_back({.id = "c-5c", .name = "5e C", .level = model::StudentSetLevel::Class});
  project.activities = {course("b", {"t1"}, {"c-a"}, {1, 1, 1}),
                        course("a7", {"t2"}, {"c-5b", "c-5c"}, {1, 1, 2}, "s2")};
  place(project, "b", 1, 0, 0);
  place(project, "a7", 0, 0, 1);
  list_unplaced(project, {"gone", "b", "b", "a7", "a7"},
                {"E0", "Cause principale : E1", "E2", "E3", "X ; Cause principale : Y."});
  EXPECT_EQ(unplaced_lines(project), (std::vector<std::string>{
                                         "b#0 | Mathématiques | 6e A | Enseignant 1 | 1h | E1",
                                         "b#2 | Mathématiques | 6e A | Enseignant 1 | 1h | E2",
                                         "a7#1 | Anglais | 5e B, 5e C | Enseignant 2 | 1h | E3",
                                         "a7#2 | Anglais | 5e B, 5e C | Enseignant 2 | 2h | X ; Y.",
                                     }));
}

// An entry of an existing course gives a line even when no block is left for it. Extra entries
// repeat the last unplaced block, as a#2 does for the third entry; when every block is placed,
// block 0 is shown. A course without blocks counts as 1h, but a block of 0 periods as 0h. A
// missing explanation leaves its field empty, and the cause words are removed wherever they occur.
TEST(UnplacedReading, ToleratesDataThatDoNotFitTogether) {
  const struct {
    const char* name;
    model::Activity activity;
    std::vector<std::uint64_t> placed_blocks;
    std::vector<std::string> ids;
    std::vector<std::string> explanations;
    std::vector<std::string> lines;
  } kCases[] = {
      {"listed more often than it has unplaced blocks", course("a", {"t1"}, {"c-a"}, {1, 1, 3}), {1},
       {"a", "a", "a"}, {"x", "y", "z"},
       {"a#0 | Mathématiques | 6e A | Enseignant 1 | 1h | x",
        "a#2 | Mathématiques | 6e A | Enseignant 1 | 3h | y",
        "a#2 | Mathématiques | 6e A | Enseignant 1 | 3h | z"}},
      {"listed while every block is placed", course("a", {"t1"}, {"c-a"}, {2}), {0}, {"a"}, {"x"},
       {"a#0 | Mathématiques | 6e A | Enseignant 1 | 2h | x"}},
      {"without blocks", course("a", {"t1"}, {"c-a"}, {}), {}, {"a"}, {"x"},
       {"a#0 | Mathématiques | 6e A | Enseignant 1 | 1h | x"}},
      {"a block of no period", course("a", {"t1"}, {"c-a"}, {0}), {}, {"a"}, {"x"},
       {"a#0 | Mathématiques | 6e A | Enseignant 1 | 0h | x"}},
      {"fewer explanations than entries", course("a", {"t1"}, {"c-a"}, {1, 1}), {}, {"a", "a"},
       {"x"},
       {"a#0 | Mathématiques | 6e A | Enseignant 1 | 1h | x",
        "a#1 | Mathématiques | 6e A | Enseignant 1 | 1h | "}},
      {"the cause words twice, or none", course("a", {"t1"}, {"c-a"}, {1, 1}), {}, {"a", "a"},
       {"Cause principale : A ; Cause principale : B", "Cause : C"},
       {"a#0 | Mathématiques | 6e A | Enseignant 1 | 1h | A ; B",
        "a#1 | Mathématiques | 6e A | Enseignant 1 | 1h | Cause : C"}},
      {"no teacher, no class, a subject that is gone", course("a", {}, {}, {1}, "s-gone"), {},
       {"a"}, {"x"}, {"a#0 |  |  | - | 1h | x"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project = reading_school();
    project.activities = {c.activity};
    project.last_generation = model::GenerationResult{};
    for (std::uint64_t block : c.placed_blocks) place(project, "a", block, 0, 0);
    list_unplaced(project, c.ids, c.explanations);
    EXPECT_EQ(unplaced_lines(project), c.lines);
  }
}

// Having no generation and having one with empty lists both answer an empty array, not an error.
TEST(UnplacedReading, AnswersAtMostFortyLinesAsAnArray) {
  model::Institution project = reading_school();
  EXPECT_EQ(ask(project, "cours_non_places"), "[]");
  list_unplaced(project, {}, {});
  EXPECT_EQ(ask(project, "cours_non_places"), "[]");
  project.activities = {course("a", {"t1"}, {"c-a"}, {1})};
  // One entry more than the limit, all for a course with a single block: repeated lines count
  // towards the forty, and the explanations may be empty.
  list_unplaced(project, std::vector<std::string>(41, "a"), {});
  EXPECT_EQ(unplaced_lines(project).size(), 40u);
  list_unplaced(project, {"a"}, {"x"});
  EXPECT_EQ(ask(project, "cours_non_places", "null"),
            R"(["a#0 | Mathématiques | 6e A | Enseignant 1 | 1h | x"])");
}

}  // namespace
}  // namespace vorne::assistant
