#include "scheduler/history/generation_history.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace vorne::scheduler {
namespace {

using model::GenerationResult;

// A result with `placed` sessions and `soft` soft violations; its id tells it apart.
GenerationResult result(std::size_t placed, std::uint32_t soft, bool cancelled) {
  GenerationResult made;
  for (std::size_t block = 0; block < placed; ++block) {
    made.placements.push_back({"a", block, {0, 0}, std::nullopt});
  }
  made.soft_violations = soft;
  made.cancelled = cancelled;
  return made;
}

// A stopped run that is worse than the timetable it would replace is recorded, and answered,
// but the timetable stays: the user takes the run from the history or not. A finished run, a
// stopped run as good or better, and any run on a school without a timetable replace it.
TEST(KeepGenerationResult, AWorseStoppedRunIsRecordedWithoutReplacingTheTimetable) {
  const GenerationResult current = result(944, 106, false);
  const struct {
    const char* name;
    std::optional<GenerationResult> current;
    GenerationResult made;
    bool replaces;
  } kCases[] = {
      {"stopped, fewer placed", current, result(943, 0, true), false},
      {"stopped, as many placed, more soft violations", current, result(944, 119, true), false},
      {"stopped, as many placed, as many soft violations", current, result(944, 106, true), true},
      {"stopped, more placed, more soft violations", current, result(945, 300, true), true},
      {"finished, fewer placed", current, result(900, 0, false), true},
      {"stopped, no timetable before", std::nullopt, result(10, 50, true), true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    model::Institution project;
    project.last_generation = c.current;
    const GenerationResult answer = keep_generation_result(project, c.made, "run", 1700000000);
    EXPECT_EQ(answer, c.made) << "the answer is the run, kept or not";
    ASSERT_EQ(project.generation_history.size(), 1u);
    EXPECT_EQ(project.generation_history.back().id, "run");
    EXPECT_EQ(project.generation_history.back().result, c.made);
    EXPECT_EQ(project.last_generation, c.replaces ? std::optional(c.made) : c.current);
  }
}

}  // namespace
}  // namespace vorne::scheduler
